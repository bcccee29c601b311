// Per-pixel alpha on an X screen. While a compositing manager owns the _NET_WM_CM_S<screen>
// selection, a layered window gets a 32-bit TrueColor visual and its premultiplied pixels go to
// the server with their alpha; the manager blends them. Without one the window stays opaque.
// The owner is asked each time an X window is made, so a manager that appears or leaves
// decides the visual of the windows shown after it.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <string>
#include <vector>

#include "platform/backend/x11/x11_backend.h"
#include "platform/window/styles.h"
#include "platform/window/window_internal.h"

namespace win::detail {

bool X11Backend::CompositorRunning() const {
  if (!compositor_selection_) {
    const std::string name = "_NET_WM_CM_S" + std::to_string(screen_);
    compositor_selection_ = XInternAtom(display_, name.c_str(), False);
  }
  return XGetSelectionOwner(display_, compositor_selection_) != None;
}

bool X11Backend::ChooseArgbVisual(HWND hwnd, Mirror& mirror, XVisualInfo& visual) const {
  WindowPtr w = FindWindowObject(hwnd);
  if (!w || !(w->ex_style & WS_EX_LAYERED) || !CompositorRunning())
    return false;
  if (!XMatchVisualInfo(display_, screen_, 32, TrueColor, &visual))
    return false;
  mirror.argb = true;
  mirror.argb_visual = visual.visual;
  mirror.colormap = XCreateColormap(display_, root_, visual.visual, AllocNone);
  return true;
}

// A layered window's own image is premultiplied already and goes as it is; a window drawn the
// usual way (no image yet) is opaque, whatever its surface holds in the alpha byte.
void X11Backend::PutArgbPixels(HWND hwnd, Mirror& mirror, const Surface& pixels, const RECT& part) {
  WindowPtr w = FindWindowObject(hwnd);
  const bool own_alpha = w && w->layered.image && w->layered.image.get() == &pixels;
  const int width = part.right - part.left;
  const int height = part.bottom - part.top;
  std::vector<std::uint32_t> copy(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    const std::uint32_t* row = pixels.Row(part.top + y) + part.left;
    std::uint32_t* out = copy.data() + static_cast<std::size_t>(y) * width;
    for (int x = 0; x < width; ++x)
      out[x] = own_alpha ? row[x] : (row[x] | 0xFF000000u);
  }
  if (!mirror.argb_gc)
    mirror.argb_gc = XCreateGC(display_, mirror.xid, 0, nullptr);
  XImage* image = XCreateImage(display_, mirror.argb_visual, 32, ZPixmap, 0,
                               reinterpret_cast<char*>(copy.data()), static_cast<unsigned>(width),
                               static_cast<unsigned>(height), 32, width * 4);
  if (!image)
    return;
  image->byte_order = LSBFirst;
  XPutImage(display_, mirror.xid, mirror.argb_gc, image, 0, 0, part.left, part.top,
            static_cast<unsigned>(width), static_cast<unsigned>(height));
  image->data = nullptr;  // the vector owns the pixels
  XDestroyImage(image);
}

bool X11Backend::NeedsOtherVisual(HWND hwnd, const Mirror& mirror) const {
  WindowPtr w = FindWindowObject(hwnd);
  if (!w || !(w->ex_style & WS_EX_LAYERED))
    return false;
  XVisualInfo visual{};
  const bool argb_possible =
      CompositorRunning() && XMatchVisualInfo(display_, screen_, 32, TrueColor, &visual);
  return argb_possible != mirror.argb;
}

void X11Backend::DropXWindow(HWND hwnd, Mirror& mirror) {
  auto ic = input_contexts_.find(hwnd);
  if (ic != input_contexts_.end()) {
    XDestroyIC(ic->second);
    input_contexts_.erase(ic);
  }
  XDestroyWindow(display_, mirror.xid);
  ReleaseArgb(mirror);
  mirror = Mirror{};
}

// Called before the X window goes away.
void X11Backend::ReleaseArgb(Mirror& mirror) {
  if (mirror.argb_gc)
    XFreeGC(display_, mirror.argb_gc);
  if (mirror.colormap)
    XFreeColormap(display_, mirror.colormap);
  mirror.argb_gc = nullptr;
  mirror.colormap = 0;
  mirror.argb = false;
  mirror.argb_visual = nullptr;
}

}  // namespace win::detail
