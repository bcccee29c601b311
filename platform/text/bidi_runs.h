// Bidirectional ordering: a line split into directional runs, in visual order (left to right).
#pragma once

#include <string_view>
#include <vector>

namespace win::detail::text {

struct BidiRun {
  std::size_t begin;  // UTF-16 offsets into the line, logical order
  std::size_t end;
  bool rtl;
};

// `rtl_paragraph` sets the base direction (right-to-left reading order); otherwise the base
// direction is left to right, as for text drawn without a reading-order flag.
std::vector<BidiRun> VisualRuns(std::u16string_view line, bool rtl_paragraph);

}  // namespace win::detail::text
