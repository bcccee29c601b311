// Where a line of text may be broken: word boundaries by the Unicode line-breaking rules
// (including dictionary-based boundaries for Thai and boundaries between CJK characters), and
// the starts of grapheme clusters (a base character with its marks), which are never split.
#pragma once

#include <string_view>
#include <vector>

namespace win::detail::text {

struct BreakPoints {
  std::vector<bool> line;     // line[i]: a new line may start at UTF-16 index i
  std::vector<bool> cluster;  // cluster[i]: a grapheme cluster starts at index i
};

// Both vectors have text.size() + 1 entries.
BreakPoints FindBreakPoints(std::u16string_view text);

}  // namespace win::detail::text
