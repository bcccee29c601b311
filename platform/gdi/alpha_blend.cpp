// AlphaBlend and TransparentBlt.
#include <optional>

#include "platform/gdi/blit.h"
#include "platform/gdi/gdi.h"

namespace win {

namespace {

using detail::StretchMap;
using detail::Surface;

// x * a / 255, rounded, for x and a in 0..255.
constexpr std::uint32_t Scale(std::uint32_t x, std::uint32_t a) {
  std::uint32_t t = x * a + 128;
  return (t + (t >> 8)) >> 8;
}

// Blends a premultiplied source pixel over a destination pixel, channel by channel.
inline std::uint32_t Over(std::uint32_t src, std::uint32_t dst) {
  std::uint32_t inverse = 255 - (src >> 24);
  std::uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    std::uint32_t s = (src >> shift) & 0xFF;
    std::uint32_t d = (dst >> shift) & 0xFF;
    out |= std::min<std::uint32_t>(255, s + Scale(d, inverse)) << shift;
  }
  return out;
}

inline std::uint32_t ScaleAll(std::uint32_t p, std::uint32_t a) {
  return Scale(p & 0xFF, a) | (Scale((p >> 8) & 0xFF, a) << 8) |
         (Scale((p >> 16) & 0xFF, a) << 16) | (Scale(p >> 24, a) << 24);
}

// Constant alpha only: every channel (alpha included) moves from dst towards src by a / 255.
inline std::uint32_t Mix(std::uint32_t src, std::uint32_t dst, std::uint32_t a) {
  std::uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    std::uint32_t s = (src >> shift) & 0xFF;
    std::uint32_t d = (dst >> shift) & 0xFF;
    out |= std::min<std::uint32_t>(255, Scale(s, a) + Scale(d, 255 - a)) << shift;
  }
  return out;
}

struct BlitPair {
  std::shared_ptr<detail::DeviceContext> dest;
  std::shared_ptr<detail::DeviceContext> source;
};

std::optional<BlitPair> Pair(HDC dest, HDC source) {
  auto d = detail::GetDeviceContext(dest);
  auto s = detail::GetDeviceContext(source);
  if (!d || !s || !s->surface)
    return std::nullopt;
  return BlitPair{d, s};
}

// Runs f(dst_pixel&, src_pixel) over the destination pixels of a stretched copy.
template <typename F>
BOOL ForEachMappedPixel(const BlitPair& pair, int x, int y, int w, int h, int sx, int sy, int sw,
                        int sh, F&& f) {
  std::optional<detail::SurfaceAccess> source_access;
  if (pair.source != pair.dest)
    source_access.emplace(*pair.source, false);
  detail::DrawScope scope(*pair.dest);
  const Surface& source = *pair.source->surface;
  Surface copy;
  const Surface* src = &source;
  if (src == &scope.surface) {
    copy = source;
    src = &copy;
  }
  POINT src_at = detail::LogicalToSurface(*pair.source, {sx, sy});
  if (src_at.x < 0 || src_at.y < 0 || src_at.x + sw > src->width || src_at.y + sh > src->height) {
    return FALSE;  // the source rectangle must lie within the source
  }
  StretchMap map = StretchMap::Make(scope.ToSurface(POINT{x, y}), w, h, src_at, sw, sh);
  const bool unscaled = map.Unscaled();
  RECT area = detail::IntersectRects(map.dest, {0, 0, scope.surface.width, scope.surface.height});
  detail::ForEachSpan(scope.clip, area, [&](LONG py, LONG x0, LONG x1) {
    std::uint32_t* row = scope.surface.Row(py);
    const std::uint32_t* src_row = src->Row(map.SourceY(py));
    if (unscaled) {
      const std::uint32_t* s = src_row + map.SourceX(x0);
      for (LONG px = x0; px < x1; ++px)
        f(row[px], *s++);
    } else {
      for (LONG px = x0; px < x1; ++px)
        f(row[px], src_row[map.SourceX(px)]);
    }
  });
  return TRUE;
}

}  // namespace

BOOL AlphaBlend(HDC dest, int x, int y, int width, int height, HDC source, int source_x,
                int source_y, int source_width, int source_height, BLENDFUNCTION blend) {
  auto pair = Pair(dest, source);
  if (!pair || blend.BlendOp != AC_SRC_OVER)
    return FALSE;
  if (width < 0 || height < 0 || source_width < 0 || source_height < 0)
    return FALSE;
  if (width == 0 || height == 0)
    return TRUE;
  if (blend.SourceConstantAlpha == 0)
    return TRUE;
  const std::uint32_t constant = blend.SourceConstantAlpha;
  if (!(blend.AlphaFormat & AC_SRC_ALPHA)) {
    return ForEachMappedPixel(
        *pair, x, y, width, height, source_x, source_y, source_width, source_height,
        [&](std::uint32_t& d, std::uint32_t s) { d = constant == 255 ? s : Mix(s, d, constant); });
  }
  return ForEachMappedPixel(*pair, x, y, width, height, source_x, source_y, source_width,
                            source_height, [&](std::uint32_t& d, std::uint32_t s) {
                              std::uint32_t p = constant == 255 ? s : ScaleAll(s, constant);
                              std::uint32_t a = p >> 24;
                              if (a == 255) {
                                d = p;
                              } else if (p != 0) {
                                d = Over(p, d);
                              }
                            });
}

BOOL TransparentBlt(HDC dest, int x, int y, int width, int height, HDC source, int source_x,
                    int source_y, int source_width, int source_height, UINT transparent) {
  auto pair = Pair(dest, source);
  if (!pair)
    return FALSE;
  if (width <= 0 || height <= 0 || source_width <= 0 || source_height <= 0)
    return FALSE;
  detail::BlitSource reader = detail::MakeBlitSource(*pair->dest, *pair->source);
  std::uint32_t key = detail::PixelFromColor(transparent & 0xFFFFFF);
  return ForEachMappedPixel(*pair, x, y, width, height, source_x, source_y, source_width,
                            source_height, [&](std::uint32_t& d, std::uint32_t s) {
                              if ((s & 0xFFFFFF) != key)
                                d = reader.Convert(s);
                            });
}

}  // namespace win
