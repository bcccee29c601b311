#include "platform/gdi/pen_stroke.h"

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
template <typename Visit>
void TraceLine(POINT a, POINT b, Visit&& visit) {
  LONG dx = std::abs(b.x - a.x);
  LONG dy = -std::abs(b.y - a.y);
  LONG sx = a.x < b.x ? 1 : -1;
  LONG sy = a.y < b.y ? 1 : -1;
  LONG err = dx + dy;
  LONG x = a.x;
  LONG y = a.y;
  while (x != b.x || y != b.y) {
    visit(x, y);
    LONG e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
}

// Walks a dash pattern one pixel at a time.
class DashCursor {
 public:
  explicit DashCursor(const std::vector<int>& dashes) : dashes_(dashes) {}
  // True when the current pixel is "on"; then advances.
  bool Next() {
    if (dashes_.empty())
      return true;
    bool on = index_ % 2 == 0;
    if (++used_ >= dashes_[index_]) {
      used_ = 0;
      index_ = (index_ + 1) % dashes_.size();
    }
    return on;
  }

 private:
  const std::vector<int>& dashes_;
  std::size_t index_ = 0;
  int used_ = 0;
};

void StrokeThin(Surface& surface, const Region& clip, const PenStroke& pen,
                const std::vector<POINT>& path) {
  bool rectangular = clip.IsRectangle() || clip.IsEmpty();
  RECT box = clip.Box();
  DashCursor dash(pen.dashes);
  auto plot = [&](LONG x, LONG y) {
    bool on = dash.Next();
    if (!on && !pen.opaque_gaps)
      return;
    bool inside = rectangular ? RectContains(box, x, y) : clip.Contains(x, y);
    if (!inside)
      return;
    std::uint32_t& target = surface.Row(y)[x];
    target = ApplyRop2(pen.rop2, on ? pen.pixel : pen.gap_pixel, target);
  };
  for (std::size_t i = 0; i + 1 < path.size(); ++i)
    TraceLine(path[i], path[i + 1], plot);
}

void StrokeWide(Surface& surface, const Region& clip, const PenStroke& pen,
                const std::vector<POINT>& path) {
  int w = pen.width;
  Region disc = EllipseRegion({-(w / 2), -(w / 2), w - w / 2, w - w / 2});
  std::map<LONG, std::vector<Region::Span>> rows;
  auto stamp = [&](LONG x, LONG y) {
    ForEachSpan(disc, [&](LONG dy, LONG x0, LONG x1) { rows[y + dy].push_back({x + x0, x + x1}); });
  };
  for (std::size_t i = 0; i + 1 < path.size(); ++i)
    TraceLine(path[i], path[i + 1], stamp);
  if (!path.empty())
    stamp(path.back().x, path.back().y);
  if (rows.empty())
    return;
  LONG top = rows.begin()->first;
  std::vector<std::vector<Region::Span>> list(
      static_cast<std::size_t>(rows.rbegin()->first - top + 1));
  for (auto& [y, spans] : rows)
    list[static_cast<std::size_t>(y - top)] = std::move(spans);
  PaintRegion(surface, clip, Region::FromRows(top, list), Paint{pen.pixel, nullptr, {}}, pen.rop2);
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
