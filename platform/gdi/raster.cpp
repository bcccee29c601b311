/*
 * Paints solid or patterned pixels onto a surface, combined by a raster operation and limited to a
 * clip region. PaintRect and PaintRegion cut their shape to the clip and the surface, then hand
 * rows to PaintSpan, which checks no bounds itself. A solid copy in PaintRect instead walks the
 * clip's bands and fills whole blocks. Right and bottom edges are exclusive throughout.
 */
#include "platform/gdi/raster.h"

#include <cstring>

namespace win::detail {

namespace {

// Copies the solid fill of the first row of a band piece to its other rows.
void FillBand(Surface& surface, LONG y0, LONG y1, LONG x0, LONG x1, std::uint32_t pixel) {
  // Needs a piece with at least one row, since the first row is written unconditionally and then
  // copied down.
  std::uint32_t* first = surface.Row(y0) + x0;
  auto n = static_cast<std::size_t>(x1 - x0);
  FillPixels(first, n, pixel);
  for (LONG y = y0 + 1; y < y1; ++y)
    std::memcpy(surface.Row(y) + x0, first, n * 4);
}

}  // namespace

void FillPixels(std::uint32_t* out, std::size_t n, std::uint32_t value) {
  constexpr std::size_t kSeed = 16;
  if (n <= kSeed) {
    for (std::size_t i = 0; i < n; ++i)
      out[i] = value;
    return;
  }
  for (std::size_t i = 0; i < kSeed; ++i)
    out[i] = value;
  // The filled part doubles with each copy: for n = 40, 16 pixels are seeded, then 16 and 8 are
  // copied. A step never exceeds done, so source and target do not overlap, as memcpy requires.
  std::size_t done = kSeed;
  while (done < n) {
    std::size_t step = std::min(done, n - done);
    std::memcpy(out + done, out, step * 4);
    done += step;
  }
}

void PaintSpan(Surface& surface, LONG y, LONG x0, LONG x1, const Paint& paint, int rop2) {
  std::uint32_t* row = surface.Row(y);
  if (!paint.pattern) {
    if (rop2 == R2_COPYPEN) {
      FillPixels(row + x0, static_cast<std::size_t>(x1 - x0), paint.solid);
      return;
    }
    for (LONG x = x0; x < x1; ++x)
      row[x] = ApplyRop2(rop2, paint.solid, row[x]);
    return;
  }
  for (LONG x = x0; x < x1; ++x) {
    // Holes in the pattern leave the destination pixel untouched under any raster operation.
    if (paint.HoleAt(x, y))
      continue;
    std::uint32_t p = paint.At(x, y);
    row[x] = rop2 == R2_COPYPEN ? p : ApplyRop2(rop2, p, row[x]);
  }
}

void PaintRect(Surface& surface, const Region& clip, const RECT& rect, const Paint& paint,
               int rop2) {
  RECT bounded = IntersectRects(rect, {0, 0, surface.width, surface.height});
  if (!paint.pattern && rop2 == R2_COPYPEN) {
    for (const Region::Band& band : clip.Bands()) {
      if (band.bottom <= bounded.top)
        continue;
      // Bands run from top to bottom, so no later one can reach the rectangle.
      if (band.top >= bounded.bottom)
        break;
      LONG y0 = std::max(band.top, bounded.top);
      LONG y1 = std::min(band.bottom, bounded.bottom);
      for (const Region::Span& span : band.spans) {
        LONG x0 = std::max(span.left, bounded.left);
        LONG x1 = std::min(span.right, bounded.right);
        if (x1 > x0)
          FillBand(surface, y0, y1, x0, x1, paint.solid);
      }
    }
    return;
  }
  ForEachSpan(clip, bounded,
              [&](LONG y, LONG x0, LONG x1) { PaintSpan(surface, y, x0, x1, paint, rop2); });
}

void PaintRegion(Surface& surface, const Region& clip, const Region& area, const Paint& paint,
                 int rop2) {
  Region target = area.Intersect(clip).Intersect(Region(RECT{0, 0, surface.width, surface.height}));
  ForEachSpan(target,
              [&](LONG y, LONG x0, LONG x1) { PaintSpan(surface, y, x0, x1, paint, rop2); });
}

}  // namespace win::detail
