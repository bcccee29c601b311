// Paints shaped lines onto a surface: anti-aliased glyph coverage blended in the text colour,
// the opaque text background, underline and strike-out, all turned by the font's escapement.
//
// Positions are given in the line's own frame: u runs along the text, v runs down from the top
// of the character cell, both in pixels from the cell's top-left corner (the "cell origin").
#pragma once

#include <vector>

#include "platform/base/surface.h"
#include "platform/base/win_types.h"
#include "platform/text/shaped_line.h"

namespace win::detail::text {

struct TextCanvas {
  Surface* surface = nullptr;
  POINT origin{};          // surface position of logical point (0, 0)
  std::vector<RECT> clip;  // surface coordinates; nothing is painted outside these rectangles
};

class TextPainter {
 public:
  // `cell_origin` is a logical point; `escapement` is in tenths of a degree, counter-clockwise.
  TextPainter(const TextCanvas& canvas, POINT cell_origin, int escapement);

  void FillRect(int u0, int v0, int u1, int v1, std::uint32_t pixel);
  void PaintGlyphs(const ShapedLine& line, int u, int baseline_v, std::uint32_t pixel);
  // Logical point of a position in the line's frame.
  POINT DevicePoint(int u, int v) const;

 private:
  void PaintCoverage(int u0, int v0, int width, int height, const std::uint8_t* coverage,
                     std::uint32_t pixel);
  void PaintUpright(int u0, int v0, int width, int height, const std::uint8_t* coverage,
                    std::uint32_t pixel);
  void PaintTurned(int u0, int v0, int width, int height, const std::uint8_t* coverage,
                   std::uint32_t pixel);

  const TextCanvas& canvas_;
  double origin_x_;  // surface coordinates of the cell origin
  double origin_y_;
  double dir_x_, dir_y_;    // unit vector along the text
  double down_x_, down_y_;  // unit vector from the cell's top towards its bottom
  bool upright_;
};

}  // namespace win::detail::text
