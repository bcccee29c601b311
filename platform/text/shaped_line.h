// Shaping of whole lines: bidirectional ordering, tabs, and measuring parts of a line.
#pragma once

#include <string_view>
#include <vector>

#include "platform/text/text_font.h"

namespace win::detail::text {

// Shapes a line as one paragraph (bidirectional runs, then each run with the font). Results are
// kept per font, so drawing the same text again does not shape it again.
ShapedLine ShapeLine(TextFont& font, std::u16string_view line, bool rtl_paragraph);
// As ShapeLine, without keeping the result: for text measured once, such as a piece of a long
// paragraph being wrapped.
ShapedLine ShapeLineOnce(TextFont& font, std::u16string_view line, bool rtl_paragraph);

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

}  // namespace win::detail::text
