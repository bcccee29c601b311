// The realised font an Edit lays its text out with, and the measuring it needs.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/base/win_types.h"

namespace win::detail::text {
class TextFont;
}

namespace win::detail::edit {

// Where the caret can stand in one shown line and where each unit's glyphs are, in pixels from
// the line's left end.
struct LineGeometry {
  int width = 0;
  std::vector<int> caret_x;      // size + 1 entries: the caret before unit k (k = size: end)
  std::vector<bool> caret_stop;  // size + 1 entries: true where a cluster starts (and at the end)
  std::vector<int> extent_left;  // per unit: its cluster's glyphs
  std::vector<int> extent_right;
};

class EditFont {
 public:
  // The font of an HFONT (the system font for null).
  explicit EditFont(HFONT font);

  int LineHeight() const { return line_height_; }
  int AverageCharWidth() const { return average_width_; }

  // Where a paragraph may wrap to fit `width` pixels: the starts of its lines after the first.
  std::vector<std::size_t> WrapPoints(std::u16string_view paragraph, bool rtl, int width);
  // The width of a line as drawn.
  int LineWidth(std::u16string_view line, bool rtl);
  LineGeometry Measure(std::u16string_view line, bool rtl);

 private:
  std::shared_ptr<text::TextFont> font_;
  int line_height_ = 1;
  int average_width_ = 1;
};

}  // namespace win::detail::edit
