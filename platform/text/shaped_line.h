// One line of text shaped with a font: glyphs in visual order with their pen positions.
#pragma once

#include <string_view>
#include <vector>

#include "platform/text/text_font.h"

namespace win::detail {

struct ShapedLine {
  std::vector<ShapedGlyph> glyphs;  // visual order, left to right
  int width = 0;                    // pixels
};

ShapedLine ShapeLine(TextFont& font, std::u16string_view line, bool rtl_paragraph);

// As ShapeLine, but each tab moves the pen to the next multiple of `tab_width` (when it is > 0);
// the text between tabs is shaped piece by piece.
ShapedLine ShapeLineWithTabs(TextFont& font, std::u16string_view line, bool rtl_paragraph,
                             int tab_width);

// Each glyph's advance credited to the UTF-16 unit that starts its cluster (the other units of a
// cluster get 0); the sum is the line's width. Used to measure parts of a line.
std::vector<int> LogicalAdvances(const ShapedLine& shaped, std::size_t length);

// The horizontal extent [x0, x1) of the glyphs of the cluster holding UTF-16 unit `index`;
// false when the unit has no glyph.
bool ClusterExtent(const ShapedLine& shaped, std::size_t index, int& x0, int& x1);

}  // namespace win::detail
