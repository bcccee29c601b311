/*
 * Case is folded one UTF-16 unit at a time, so folded text keeps its length and a comparison can
 * reject unequal sizes before it looks at a character.
 */
#include "platform/window/text_util.h"

#include <algorithm>

namespace win::detail::window_text {

namespace {
char16_t FoldChar(char16_t c) {
  if (c >= u'A' && c <= u'Z')
    return c + 32;
  // 0xD7 is the multiplication sign, which has no lower case; 0xC0 becomes 0xE0.
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
    return c + 32;
  return c;
}
}  // namespace

std::u16string FoldCase(std::u16string_view text) {
  std::u16string out(text);
  std::transform(out.begin(), out.end(), out.begin(), FoldChar);
  return out;
}

bool EqualNoCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size())
    return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (FoldChar(a[i]) != FoldChar(b[i]))
      return false;
  }
  return true;
}

int CopyToBuffer(std::u16string_view text, LPWSTR buffer, int capacity) {
  if (!buffer || capacity <= 0)
    return 0;
  // One unit is kept for the NUL: with capacity 4, five units are cut to three.
  int count = std::min<int>(static_cast<int>(text.size()), capacity - 1);
  std::copy_n(text.data(), count, buffer);
  buffer[count] = 0;
  return count;
}

}  // namespace win::detail::window_text
