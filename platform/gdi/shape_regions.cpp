#include "platform/gdi/shape_regions.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/gdi/gdi_types.h"

namespace win::detail {

namespace {

RECT Normalized(const RECT& r) {
  return {std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
          std::max(r.top, r.bottom)};
}

}  // namespace

Region RoundRectRegion(const RECT& bounds, int ellipse_width, int ellipse_height) {
  RECT r = Normalized(bounds);
  LONG width = r.right - r.left;
  LONG height = r.bottom - r.top;
  if (width <= 0 || height <= 0)
    return {};
  double rx = std::min<double>(std::abs(ellipse_width), width) / 2.0;
  double ry = std::min<double>(std::abs(ellipse_height), height) / 2.0;
  if (rx < 0.5 || ry < 0.5)
    return Region(r);
  // Centres of the corner ellipses.
  double left_cx = r.left + rx;
  double right_cx = r.right - rx;
  double top_cy = r.top + ry;
  double bottom_cy = r.bottom - ry;
  std::vector<std::vector<Region::Span>> rows(static_cast<std::size_t>(height));
  for (LONG y = r.top; y < r.bottom; ++y) {
    double cy = y + 0.5;
    double dy = cy < top_cy ? top_cy - cy : (cy > bottom_cy ? cy - bottom_cy : 0.0);
    double t = 1.0 - (dy * dy) / (ry * ry);
    if (t < 0)
      continue;
    double half = rx * std::sqrt(t);
    // Pixel x is inside when its centre x + 0.5 lies within [left_cx - half, right_cx + half].
    LONG x0 = static_cast<LONG>(std::ceil(left_cx - half - 0.5));
    LONG x1 = static_cast<LONG>(std::floor(right_cx + half - 0.5)) + 1;
    x0 = std::max(x0, r.left);
    x1 = std::min(x1, r.right);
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
