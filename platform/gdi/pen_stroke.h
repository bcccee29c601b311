// Drawing pen outlines: cosmetic one-pixel lines with styles, and wide lines with round ends.
#pragma once

#include <vector>

#include "platform/gdi/dc_internal.h"

namespace win::detail {

struct PenStroke {
  bool null = false;
  int width = 1;
  bool inside_frame = false;
  std::vector<int> dashes;  // on, off, on, off... in pixels; empty for a solid pen
  std::uint32_t pixel = 0;
  bool opaque_gaps = false;  // gaps of styled pens take the background colour
  std::uint32_t gap_pixel = 0;
  int rop2 = R2_COPYPEN;
};

// The selected pen of a DC (a styled pen wider than one pixel draws solid).
PenStroke ResolvePen(const DeviceContext& dc);

// Strokes the lines through `points` (surface coordinates). An open path leaves out its last
// pixel, as LineTo does; `closed` adds the segment back to the first point.
void StrokePath(Surface& surface, const Region& clip, const PenStroke& pen,
                const std::vector<POINT>& points, bool closed);

}  // namespace win::detail
