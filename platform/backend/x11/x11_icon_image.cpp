/*
 * Turns an icon into straight-alpha pixels at several sizes. IconPixmaps reads the icon's own
 * width and asks IconArgb for each size up to it; IconArgb has DrawOver paint the icon on two
 * backgrounds and works out colour and alpha from the pair. A size that fails to draw is left out
 * of the list.
 */
#include "platform/backend/x11/x11_icon_image.h"

#include <algorithm>
#include <memory>

#include "platform/base/region.h"
#include "platform/base/surface.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/icon.h"
#include "platform/gdi/owned.h"
#include "platform/gdi/surface_dc.h"

namespace win::detail {

namespace {

std::shared_ptr<Surface> DrawOver(HICON icon, int size, std::uint32_t background, bool* drawn) {
  auto surface = std::make_shared<Surface>(size, size, background);
  RECT all{0, 0, size, size};
  const OwnedSurfaceDC dc(CreateSurfaceDC(surface, {0, 0}, Region(all), nullptr));
  *drawn = dc && DrawIconEx(dc.get(), 0, 0, icon, size, size, 0, nullptr, DI_NORMAL);
  return surface;
}

}  // namespace

// The icon is drawn once over black and once over white: where the two differ, the icon lets
// the background through, which gives its alpha whatever kind of icon it is (masked or alpha).
std::vector<std::uint32_t> IconArgb(HICON icon, int size) {
  if (!icon || size <= 0)
    return {};
  bool on_black = false;
  bool on_white = false;
  auto black = DrawOver(icon, size, 0xFF000000u, &on_black);
  auto white = DrawOver(icon, size, 0xFFFFFFFFu, &on_white);
  if (!on_black || !on_white)
    return {};
  std::vector<std::uint32_t> argb(static_cast<std::size_t>(size) * size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      std::uint32_t b = black->At(x, y);
      std::uint32_t w = white->At(x, y);
      // Starting at 0 keeps alpha within 0..255. Half-covered red is 128 over black and 255 over
      // white, so through is 127 and alpha 128.
      int through = 0;
      for (int shift = 0; shift < 24; shift += 8)
        through = std::max(
            through, static_cast<int>((w >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
      const std::uint32_t alpha = static_cast<std::uint32_t>(255 - through);
      std::uint32_t pixel = alpha << 24;
      for (int shift = 0; shift < 24; shift += 8) {
        std::uint32_t channel = (b >> shift) & 0xFF;  // premultiplied over black
        // Undoes the premultiplication with rounding: 128 at alpha 128 gives 255. Alpha 0 would
        // divide by zero, so its colour is 0.
        pixel |= (alpha ? std::min<std::uint32_t>(255, (channel * 255 + alpha / 2) / alpha) : 0)
                 << shift;
      }
      argb[static_cast<std::size_t>(y) * size + x] = pixel;
    }
  }
  return argb;
}

std::vector<IconPixmap> IconPixmaps(HICON icon) {
  int own = 0;
  ICONINFO info{};
  if (icon && GetIconInfo(icon, &info)) {
    const OwnedBitmap color(info.hbmColor);
    const OwnedBitmap mask(info.hbmMask);
    BITMAP bitmap{};
    // A monochrome icon has no colour bitmap, so its mask gives the width.
    if (GetObjectW(color ? color.get() : mask.get(), sizeof bitmap, &bitmap))
      own = bitmap.bmWidth;
  }
  std::vector<IconPixmap> pixmaps;
  if (own <= 0)
    return pixmaps;
  for (int size : {16, 22, 24, 32, 48, own}) {
    // An own width of 32 is reached twice, from the list and as `own`; the second is skipped.
    if (size > own || (size == own && !pixmaps.empty() && pixmaps.back().width == own))
      continue;
    std::vector<std::uint32_t> argb = IconArgb(icon, size);
    if (!argb.empty())
      pixmaps.push_back({size, size, std::move(argb)});
  }
  return pixmaps;
}

}  // namespace win::detail
