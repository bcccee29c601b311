// Lines and outlined shapes: LineTo, Polyline, Polygon, Rectangle, RoundRect, Ellipse.
#include <vector>

#include "platform/gdi/draw_scope.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/pen_stroke.h"
#include "platform/gdi/shape_regions.h"

namespace win {

namespace {

using detail::DrawScope;
using detail::PenStroke;
using detail::Region;

RECT Ordered(int left, int top, int right, int bottom) {
  return {std::min(left, right), std::min(top, bottom), std::max(left, right),
          std::max(top, bottom)};
}

void FillInterior(const detail::DeviceContext& dc, DrawScope& scope, const Region& area) {
  detail::BrushPaint brush = detail::ResolveBrush(dc, dc.state.brush);
  // A brush with nothing to paint leaves the interior as it is.
  if (!brush.paint)
    return;
  detail::PaintRegion(scope.surface, scope.clip, area, *brush.paint, dc.state.rop2);
}

void PaintRing(DrawScope& scope, const PenStroke& pen, const Region& ring) {
  detail::PaintRegion(scope.surface, scope.clip, ring, detail::SolidPaint(pen.pixel), pen.rop2);
}

// The pixels a pen of this width covers around the outline of `r` (right and bottom exclusive).
RECT OuterBounds(const RECT& r, const PenStroke& pen) {
  if (pen.width == 1 || pen.inside_frame)
    return r;
  int w = pen.width;
  // The pen is centred on the edge pixels. For 0 to 10 and width 3 the result is -1 to 11: columns
  // -1 to 1 on the left, 8 to 10 on the right. An even width puts its extra pixel to the left and
  // top.
  return {r.left - w / 2, r.top - w / 2, r.right - 1 - w / 2 + w, r.bottom - 1 - w / 2 + w};
}

RECT Deflated(const RECT& r, int by) {
  return {r.left + by, r.top + by, r.right - by, r.bottom - by};
}

// Draws a shape given by `make(bounds, grow)`: a null pen fills one pixel less to the right and
// bottom; otherwise the brush fills inside the pen's ring.
template <typename MakeShape>
BOOL DrawShape(HDC handle, const RECT& logical, MakeShape make) {
  auto dc = detail::GetDeviceContext(handle);
  if (!dc)
    return FALSE;
  PenStroke pen = detail::ResolvePen(*dc);
  DrawScope scope(*dc);
  RECT r = scope.ToSurface(logical);
  if (pen.null) {
    // The second argument tells make how much the bounds changed, so that RoundRect can resize its
    // corners by the same amount.
    FillInterior(*dc, scope, make(RECT{r.left, r.top, r.right - 1, r.bottom - 1}, -1));
    return TRUE;
  }
  RECT outer = OuterBounds(r, pen);
  // Change in size against r, the same on both axes. Width 3 on a 10-pixel shape gives an outer
  // size of 12 and grow 2, and an inner size of 6 with 2 - 6 = -4.
  int grow = (outer.right - outer.left) - (r.right - r.left);
  Region outer_shape = make(outer, grow);
  Region inner_shape = make(Deflated(outer, pen.width), grow - 2 * pen.width);
  FillInterior(*dc, scope, inner_shape);
  // Taking the inner shape out keeps ring and fill apart. A pixel painted by both would be mixed
  // twice, which shows in modes such as R2_XORPEN.
  PaintRing(scope, pen, outer_shape.Subtract(inner_shape));
  return TRUE;
}

std::vector<POINT> ToSurface(const DrawScope& scope, const POINT* points, int count) {
  std::vector<POINT> out(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i)
    out[static_cast<std::size_t>(i)] = scope.ToSurface(points[i]);
  return out;
}

}  // namespace

BOOL LineTo(HDC handle, int x, int y) {
  auto dc = detail::GetDeviceContext(handle);
  if (!dc)
    return FALSE;
  PenStroke pen = detail::ResolvePen(*dc);
  {
    DrawScope scope(*dc);
    std::vector<POINT> path{scope.ToSurface(dc->state.current_position),
                            scope.ToSurface(POINT{x, y})};
    detail::StrokePath(scope.surface, scope.clip, pen, path, false);
  }
  // Kept in logical coordinates and converted at the next call, by the mapping in force then.
  dc->state.current_position = {x, y};
  return TRUE;
}

BOOL Polyline(HDC handle, const POINT* points, int count) {
  auto dc = detail::GetDeviceContext(handle);
  if (!dc || !points || count < 2)
    return FALSE;
  PenStroke pen = detail::ResolvePen(*dc);
  DrawScope scope(*dc);
  detail::StrokePath(scope.surface, scope.clip, pen, ToSurface(scope, points, count), false);
  return TRUE;
}

BOOL Polygon(HDC handle, const POINT* points, int count) {
  auto dc = detail::GetDeviceContext(handle);
  if (!dc || !points || count < 2)
    return FALSE;
  PenStroke pen = detail::ResolvePen(*dc);
  DrawScope scope(*dc);
  std::vector<POINT> path = ToSurface(scope, points, count);
  // Filled first so that the outline lies over the edge of the fill. Two points give an empty
  // region here, and only the outline is drawn.
  FillInterior(*dc, scope, detail::PolygonRegion(path.data(), count, dc->state.poly_fill_mode));
  detail::StrokePath(scope.surface, scope.clip, pen, path, true);
  return TRUE;
}

BOOL Rectangle(HDC handle, int left, int top, int right, int bottom) {
  auto dc = detail::GetDeviceContext(handle);
  if (!dc)
    return FALSE;
  RECT r = Ordered(left, top, right, bottom);
  PenStroke pen = detail::ResolvePen(*dc);
  if (pen.width == 1 && !pen.null && !pen.dashes.empty()) {
    // A styled outline follows the rectangle clockwise so the dashes run on around corners.
    DrawScope scope(*dc);
    RECT s = scope.ToSurface(r);
    // One pixel in from each side, which leaves the border pixels to the outline.
    FillInterior(*dc, scope, Region(Deflated(s, 1)));
    // Corners name pixels, not edges: for 0 to 10 the outline runs from 0 to 9.
    std::vector<POINT> path{
        {s.left, s.top}, {s.right - 1, s.top}, {s.right - 1, s.bottom - 1}, {s.left, s.bottom - 1}};
    detail::StrokePath(scope.surface, scope.clip, pen, path, true);
    return TRUE;
  }
  return DrawShape(handle, r, [](const RECT& bounds, int) { return Region(bounds); });
}

BOOL Ellipse(HDC handle, int left, int top, int right, int bottom) {
  // The size change is not needed: EllipseRegion takes its corners from the bounds.
  return DrawShape(handle, Ordered(left, top, right, bottom),
                   [](const RECT& bounds, int) { return detail::EllipseRegion(bounds); });
}

BOOL RoundRect(HDC handle, int left, int top, int right, int bottom, int ellipse_width,
               int ellipse_height) {
  return DrawShape(handle, Ordered(left, top, right, bottom), [&](const RECT& bounds, int grow) {
    // A thick pen can shrink the inner corners below zero, and RoundRectRegion would take the
    // absolute value. A corner of 4 with grow -10 gives -6, which would round by 6; limited to 0,
    // the inner corners are square.
    return detail::RoundRectRegion(bounds, std::max(0, std::abs(ellipse_width) + grow),
                                   std::max(0, std::abs(ellipse_height) + grow));
  });
}

}  // namespace win
