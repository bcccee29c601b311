/*
 * Turns positions in a line's own frame into pixels on a surface. The constructor derives two unit
 * vectors from the escapement. Filled rectangles and glyph images both pass through PaintCoverage,
 * which picks a direct loop for level text and a back-mapping loop for turned text. Both loops
 * limit themselves to the surface and the canvas rectangles and mix the colour in through Blend.
 * The painter refers to its canvas without copying it, so the canvas has to outlive the painter.
 */
#include "platform/text/text_painter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace win::detail::text {

namespace {

// Removes the rounding error of sin and cos at quarter turns, where cos(90°) comes out near 6e-17
// instead of 0. The exact comparison that sets upright_ and the pixel edges of quarter-turned text
// rely on this.
double Snap(double v) {
  if (std::abs(v) < 1e-9)
    return 0.0;
  if (std::abs(v - 1.0) < 1e-9)
    return 1.0;
  if (std::abs(v + 1.0) < 1e-9)
    return -1.0;
  return v;
}

// Mixes the three low bytes by alpha from 0 to 255 and keeps the destination's top byte; the top
// byte of src is ignored. Adding 127 rounds to the nearest value: black over 255 at alpha 128
// gives (0 + 255 * 127 + 127) / 255 = 127.
inline void Blend(std::uint32_t& dst, std::uint32_t src, std::uint32_t alpha) {
  if (alpha == 255) {
    dst = (dst & 0xFF000000u) | (src & 0x00FFFFFFu);
    return;
  }
  std::uint32_t inverse = 255 - alpha;
  std::uint32_t out = dst & 0xFF000000u;
  for (int shift = 0; shift <= 16; shift += 8) {
    std::uint32_t s = (src >> shift) & 0xFF;
    std::uint32_t d = (dst >> shift) & 0xFF;
    out |= ((s * alpha + d * inverse + 127) / 255) << shift;
  }
  dst = out;
}

}  // namespace

TextPainter::TextPainter(const TextCanvas& canvas, POINT cell_origin, int escapement)
    : canvas_(canvas),
      origin_x_(cell_origin.x + canvas.origin.x),
      origin_y_(cell_origin.y + canvas.origin.y) {
  // Tenths of a degree become radians, and whole turns drop out first, so 3600 counts as 0.
  double angle = (escapement % 3600) / 10.0 * std::numbers::pi / 180.0;
  double c = Snap(std::cos(angle));
  double s = Snap(std::sin(angle));
  dir_x_ = c;
  // Surface y grows downwards, so a counter-clockwise turn needs the minus sign. An escapement of
  // 900 gives the direction (0, -1), text running upwards, and the down vector (1, 0).
  dir_y_ = -s;
  down_x_ = s;
  down_y_ = c;
  upright_ = c == 1.0;
}

// The inverse of the shift in the constructor: the canvas origin is taken off again, so the result
// is logical, not a surface position.
POINT TextPainter::DevicePoint(int u, int v) const {
  double x = origin_x_ + u * dir_x_ + v * down_x_ - canvas_.origin.x;
  double y = origin_y_ + u * dir_y_ + v * down_y_ - canvas_.origin.y;
  return {static_cast<LONG>(std::lround(x)), static_cast<LONG>(std::lround(y))};
}

// Empty or inverted rectangles are dropped, for instance the background of a line with zero width.
// A null coverage pointer stands for full coverage.
void TextPainter::FillRect(int u0, int v0, int u1, int v1, std::uint32_t pixel) {
  if (u1 <= u0 || v1 <= v0)
    return;
  PaintCoverage(u0, v0, u1 - u0, v1 - v0, nullptr, pixel);
}

void TextPainter::PaintGlyphs(const ShapedLine& line, int u, int baseline_v, std::uint32_t pixel) {
  for (const ShapedGlyph& g : line.glyphs) {
    const GlyphImage& image = g.source->Glyph(g.id);
    if (image.IsEmpty())
      continue;
    // Offsets and image.top count upwards from the baseline, v counts downwards, hence the
    // subtraction. With the baseline at 12 and image.top 9, the image starts at v = 3.
    PaintCoverage(u + g.pen_x + g.x_offset + image.left, baseline_v - g.y_offset - image.top,
                  image.width, image.height, image.coverage.data(), pixel);
  }
}

void TextPainter::PaintCoverage(int u0, int v0, int width, int height, const std::uint8_t* coverage,
                                std::uint32_t pixel) {
  if (upright_) {
    PaintUpright(u0, v0, width, height, coverage, pixel);
  } else {
    PaintTurned(u0, v0, width, height, coverage, pixel);
  }
}

