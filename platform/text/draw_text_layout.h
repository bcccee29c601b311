// Layout of DrawText: access-key prefixes, line breaks, word wrapping, tabs, ellipsis and the
// placement of each line inside the formatting rectangle. No drawing happens here.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/win_types.h"
#include "platform/text/shaped_line.h"

namespace win::detail::text {

struct PrefixedText {
  std::u16string text;                   // "&x" -> "x", "&&" -> "&"
  std::optional<std::size_t> underline;  // index in `text` of the character to underline
};

// Removes access-key prefixes; the first single "&" marks the character to underline.
// `drop_line_breaks` also removes CR and LF (single-line drawing does not break lines).
PrefixedText StripPrefixes(std::u16string_view text, bool handle_prefix, bool drop_line_breaks);

struct LaidOutLine {
  ShapedLine shaped;
  int x = 0;                             // left of the line from the rectangle's left
  int y = 0;                             // top of the line's cell from the rectangle's top
  std::optional<std::size_t> underline;  // index in the line's text of the underlined character
};

struct DrawTextLayout {
  std::vector<LaidOutLine> lines;
  int width = 0;       // widest line
  int height = 0;      // all lines
  int top_offset = 0;  // vertical offset of the first line (single-line centring / bottom)
};

// `format` holds the DT_ flags; `rect_width` and `rect_height` are the formatting rectangle's.
DrawTextLayout LayoutDrawText(TextFont& font, std::u16string_view text, int rect_width,
                              int rect_height, unsigned format);

}  // namespace win::detail::text
