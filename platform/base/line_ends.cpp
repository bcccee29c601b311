/*
 * Both conversions copy the text in one pass, deciding each character by its neighbour in the
 * input.
 */
#include "platform/base/line_ends.h"

namespace win::detail {

std::u16string WithCrLfLineEnds(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The look-back reads the input, not the output, so "a\n\n" gains two CRs and becomes
    // "a\r\n\r\n".
    if (text[i] == u'\n' && (i == 0 || text[i - 1] != u'\r'))
      out += u'\r';
    out += text[i];
  }
  return out;
}

std::u16string WithLfLineEnds(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
      continue;
    out += text[i];
  }
  return out;
}

}  // namespace win::detail
