#include "platform/gdi/pen_stroke.h"

#include <cmath>
#include <cstdlib>
#include <map>

#include "platform/gdi/gdi_object.h"
#include "platform/gdi/raster.h"
#include "platform/gdi/shape_regions.h"

namespace win::detail {

namespace {

std::vector<int> DashesOf(int style) {
  switch (style) {
    case PS_DASH:
      return {18, 6};
    case PS_DOT:
      return {3, 3};
    case PS_DASHDOT:
      return {9, 6, 3, 6};
    case PS_DASHDOTDOT:
      return {9, 3, 3, 3, 3, 3};
    default:
      return {};
  }
}

// Calls visit(x, y) for each pixel of the line from a to b, b left out.
// Where the segment a-b (b left out) meets `box`: the first pixel to trace and the number of
// pixels skipped before it. False when the segment misses the box.
bool ClipSegment(POINT a, POINT b, const RECT& box, POINT* start, long long* skipped) {
  double t0 = 0.0;
  double t1 = 1.0;
  const double dx = static_cast<double>(b.x) - a.x;
  const double dy = static_cast<double>(b.y) - a.y;
  auto edge = [&](double p, double q) {  // Liang-Barsky: keep the part where p * t <= q
    if (p == 0)
      return q >= 0;
    double t = q / p;
    if (p < 0) {
      t0 = std::max(t0, t);
    } else {
      t1 = std::min(t1, t);
    }
    return t0 <= t1;
  };
  if (!edge(-dx, a.x - box.left) || !edge(dx, box.right - a.x) || !edge(-dy, a.y - box.top) ||
      !edge(dy, box.bottom - a.y)) {
    return false;
  }
  *start = {static_cast<LONG>(std::lround(a.x + t0 * dx)),
            static_cast<LONG>(std::lround(a.y + t0 * dy))};
  *skipped = std::max(std::llabs(static_cast<long long>(start->x) - a.x),
                      std::llabs(static_cast<long long>(start->y) - a.y));
  return true;
}

// Calls visit(x, y) for each pixel of the line from a to b, b left out, as far as it runs
// inside `box` (pixels beyond it are skipped without being walked). Returns the number of
// pixels the whole line has, so dash patterns can move on by that much.
template <typename Visit>
long long TraceLine(POINT a, POINT b, const RECT& box, Visit&& visit) {
  long long length = std::max(std::llabs(static_cast<long long>(b.x) - a.x),
                              std::llabs(static_cast<long long>(b.y) - a.y));
  POINT start{};
  long long skipped = 0;
  if (length == 0 || !ClipSegment(a, b, box, &start, &skipped))
    return 0;
  long long dx = std::llabs(static_cast<long long>(b.x) - start.x);
  long long dy = -std::llabs(static_cast<long long>(b.y) - start.y);
  LONG sx = start.x < b.x ? 1 : -1;
  LONG sy = start.y < b.y ? 1 : -1;
  long long err = dx + dy;
  LONG x = start.x;
  LONG y = start.y;
  long long step = skipped;
  bool entered = false;
  while ((x != b.x || y != b.y) && step < length) {
    bool inside = RectContains(box, x, y);
    if (entered && !inside)
      break;  // a straight line does not come back
    entered |= inside;
    visit(x, y, step);
    ++step;
    long long e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
  return length;
}

// Whether pixel `position` of a dash pattern (counted from the pattern's start) is "on".
bool DashOn(const std::vector<int>& dashes, long long position) {
  if (dashes.empty())
    return true;
  long long total = 0;
  for (int d : dashes)
    total += d;
  long long at = position % total;
  for (std::size_t i = 0; i < dashes.size(); ++i) {
    if (at < dashes[i])
      return i % 2 == 0;
    at -= dashes[i];
  }
  return true;
}

void StrokeThin(Surface& surface, const Region& clip, const PenStroke& pen,
                const std::vector<POINT>& path) {
  bool rectangular = clip.IsRectangle() || clip.IsEmpty();
  RECT box = clip.Box();
  RECT reach{box.left - 1, box.top - 1, box.right + 1, box.bottom + 1};
  long long phase = 0;  // the dash pattern runs on from segment to segment
  auto plot = [&](LONG x, LONG y, long long step) {
    bool on = DashOn(pen.dashes, phase + step);
    if (!on && !pen.opaque_gaps)
      return;
    bool inside = rectangular ? RectContains(box, x, y) : clip.Contains(x, y);
    if (!inside)
      return;
    std::uint32_t& target = surface.Row(y)[x];
    target = ApplyRop2(pen.rop2, on ? pen.pixel : pen.gap_pixel, target);
  };
  for (std::size_t i = 0; i + 1 < path.size(); ++i) {
    long long length = std::max(std::llabs(static_cast<long long>(path[i + 1].x) - path[i].x),
                                std::llabs(static_cast<long long>(path[i + 1].y) - path[i].y));
    TraceLine(path[i], path[i + 1], reach, plot);
    phase += length;
  }
}

void StrokeWide(Surface& surface, const Region& clip, const PenStroke& pen,
                const std::vector<POINT>& path) {
  int w = pen.width;
  Region disc = EllipseRegion({-(w / 2), -(w / 2), w - w / 2, w - w / 2});
  std::map<LONG, std::vector<Region::Span>> rows;
  RECT box = clip.Box();
  RECT reach{box.left - w - 1, box.top - w - 1, box.right + w + 1, box.bottom + w + 1};
  auto stamp = [&](LONG x, LONG y, long long) {
    ForEachSpan(disc, [&](LONG dy, LONG x0, LONG x1) { rows[y + dy].push_back({x + x0, x + x1}); });
  };
  for (std::size_t i = 0; i + 1 < path.size(); ++i)
    TraceLine(path[i], path[i + 1], reach, stamp);
  if (!path.empty() && RectContains(reach, path.back().x, path.back().y))
    stamp(path.back().x, path.back().y, 0);
  if (rows.empty())
    return;
  LONG top = rows.begin()->first;
  std::vector<std::vector<Region::Span>> list(
      static_cast<std::size_t>(rows.rbegin()->first - top + 1));
  for (auto& [y, spans] : rows)
    list[static_cast<std::size_t>(y - top)] = std::move(spans);
  PaintRegion(surface, clip, Region::FromRows(top, list), SolidPaint(pen.pixel), pen.rop2);
}

}  // namespace

PenStroke ResolvePen(const DeviceContext& dc) {
  PenStroke stroke;
  stroke.rop2 = dc.state.rop2;
  auto object = GetGdiObject(dc.state.pen, OBJ_PEN);
  if (!object || object->pen.style == PS_NULL) {
    stroke.null = true;
    return stroke;
  }
  const PenData& pen = object->pen;
  stroke.width = std::max(1, pen.width);
  stroke.inside_frame = pen.style == PS_INSIDEFRAME;
  if (stroke.width == 1)
    stroke.dashes = DashesOf(pen.style);
  stroke.pixel = PixelForColor(dc, pen.dc_pen ? dc.state.dc_pen_color : pen.color);
  stroke.opaque_gaps = dc.state.bk_mode == OPAQUE;
  stroke.gap_pixel = PixelForColor(dc, dc.state.bk_color);
  return stroke;
}

void StrokePath(Surface& surface, const Region& clip, const PenStroke& pen,
                const std::vector<POINT>& points, bool closed) {
  if (pen.null || points.size() < 2)
    return;
  Region bounded = clip.Intersect(Region(RECT{0, 0, surface.width, surface.height}));
  std::vector<POINT> path = points;
  if (closed)
    path.push_back(points.front());
  if (pen.width > 1) {
    StrokeWide(surface, bounded, pen, path);
  } else {
    StrokeThin(surface, bounded, pen, path);
  }
}

}  // namespace win::detail
