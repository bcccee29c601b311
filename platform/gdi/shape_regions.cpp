#include "platform/gdi/shape_regions.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/gdi/gdi_types.h"

namespace win::detail {

namespace {

RECT Normalized(const RECT& r) {
  return {std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
          std::max(r.top, r.bottom)};
}

// One axis of a round rectangle: the pixels [first, end) along it, the centres of its two corner
// ellipses and their radius along it.
struct CurveAxis {
  LONG first;
  LONG end;
  double low_centre;
  double high_centre;
  double radius;
};

CurveAxis AxisOf(LONG first, LONG end, double corner) {
  return {first, end, first + corner / 2.0, end - corner / 2.0, (corner - 1) / 2.0};
}

// How far a pixel centre (c + 0.5) lies beyond the straight middle part of the axis.
double Beyond(const CurveAxis& axis, LONG c) {
  const double centre = c + 0.5;
  if (centre < axis.low_centre)
    return axis.low_centre - centre;
  return centre > axis.high_centre ? centre - axis.high_centre : 0.0;
}

// The pixels of a line (a row, or a column) that lies `beyond` past the straight part of the
// other axis, whose corner radius is `across_radius`: those whose centres lie within half a
// pixel of the curves or between them.
std::pair<LONG, LONG> LineSpan(const CurveAxis& along, double beyond, double across_radius) {
  constexpr double kEpsilon = 1e-9;
  const double t = std::max(0.0, 1.0 - (beyond * beyond) / (across_radius * across_radius));
  const double half = along.radius * std::sqrt(t);
  const auto first = static_cast<LONG>(std::ceil(along.low_centre - half - 1.0 - kEpsilon));
  const auto end = static_cast<LONG>(std::floor(along.high_centre + half + kEpsilon)) + 1;
  return {std::max(first, along.first), std::min(end, along.end)};
}

}  // namespace

// The corner ellipses run through the centres of the outermost pixels of their w x h corner
// box. A pixel belongs to the shape when its centre lies within half a pixel of the curves, or
// between them, both along its row and along its column; so a 3 x 3 corner cuts its corner pixel
// as a 4 x 4 one does, a 2 x 2 corner cuts none, and the shape is the same when turned.
Region RoundRectRegion(const RECT& bounds, int ellipse_width, int ellipse_height) {
  RECT r = Normalized(bounds);
  LONG width = r.right - r.left;
  LONG height = r.bottom - r.top;
  if (width <= 0 || height <= 0)
    return {};
  const double w = std::min<double>(std::abs(ellipse_width), width);
  const double h = std::min<double>(std::abs(ellipse_height), height);
  if (w <= 1 || h <= 1)
    return Region(r);
  const CurveAxis horizontal = AxisOf(r.left, r.right, w);
  const CurveAxis vertical = AxisOf(r.top, r.bottom, h);
  std::vector<std::pair<LONG, LONG>> columns;
  columns.reserve(static_cast<std::size_t>(width));
  for (LONG x = r.left; x < r.right; ++x)
    columns.push_back(LineSpan(vertical, Beyond(horizontal, x), horizontal.radius));
  const auto column_holds = [&](LONG x, LONG y) {
    const auto& span = columns[static_cast<std::size_t>(x - r.left)];
    return span.first <= y && y < span.second;
  };
  std::vector<std::vector<Region::Span>> rows(static_cast<std::size_t>(height));
  for (LONG y = r.top; y < r.bottom; ++y) {
    auto [x0, x1] = LineSpan(horizontal, Beyond(vertical, y), vertical.radius);
    while (x0 < x1 && !column_holds(x0, y))
      ++x0;
    while (x1 > x0 && !column_holds(x1 - 1, y))
      --x1;
    if (x1 > x0)
      rows[static_cast<std::size_t>(y - r.top)].push_back({x0, x1});
  }
  return Region::FromRows(r.top, rows);
}

Region EllipseRegion(const RECT& bounds) {
  RECT r = Normalized(bounds);
  return RoundRectRegion(r, r.right - r.left, r.bottom - r.top);
}

Region PolygonRegion(const POINT* points, int count, int fill_mode) {
  if (!points || count < 3)
    return {};
  LONG top = points[0].y;
  LONG bottom = points[0].y;
  for (int i = 1; i < count; ++i) {
    top = std::min(top, points[i].y);
    bottom = std::max(bottom, points[i].y);
  }
  struct Crossing {
    double x;
    int direction;
  };
  std::vector<std::vector<Region::Span>> rows(static_cast<std::size_t>(bottom - top));
  std::vector<Crossing> crossings;
  for (LONG y = top; y < bottom; ++y) {
    double cy = y + 0.5;
    crossings.clear();
    for (int i = 0; i < count; ++i) {
      const POINT& a = points[i];
      const POINT& b = points[(i + 1) % count];
      if (a.y == b.y)
        continue;
      bool downward = a.y < b.y;
      double y0 = downward ? a.y : b.y;
      double y1 = downward ? b.y : a.y;
      if (cy < y0 || cy >= y1)
        continue;
      double x = a.x + (cy - a.y) * (b.x - a.x) / static_cast<double>(b.y - a.y);
      crossings.push_back({x, downward ? 1 : -1});
    }
    std::sort(crossings.begin(), crossings.end(),
              [](const Crossing& p, const Crossing& q) { return p.x < q.x; });
    int winding = 0;
    for (std::size_t i = 0; i + 1 < crossings.size(); ++i) {
      winding += crossings[i].direction;
      bool inside = fill_mode == WINDING ? winding != 0 : (i % 2) == 0;
      if (!inside)
        continue;
      // Pixels whose centres x + 0.5 fall in [xa, xb).
      LONG x0 = static_cast<LONG>(std::ceil(crossings[i].x - 0.5));
      LONG x1 = static_cast<LONG>(std::ceil(crossings[i + 1].x - 0.5));
      if (x1 > x0)
        rows[static_cast<std::size_t>(y - top)].push_back({x0, x1});
    }
  }
  return Region::FromRows(top, rows);
}

}  // namespace win::detail
