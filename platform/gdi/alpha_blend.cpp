// AlphaBlend and TransparentBlt.
#include <cstring>
#include <optional>
#include <vector>

#include "platform/gdi/blend_spans.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/gdi.h"

namespace win {

namespace {

using detail::StretchMap;
using detail::Surface;

// The shared pointers keep both contexts alive until the blit returns.
struct BlitPair {
  std::shared_ptr<detail::DeviceContext> dest;
  std::shared_ptr<detail::DeviceContext> source;
};

// Checks what both blits need before drawing. Only the source's surface is tested here; the
// destination's is reached through the DrawScope later.
std::optional<BlitPair> Pair(HDC dest, HDC source) {
  auto d = detail::GetDeviceContext(dest);
  auto s = detail::GetDeviceContext(source);
  if (!d || !s || !s->surface)
    return std::nullopt;
  return BlitPair{d, s};
}

// Runs span(dst, src, n) over the rows of a stretched copy; a stretched row is gathered into
// a buffer first, so span functions always see matching runs of pixels.
template <typename SpanFunction>
BOOL ForEachMappedSpan(const BlitPair& pair, int x, int y, int w, int h, int sx, int sy, int sw,
                       int sh, SpanFunction&& span) {
  // When a DC is blitted onto itself, the DrawScope below is the only access taken, so the source
  // gets none of its own.
  std::optional<detail::SurfaceAccess> source_access;
  if (pair.source != pair.dest)
    source_access.emplace(*pair.source, false);
  detail::DrawScope scope(*pair.dest);
  const Surface& source = *pair.source->surface;
  Surface copy;
  const Surface* src = &source;
  // Source and destination can share one surface. Without the copy, moving an image down one row
  // would write row 1 and then read that new row 1 as the source of row 2.
  if (src == &scope.surface) {
    copy = source;
    src = &copy;
  }
  POINT src_at = detail::LogicalToSurface(*pair.source, {sx, sy});
  // The lambda below reads source pixels with no bounds test, so this check must come first. With
  // a source 10 wide, a start at 4 and a width of 7 reach 11, and the call fails before drawing.
  if (src_at.x < 0 || src_at.y < 0 || src_at.x + sw > src->width || src_at.y + sh > src->height) {
    return FALSE;  // the source rectangle must lie within the source
  }
  StretchMap map = StretchMap::Make(scope.ToSurface(POINT{x, y}), w, h, src_at, sw, sh);
  const bool unscaled = map.Unscaled();
  std::vector<std::uint32_t> gathered;
  RECT area = detail::IntersectRects(map.dest, {0, 0, scope.surface.width, scope.surface.height});
  detail::ForEachSpan(scope.clip, area, [&](LONG py, LONG x0, LONG x1) {
    // Points at the span's first pixel, so span functions count from 0 and not from the surface's
    // left edge.
    std::uint32_t* row = scope.surface.Row(py) + x0;
    const std::uint32_t* src_row = src->Row(map.SourceY(py));
    auto n = static_cast<std::size_t>(x1 - x0);
    // Unscaled source pixels already lie side by side, so the row is passed directly with no
    // gathering.
    if (unscaled) {
      span(row, src_row + map.SourceX(x0), n);
      return;
    }
    gathered.resize(n);
    for (std::size_t i = 0; i < n; ++i)
      gathered[i] = src_row[map.SourceX(x0 + static_cast<LONG>(i))];
    span(row, gathered.data(), n);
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
  // A constant of 0 leaves the destination as it is in both modes, so the blit can be skipped.
  if (blend.SourceConstantAlpha == 0)
    return TRUE;
  const std::uint32_t constant = blend.SourceConstantAlpha;
  const bool per_pixel = blend.AlphaFormat & AC_SRC_ALPHA;
  return ForEachMappedSpan(*pair, x, y, width, height, source_x, source_y, source_width,
                           source_height,
                           [&](std::uint32_t* dst, const std::uint32_t* src, std::size_t n) {
                             if (per_pixel) {
                               detail::BlendOverSpan(dst, src, n, constant);
                             } else if (constant == 255) {
                               // At 255 the mix yields the source exactly, so a copy gives the
                               // same pixels. memcpy needs separate runs, which the surface copy
                               // in ForEachMappedSpan ensures.
                               std::memcpy(dst, src, n * 4);
                             } else {
                               detail::BlendMixSpan(dst, src, n, constant);
                             }
                           });
}

BOOL TransparentBlt(HDC dest, int x, int y, int width, int height, HDC source, int source_x,
                    int source_y, int source_width, int source_height, UINT transparent) {
  auto pair = Pair(dest, source);
  if (!pair)
    return FALSE;
  // Zero sizes fail here, whereas AlphaBlend accepts a zero destination size as nothing to do.
  if (width <= 0 || height <= 0 || source_width <= 0 || source_height <= 0)
    return FALSE;
  // Used only for its colour conversion; the pixels come from the span.
  detail::BlitSource reader = detail::MakeBlitSource(*pair->dest, *pair->source);
  std::uint32_t key = detail::PixelFromColor(transparent & 0xFFFFFF);
  return ForEachMappedSpan(*pair, x, y, width, height, source_x, source_y, source_width,
                           source_height,
                           [&](std::uint32_t* dst, const std::uint32_t* src, std::size_t n) {
                             for (std::size_t i = 0; i < n; ++i) {
                               // The key is compared with the raw source pixel, before conversion
                               // and without its top byte. Matching pixels leave the destination
                               // untouched.
                               if ((src[i] & 0xFFFFFF) != key)
                                 dst[i] = reader.Convert(src[i]);
                             }
                           });
}

}  // namespace win
