// GradientFill: horizontal and vertical rectangles, and triangles.
#include <cmath>
#include <vector>

#include "platform/gdi/draw_scope.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/raster.h"
#include "platform/gdi/shape_regions.h"

namespace win {

namespace {

using detail::DrawScope;

// Channels stay fractional until Pack, so rounding happens once per pixel and doesn't build up
// along the gradient.
struct Colour {
  double b, g, r, a;  // 0..255
};

// Dividing by 256 maps 0xFF00 to 255.0 and 0xFFFF to about 255.996; Pack truncates both to 255.
Colour ColourOf(const TRIVERTEX& v) {
  return {v.Blue / 256.0, v.Green / 256.0, v.Red / 256.0, v.Alpha / 256.0};
}

// Clamping comes before the cast because rounding in the triangle weights can push a channel
// slightly below 0 or above 255, and an oversized value would spill into the next channel.
std::uint32_t Pack(const Colour& c) {
  auto channel = [](double v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0, 255.0)); };
  return channel(c.b) | (channel(c.g) << 8) | (channel(c.r) << 16) | (channel(c.a) << 24);
}

// Colour at step i of n (0 gives a, n - 1 gives b).
std::uint32_t Interpolate(const Colour& a, const Colour& b, int i, int n) {
  // Dividing by n - 1 makes the last step hit b exactly: with n = 5, step 2 gives t = 0.5 and step
  // 4 gives 1. A single step would divide by zero, so it takes colour a.
  double t = n > 1 ? static_cast<double>(i) / (n - 1) : 0.0;
  return Pack(
      {a.b + (b.b - a.b) * t, a.g + (b.g - a.g) * t, a.r + (b.r - a.r) * t, a.a + (b.a - a.a) * t});
}