void TextPainter::PaintUpright(int u0, int v0, int width, int height, const std::uint8_t* coverage,
                               std::uint32_t pixel) {
  Surface& surface = *canvas_.surface;
  // x0 and y0 stay unclipped because the coverage image is indexed from them. If x0 is -3, the
  // first visible pixel, x = 0, reads column 3.
  const LONG x0 = static_cast<LONG>(std::lround(origin_x_)) + u0;
  const LONG y0 = static_cast<LONG>(std::lround(origin_y_)) + v0;
  const RECT box{std::max<LONG>(x0, 0), std::max<LONG>(y0, 0),
                 std::min<LONG>(x0 + width, surface.width),
                 std::min<LONG>(y0 + height, surface.height)};
  // The clip rectangles must not overlap: a partly covered pixel lying in two of them would be
  // blended twice. An empty list paints nothing.
  for (const RECT& clip : canvas_.clip) {
    const LONG left = std::max(box.left, clip.left), right = std::min(box.right, clip.right);
    const LONG top = std::max(box.top, clip.top), bottom = std::min(box.bottom, clip.bottom);
    for (LONG y = top; y < bottom; ++y) {
      std::uint32_t* row = surface.Row(y);
      const std::uint8_t* source =
          coverage ? coverage + static_cast<std::size_t>(y - y0) * width : nullptr;
      for (LONG x = left; x < right; ++x) {
        const std::uint32_t alpha = source ? source[x - x0] : 255;
        if (alpha)
          Blend(row[x], pixel, alpha);
      }
    }
  }
}

void TextPainter::PaintTurned(int u0, int v0, int width, int height, const std::uint8_t* coverage,
                              std::uint32_t pixel) {
  Surface& surface = *canvas_.surface;
  // Bounding box of the turned rectangle on the surface.
  double xs[4], ys[4];
  // The four corners are enough, since a turned rectangle lies within the bounds of its corners.
  // Floor and ceil below widen the box to whole pixels.
  const int us[4] = {u0, u0 + width, u0, u0 + width};
  const int vs[4] = {v0, v0, v0 + height, v0 + height};
  for (int k = 0; k < 4; ++k) {
    xs[k] = origin_x_ + us[k] * dir_x_ + vs[k] * down_x_;
    ys[k] = origin_y_ + us[k] * dir_y_ + vs[k] * down_y_;
  }
  RECT box{static_cast<LONG>(std::floor(*std::min_element(xs, xs + 4))),
           static_cast<LONG>(std::floor(*std::min_element(ys, ys + 4))),
           static_cast<LONG>(std::ceil(*std::max_element(xs, xs + 4))),
           static_cast<LONG>(std::ceil(*std::max_element(ys, ys + 4)))};
  box.left = std::max<LONG>(box.left, 0);
  box.top = std::max<LONG>(box.top, 0);
  box.right = std::min<LONG>(box.right, surface.width);
  box.bottom = std::min<LONG>(box.bottom, surface.height);
  for (const RECT& clip : canvas_.clip) {
    LONG left = std::max(box.left, clip.left), right = std::min(box.right, clip.right);
    LONG top = std::max(box.top, clip.top), bottom = std::min(box.bottom, clip.bottom);
    for (LONG y = top; y < bottom; ++y) {
      std::uint32_t* row = surface.Row(y);
      // Going over surface pixels and looking up their source leaves no holes, which drawing
      // turned source pixels forward could do.
      for (LONG x = left; x < right; ++x) {
        // Sample the image at the pixel's centre, mapped back into the line's frame.
        double rx = x + 0.5 - origin_x_;
        double ry = y + 0.5 - origin_y_;
        // The two vectors are perpendicular and of unit length, so dot products undo the turn. At
        // 900 with the origin at (10, 20), pixel (12, 15) gives rx 2.5 and ry -4.5, hence column 4
        // and row 2 before u0 and v0 are taken off.
        int i = static_cast<int>(std::floor(rx * dir_x_ + ry * dir_y_)) - u0;
        int j = static_cast<int>(std::floor(rx * down_x_ + ry * down_y_)) - v0;
        // The box also holds pixels outside the turned rectangle itself; these are skipped.
        if (i < 0 || j < 0 || i >= width || j >= height)
          continue;
        std::uint32_t alpha = coverage ? coverage[static_cast<std::size_t>(j) * width + i] : 255;
        if (alpha)
          Blend(row[x], pixel, alpha);
      }
    }
  }
}

}  // namespace win::detail::text
