/*
 * Paints the whole screen in software into a fresh surface. ComposeScreen walks the top-level
 * windows from the lowest to the topmost, so that later ones cover earlier ones, and draws for
 * each an optional shadow and then its pixels. DrawWindow clips and copies, asking LayeredPixel
 * for the blended colour when the window is layered. The blending reads what is already on the
 * screen surface, so the drawing order is part of the result.
 */
#include "platform/window/screen_composition.h"

#include <algorithm>

#include "platform/base/sys_colors.h"
#include "platform/window/styles.h"
#include "platform/window/window_internal.h"

namespace win::detail {

namespace {

constexpr int kShadowSize = 4;
constexpr unsigned kShadowAlpha = 96;

// Adding 127 before the division rounds to the nearest value: source 200 over 100 with alpha 96
// gives (19200 + 15900 + 127) / 255 = 138. The top byte of the result is 0.
std::uint32_t Blend(std::uint32_t dst, std::uint32_t src, unsigned alpha) {
  auto channel = [&](int shift) {
    unsigned s = (src >> shift) & 0xFF;
    unsigned d = (dst >> shift) & 0xFF;
    return ((s * alpha + d * (255 - alpha) + 127) / 255) << shift;
  };
  return channel(16) | channel(8) | channel(0);
}

// Premultiplied source over destination, the source scaled by a constant alpha first.
std::uint32_t BlendPremultiplied(std::uint32_t dst, std::uint32_t src, unsigned constant) {
  // The constant scales the pixel's own alpha too: 128 with constant 128 becomes 64, so the
  // background keeps 191/255 of its colour.
  unsigned src_alpha = ((src >> 24) * constant + 127) / 255;
  auto channel = [&](int shift) {
    unsigned s = (((src >> shift) & 0xFF) * constant + 127) / 255;
    unsigned d = (dst >> shift) & 0xFF;
    // Without the limit, a colour larger than its alpha allows would spill into the next channel.
    return std::min(255u, s + (d * (255 - src_alpha) + 127) / 255) << shift;
  };
  return channel(16) | channel(8) | channel(0);
}

std::uint32_t LayeredPixel(const Window& w, int x, int y, std::uint32_t below, bool* skip) {
  const LayeredState& l = w.layered;
  *skip = false;
  if (l.image) {
    std::uint32_t p = l.image->At(x, y);
    // The key is compared with the stored pixel, before any blending changes it.
    if (l.image_key && ColorFromPixel(p) == l.image_key_color) {
      *skip = true;
      return below;
    }
    if (l.image_per_pixel)
      return BlendPremultiplied(below, p, l.image_alpha);
    return Blend(below, p, l.image_alpha);
  }
  // The surface exists here: without an image it is the source that DrawWindow has checked.
  std::uint32_t p = w.surface->At(x, y);
  if ((l.flags & LWA_COLORKEY) && ColorFromPixel(p) == l.key) {
    *skip = true;
    return below;
  }
  return (l.flags & LWA_ALPHA) ? Blend(below, p, l.alpha) : p;
}

void DrawWindow(Surface& screen, const Window& w, POINT screen_origin) {
  const bool layered = (w.ex_style & WS_EX_LAYERED) != 0;
  if (layered && !w.layered.attributes_set && !w.layered.image)
    return;  // nothing shown yet
  const Surface* source = layered && w.layered.image ? w.layered.image.get() : w.surface.get();
  if (!source)
    return;
  for (int y = 0; y < source->height; ++y) {
    // Parts outside the screen are left out pixel by pixel; a window at x = -5 shows from its
    // column 5 on.
    int sy = y + screen_origin.y;
    if (sy < 0 || sy >= screen.height)
      continue;
    for (int x = 0; x < source->width; ++x) {
      int sx = x + screen_origin.x;
      if (sx < 0 || sx >= screen.width)
        continue;
      // The region is in window coordinates, hence x and y rather than sx and sy.
      if (w.shape && !w.shape->Contains(x, y))
        continue;
      std::uint32_t below = screen.At(sx, sy);
      bool skip = false;
      std::uint32_t p = layered ? LayeredPixel(w, x, y, below, &skip) : source->At(x, y);
      if (!skip)
        screen.Set(sx, sy, p & 0x00FFFFFF);
    }
  }
}

// Classes with CS_DROPSHADOW cast a soft shadow to the right of and below the window.
void DrawDropShadow(Surface& screen, const Window& w, POINT at) {
  const int width = w.rect.right - w.rect.left;
  const int height = w.rect.bottom - w.rect.top;
  for (int step = 0; step < kShadowSize; ++step) {
    // The shadow fades outwards: the four steps use alpha 96, 72, 48 and 24.
    const unsigned alpha = kShadowAlpha * (kShadowSize - step) / kShadowSize;
    const int offset = step + 1;
    auto darken = [&](int x, int y) {
      if (screen.Contains(x, y))
        screen.Set(x, y, Blend(screen.At(x, y), 0, alpha));
    };
    // The column runs down through the corner pixel of its step, and the row below stops just
    // before it. No pixel is therefore darkened twice.
    for (int y = at.y + kShadowSize; y < at.y + height + offset; ++y)
      darken(at.x + width + step, y);
    for (int x = at.x + kShadowSize; x < at.x + width + step; ++x)
      darken(x, at.y + height + step);
  }
}

}  // namespace

Surface ComposeScreen() {
  WindowPtr desktop = Desktop();
  RECT box = desktop->rect;
  // At least one pixel each way, even for an empty desktop rectangle.
  Surface screen(std::max<LONG>(1, box.right - box.left), std::max<LONG>(1, box.bottom - box.top),
                 PixelFromColor(GetSysColor(COLOR_DESKTOP)));
  auto windows = TopLevelWindows();
  for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
    const Window& w = **it;
    if (!IsVisibleOnScreen(w))
      continue;
    POINT o = WindowOriginOnScreen(w);
    // The desktop may start at negative coordinates: with box.left = -1920, a window at 100 lands
    // in column 2020.
    POINT at{o.x - box.left, o.y - box.top};
    if (w.window_class->style & CS_DROPSHADOW)
      DrawDropShadow(screen, w, at);
    DrawWindow(screen, w, at);
  }
  return screen;
}

std::shared_ptr<Surface> TopLevelSurface(HWND hwnd) {
  WindowPtr w = FindWindowObject(hwnd);
  if (!w || !IsTopLevel(*w))
    return nullptr;
  // Creates the surface if need be, so a top-level window can be drawn into before its first
  // showing.
  EnsureSurface(*w);
  return w->surface;
}

}  // namespace win::detail
