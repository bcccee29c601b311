// Layered windows on an X screen: the pixels shown are the window's own image when it has one
// (UpdateLayeredWindow), else its surface. A colour key cuts the keyed pixels out of the window
// and a constant alpha is offered to a compositing manager as the window's opacity; per-pixel
// alpha shows opaque.
#include <X11/Xatom.h>

#include "platform/backend/x11/x11_backend.h"
#include "platform/window/screen_composition.h"
#include "platform/window/styles.h"
#include "platform/window/window_internal.h"

namespace win::detail {

std::shared_ptr<Surface> X11Backend::ShownPixels(HWND hwnd) const {
  WindowPtr w = FindWindowObject(hwnd);
  if (w && (w->ex_style & WS_EX_LAYERED) && w->layered.image)
    return w->layered.image;
  return TopLevelSurface(hwnd);
}

// The part of the window that shows: its window region, without colour-keyed pixels.
std::optional<Region> X11Backend::ShownShape(HWND hwnd) const {
  WindowPtr w = FindWindowObject(hwnd);
  if (!w)
    return std::nullopt;
  const LayeredState& l = w->layered;
  const bool layered = (w->ex_style & WS_EX_LAYERED) != 0;
  std::optional<COLORREF> key;
  if (layered && l.image && l.image_key)
    key = l.image_key_color;
  else if (layered && !l.image && l.attributes_set && (l.flags & LWA_COLORKEY))
    key = l.key;
  std::shared_ptr<Surface> pixels = ShownPixels(hwnd);
  if (!key || !pixels)
    return w->shape;
  std::vector<std::vector<Region::Span>> rows(static_cast<std::size_t>(pixels->height));
  for (int y = 0; y < pixels->height; ++y) {
    const std::uint32_t* row = pixels->Row(y);
    for (int x = 0; x < pixels->width;) {
      if (ColorFromPixel(row[x]) == *key) {
        ++x;
        continue;
      }
      const int start = x;
      while (x < pixels->width && ColorFromPixel(row[x]) != *key)
        ++x;
      rows[static_cast<std::size_t>(y)].push_back({start, x});
    }
  }
  Region kept = Region::FromRows(0, rows);
  return w->shape ? kept.Intersect(*w->shape) : kept;
}

void X11Backend::SetOpacity(HWND hwnd, Mirror& mirror) {
  WindowPtr w = FindWindowObject(hwnd);
  const LayeredState& l = w->layered;
  int alpha = 255;
  if (w->ex_style & WS_EX_LAYERED) {
    if (l.image)
      alpha = l.image_alpha;
    else if (l.attributes_set && (l.flags & LWA_ALPHA))
      alpha = l.alpha;
  }
  if (alpha == 255) {
    XDeleteProperty(display_, mirror.xid, atoms_.net_wm_window_opacity);
    return;
  }
  unsigned long opacity = static_cast<unsigned long>(alpha) * 0xFFFFFFFFul / 255;
  XChangeProperty(display_, mirror.xid, atoms_.net_wm_window_opacity, XA_CARDINAL, 32,
                  PropModeReplace, reinterpret_cast<unsigned char*>(&opacity), 1);
}

}  // namespace win::detail
