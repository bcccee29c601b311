/*
 * Folds names unit by unit for comparison without letter case, and cuts key paths at backslashes.
 */
#include "platform/registry/registry_names.h"

namespace win::detail {

namespace {

char16_t UpperOf(char16_t c) {
  if (c >= u'a' && c <= u'z')
    return c - 32;
  if (c < 0x80)
    return c;
  if ((c >= 0xE0 && c <= 0xFE && c != 0xF7))
    return c - 32;  // Latin-1
  if (c == 0xFF)
    return 0x178;
  if (c >= 0x100 && c <= 0x17F) {  // Latin Extended-A: pairs, upper case first
    // In these two ranges the upper case letter is the odd one: 0x13A folds to 0x139, while
    // elsewhere in the block 0x101 folds to 0x100.
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) {
      return (c % 2 == 0) ? c - 1 : c;
    }
    if (c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F)
      return c;
    return (c % 2 == 1) ? c - 1 : c;
  }
  if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2)
    return c - 32;  // Greek
  // Final sigma shares its capital with 0x3C3, so both fold alike.
  if (c == 0x3C2)
    return 0x3A3;
  if (c >= 0x430 && c <= 0x44F)
    return c - 32;  // Cyrillic
  if (c >= 0x450 && c <= 0x45F)
    return c - 80;
  return c;
}

}  // namespace

std::u16string FoldName(std::u16string_view name) {
  std::u16string folded(name);
  for (char16_t& c : folded)
    c = UpperOf(c);
  return folded;
}

std::vector<std::u16string> SplitKeyPath(std::u16string_view path) {
  std::vector<std::u16string> parts;
  std::size_t start = 0;
  // A trailing backslash leaves start equal to the size; that last round finds an empty part and
  // ends the loop.
  while (start <= path.size()) {
    std::size_t end = path.find(u'\\', start);
    if (end == std::u16string_view::npos)
      end = path.size();
    if (end > start)
      parts.emplace_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

}  // namespace win::detail
