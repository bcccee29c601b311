// Pixel sets of filled shapes. A pixel belongs to a shape when its centre lies inside it, so
// shapes bounded by [left, right) x [top, bottom) are symmetric about their centre lines.
#pragma once

#include "platform/base/region.h"

namespace win::detail {

Region EllipseRegion(const RECT& bounds);
// Corner ellipses of ellipse_width x ellipse_height.
Region RoundRectRegion(const RECT& bounds, int ellipse_width, int ellipse_height);
// fill_mode is ALTERNATE (even-odd) or WINDING (non-zero).
Region PolygonRegion(const POINT* points, int count, int fill_mode);

}  // namespace win::detail