void FillRectGradient(DrawScope& scope, const TRIVERTEX& p, const TRIVERTEX& q, bool vertical) {
  // Both corners are converted before they are compared, since the mapping may flip an axis and
  // swap left with right or top with bottom.
  POINT a = scope.ToSurface(POINT{p.x, p.y});
  POINT b = scope.ToSurface(POINT{q.x, q.y});
  // Each end colour belongs to its vertex, whichever side it is on.
  const TRIVERTEX& first = (vertical ? a.y <= b.y : a.x <= b.x) ? p : q;
  // Compares addresses, not contents: first is a reference to either p or q, and last takes the
  // other one.
  const TRIVERTEX& last = &first == &p ? q : p;
  RECT r{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
  if (r.right <= r.left || r.bottom <= r.top)
    return;
  Colour c0 = ColourOf(first);
  Colour c1 = ColourOf(last);
  // Only the painted area is clipped. Steps are still counted from r, so a partly hidden rectangle
  // keeps the same colours in its visible part.
  RECT area = detail::IntersectRects(r, {0, 0, scope.surface.width, scope.surface.height});
  if (vertical) {
    int n = r.bottom - r.top;
    detail::ForEachSpan(scope.clip, area, [&](LONG y, LONG x0, LONG x1) {
      std::uint32_t pixel = Interpolate(c0, c1, static_cast<int>(y - r.top), n);
      detail::FillPixels(scope.surface.Row(y) + x0, static_cast<std::size_t>(x1 - x0), pixel);
    });
    return;
  }
  int n = r.right - r.left;
  // Every row of a horizontal gradient is identical, so it is computed once at full unclipped
  // width and copied per span. Spans lie inside r, which keeps the x0 - r.left offsets within the
  // vector.
  std::vector<std::uint32_t> line(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i)
    line[static_cast<std::size_t>(i)] = Interpolate(c0, c1, i, n);
  detail::ForEachSpan(scope.clip, area, [&](LONG y, LONG x0, LONG x1) {
    std::copy(line.begin() + (x0 - r.left), line.begin() + (x1 - r.left),
              scope.surface.Row(y) + x0);
  });
}

// Barycentric interpolation of the three vertex colours over the triangle's pixels.
void FillTriangle(DrawScope& scope, const TRIVERTEX* v[3]) {
  POINT p[3];
  for (int i = 0; i < 3; ++i)
    p[i] = scope.ToSurface(POINT{v[i]->x, v[i]->y});
  // Twice the signed area of the triangle. It is 0 when the points lie on one line, where there is
  // nothing to fill and the weights below would divide by zero. For (0,0), (4,0), (0,4) it is 16.
  double det = static_cast<double>(p[1].y - p[2].y) * (p[0].x - p[2].x) +
               static_cast<double>(p[2].x - p[1].x) * (p[0].y - p[2].y);
  if (det == 0)
    return;
  Colour c[3] = {ColourOf(*v[0]), ColourOf(*v[1]), ColourOf(*v[2])};
  // Intersecting with the surface bounds keeps the direct row writes below inside the pixel
  // buffer.
  detail::Region area =
      detail::PolygonRegion(p, 3, ALTERNATE)
          .Intersect(scope.clip)
          .Intersect(detail::Region(RECT{0, 0, scope.surface.width, scope.surface.height}));
  detail::ForEachSpan(area, [&](LONG y, LONG x0, LONG x1) {
    std::uint32_t* row = scope.surface.Row(y);
    for (LONG x = x0; x < x1; ++x) {
      // Weight of vertex 0: 1 at that vertex and 0 on the opposite edge. In the triangle above,
      // pixel (1,1) gets w0 = (-4 + 12) / 16 = 0.5 and w1 = 4 / 16 = 0.25.
      double w0 = ((p[1].y - p[2].y) * static_cast<double>(x - p[2].x) +
                   (p[2].x - p[1].x) * static_cast<double>(y - p[2].y)) /
                  det;
      double w1 = ((p[2].y - p[0].y) * static_cast<double>(x - p[2].x) +
                   (p[0].x - p[2].x) * static_cast<double>(y - p[2].y)) /
                  det;
      // Taken as the remainder so that the weights add up to 1; a triangle with three equal
      // colours stays even.
      double w2 = 1.0 - w0 - w1;
      row[x] =
          Pack({c[0].b * w0 + c[1].b * w1 + c[2].b * w2, c[0].g * w0 + c[1].g * w1 + c[2].g * w2,
                c[0].r * w0 + c[1].r * w1 + c[2].r * w2, c[0].a * w0 + c[1].a * w1 + c[2].a * w2});
    }
  });
}

}  // namespace

BOOL GradientFill(HDC handle, const TRIVERTEX* vertices, ULONG vertex_count, const void* mesh,
                  ULONG mesh_count, ULONG mode) {
  auto dc = detail::GetDeviceContext(handle);
  if (!dc || !vertices || !mesh || mode > GRADIENT_FILL_TRIANGLE)
    return FALSE;
  DrawScope scope(*dc);
  if (mode == GRADIENT_FILL_TRIANGLE) {
    const auto* triangles = static_cast<const GRADIENT_TRIANGLE*>(mesh);
    for (ULONG i = 0; i < mesh_count; ++i) {
      const GRADIENT_TRIANGLE& t = triangles[i];
      // Indexes are checked one mesh element at a time, so a bad one returns FALSE with the
      // earlier elements already drawn. The rectangle loop behaves the same way.
      if (t.Vertex1 >= vertex_count || t.Vertex2 >= vertex_count || t.Vertex3 >= vertex_count) {
        return FALSE;
      }
      const TRIVERTEX* v[3] = {&vertices[t.Vertex1], &vertices[t.Vertex2], &vertices[t.Vertex3]};
      FillTriangle(scope, v);
    }
    return TRUE;
  }
  const auto* rects = static_cast<const GRADIENT_RECT*>(mesh);
  for (ULONG i = 0; i < mesh_count; ++i) {
    const GRADIENT_RECT& r = rects[i];
    if (r.UpperLeft >= vertex_count || r.LowerRight >= vertex_count)
      return FALSE;
    FillRectGradient(scope, vertices[r.UpperLeft], vertices[r.LowerRight],
                     mode == GRADIENT_FILL_RECT_V);
  }
  return TRUE;
}

}  // namespace win
