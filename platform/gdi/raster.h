// The software rasteriser's span operations on surfaces. Everything here works in surface
// coordinates and takes the clip region as a parameter.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>

#include "platform/base/region.h"
#include "platform/base/surface.h"
#include "platform/gdi/gdi_types.h"

namespace win::detail {

// Calls f(y, x0, x1) for every row piece of rect that lies in clip (x1 exclusive).
template <typename F>
void ForEachSpan(const Region& clip, const RECT& rect, F&& f) {
  for (const Region::Band& band : clip.Bands()) {
    if (band.bottom <= rect.top)
      continue;
    if (band.top >= rect.bottom)
      break;
    LONG y0 = std::max(band.top, rect.top);
    LONG y1 = std::min(band.bottom, rect.bottom);
    for (const Region::Span& span : band.spans) {
      if (span.right <= rect.left)
        continue;
      if (span.left >= rect.right)
        break;
      LONG x0 = std::max(span.left, rect.left);
      LONG x1 = std::min(span.right, rect.right);
      for (LONG y = y0; y < y1; ++y)
        f(y, x0, x1);
    }
  }
}

// Calls f(y, x0, x1) for every span of a region.
template <typename F>
void ForEachSpan(const Region& region, F&& f) {
  for (const Region::Band& band : region.Bands()) {
    for (const Region::Span& span : band.spans) {
      for (LONG y = band.top; y < band.bottom; ++y)
        f(y, span.left, span.right);
    }
  }
}

// Mix mode (R2_*) of a pen or brush pixel with a destination pixel.
constexpr std::uint32_t ApplyRop2(int rop2, std::uint32_t pen, std::uint32_t dst) {
  unsigned table = static_cast<unsigned>(rop2 - 1) & 0xF;  // bit (2*P + D) gives the result
  std::uint32_t result = 0;
  if (table & 1)
    result |= ~pen & ~dst;
  if (table & 2)
    result |= ~pen & dst;
  if (table & 4)
    result |= pen & ~dst;
  if (table & 8)
    result |= pen & dst;
  return result;
}

// Ternary raster operation (the code byte of a BitBlt ROP) of pattern, source and destination.
constexpr std::uint32_t ApplyRop3(std::uint8_t code, std::uint32_t p, std::uint32_t s,
                                  std::uint32_t d) {
  std::uint32_t result = 0;
  for (int i = 0; i < 8; ++i) {
    if (!(code & (1u << i)))
      continue;
    std::uint32_t term = (i & 4) ? p : ~p;
    term &= (i & 2) ? s : ~s;
    term &= (i & 1) ? d : ~d;
    result |= term;
  }
  return result;
}

// What a brush paints: one pixel value, or a pattern tiled from `anchor` (surface coordinates).
struct Paint {
  std::uint32_t solid = 0;
  std::shared_ptr<const Surface> pattern;
  POINT anchor{};
  // Same size as the pattern; a non-zero pixel leaves the destination alone there (the gaps of
  // a hatched brush under a transparent background mode).
  std::shared_ptr<const Surface> holes;

  std::uint32_t At(LONG x, LONG y) const {
    if (!pattern)
      return solid;
    return pattern->At(PatternX(x), PatternY(y));
  }
  bool HoleAt(LONG x, LONG y) const { return holes && holes->At(PatternX(x), PatternY(y)) != 0; }

 private:
  int PatternX(LONG x) const {
    return static_cast<int>(((x - anchor.x) % pattern->width + pattern->width) % pattern->width);
  }
  int PatternY(LONG y) const {
    return static_cast<int>(((y - anchor.y) % pattern->height + pattern->height) % pattern->height);
  }
};

inline Paint SolidPaint(std::uint32_t pixel) {
  Paint paint;
  paint.solid = pixel;
  return paint;
}

inline Paint PatternPaint(std::shared_ptr<const Surface> pattern, POINT anchor) {
  Paint paint;
  paint.pattern = std::move(pattern);
  paint.anchor = anchor;
  return paint;
}

// Stores `value` in n consecutive pixels (as fast as memcpy for long runs).
void FillPixels(std::uint32_t* out, std::size_t n, std::uint32_t value);

// Paints one row piece with a mix mode.
void PaintSpan(Surface& surface, LONG y, LONG x0, LONG x1, const Paint& paint, int rop2);

// Paints the part of rect inside clip.
void PaintRect(Surface& surface, const Region& clip, const RECT& rect, const Paint& paint,
               int rop2);

// Paints the part of area inside clip.
void PaintRegion(Surface& surface, const Region& clip, const Region& area, const Paint& paint,
                 int rop2);

}  // namespace win::detail
