// AlphaBlend and TransparentBlt.
#include <cstring>
#include <optional>
#include <vector>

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

// Scale() of all four channels at once, two channels per 16-bit lane.
inline std::uint32_t ScaleAll(std::uint32_t p, std::uint32_t a) {
  std::uint32_t rb = (p & 0x00FF00FF) * a + 0x00800080;
  rb = ((rb + ((rb >> 8) & 0x00FF00FF)) >> 8) & 0x00FF00FF;
  std::uint32_t ag = ((p >> 8) & 0x00FF00FF) * a + 0x00800080;
  ag = (ag + ((ag >> 8) & 0x00FF00FF)) & 0xFF00FF00;
  return rb | ag;
}

// True when no colour channel exceeds the alpha, as premultiplied pixels require.
inline bool ValidPremultiplied(std::uint32_t p) {
  std::uint32_t a = p >> 24;
  return (p & 0xFF) <= a && ((p >> 8) & 0xFF) <= a && ((p >> 16) & 0xFF) <= a;
}

// A premultiplied source over the destination: dst = src + dst * (255 - srcA) / 255.
inline std::uint32_t Over(std::uint32_t src, std::uint32_t dst) {
  std::uint32_t inverse = 255 - (src >> 24);
  if (ValidPremultiplied(src))
    return src + ScaleAll(dst, inverse);
  std::uint32_t out = 0;  // out-of-range colours saturate instead of spilling over
  for (int shift = 0; shift < 32; shift += 8) {
    std::uint32_t s = (src >> shift) & 0xFF;
    std::uint32_t d = (dst >> shift) & 0xFF;
    out |= std::min<std::uint32_t>(255, s + Scale(d, inverse)) << shift;
  }
  return out;
}

// Constant alpha only: every channel (alpha included) moves from dst towards src by a / 255.
// The two scaled parts never sum above 255.
inline std::uint32_t Mix(std::uint32_t src, std::uint32_t dst, std::uint32_t a) {
  return ScaleAll(src, a) + ScaleAll(dst, 255 - a);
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

// Runs span(dst, src, n) over the rows of a stretched copy; a stretched row is gathered into
// a buffer first, so span functions always see matching runs of pixels.
template <typename SpanFunction>
BOOL ForEachMappedSpan(const BlitPair& pair, int x, int y, int w, int h, int sx, int sy, int sw,
                       int sh, SpanFunction&& span) {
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
  std::vector<std::uint32_t> gathered;
  RECT area = detail::IntersectRects(map.dest, {0, 0, scope.surface.width, scope.surface.height});
  detail::ForEachSpan(scope.clip, area, [&](LONG py, LONG x0, LONG x1) {
    std::uint32_t* row = scope.surface.Row(py) + x0;
    const std::uint32_t* src_row = src->Row(map.SourceY(py));
    auto n = static_cast<std::size_t>(x1 - x0);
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

// The blending loops are built twice on x86-64, with and without AVX2, and the better one is
// chosen when the program starts.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define LINGVARO_SPAN_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define LINGVARO_SPAN_CLONES
#endif

LINGVARO_SPAN_CLONES
void MixSpan(std::uint32_t* __restrict dst, const std::uint32_t* __restrict src, std::size_t n,
             std::uint32_t a) {
  for (std::size_t i = 0; i < n; ++i)
    dst[i] = Mix(src[i], dst[i], a);
}

LINGVARO_SPAN_CLONES
void OverSpan(std::uint32_t* __restrict dst, const std::uint32_t* __restrict src, std::size_t n,
              std::uint32_t constant) {
  std::uint32_t invalid = 0;
  for (std::size_t i = 0; i < n; ++i) {
    std::uint32_t a = src[i] >> 24;
    invalid |= static_cast<std::uint32_t>((src[i] & 0xFF) > a) |
               static_cast<std::uint32_t>(((src[i] >> 8) & 0xFF) > a) |
               static_cast<std::uint32_t>(((src[i] >> 16) & 0xFF) > a);
  }
  if (!invalid && constant == 255) {
    // Opaque pixels give src and empty ones dst, so one formula serves every pixel.
    for (std::size_t i = 0; i < n; ++i)
      dst[i] = src[i] + ScaleAll(dst[i], 255 - (src[i] >> 24));
    return;
  }
  for (std::size_t i = 0; i < n; ++i) {
    std::uint32_t p = constant == 255 ? src[i] : ScaleAll(src[i], constant);
    dst[i] = Over(p, dst[i]);
  }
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
  const bool per_pixel = blend.AlphaFormat & AC_SRC_ALPHA;
  return ForEachMappedSpan(*pair, x, y, width, height, source_x, source_y, source_width,
                           source_height,
                           [&](std::uint32_t* dst, const std::uint32_t* src, std::size_t n) {
                             if (per_pixel) {
                               OverSpan(dst, src, n, constant);
                             } else if (constant == 255) {
                               std::memcpy(dst, src, n * 4);
                             } else {
                               MixSpan(dst, src, n, constant);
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
  return ForEachMappedSpan(*pair, x, y, width, height, source_x, source_y, source_width,
                           source_height,
                           [&](std::uint32_t* dst, const std::uint32_t* src, std::size_t n) {
                             for (std::size_t i = 0; i < n; ++i) {
                               if ((src[i] & 0xFFFFFF) != key)
                                 dst[i] = reader.Convert(src[i]);
                             }
                           });
}

}  // namespace win
