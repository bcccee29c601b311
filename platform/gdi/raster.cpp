#include "platform/gdi/raster.h"

namespace win::detail {

void PaintSpan(Surface& surface, LONG y, LONG x0, LONG x1, const Paint& paint, int rop2) {
  std::uint32_t* row = surface.Row(y);
  if (!paint.pattern) {
    if (rop2 == R2_COPYPEN) {
      std::fill(row + x0, row + x1, paint.solid);
      return;
    }
    for (LONG x = x0; x < x1; ++x)
      row[x] = ApplyRop2(rop2, paint.solid, row[x]);
    return;
  }
  for (LONG x = x0; x < x1; ++x) {
    std::uint32_t p = paint.At(x, y);
    row[x] = rop2 == R2_COPYPEN ? p : ApplyRop2(rop2, p, row[x]);
  }
}

void PaintRect(Surface& surface, const Region& clip, const RECT& rect, const Paint& paint,
               int rop2) {
  RECT bounded = IntersectRects(rect, {0, 0, surface.width, surface.height});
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
