// Text helpers with the program's rules. Texts are UTF-16; positions are 1-based and count
// UTF-16 units.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace framework {

// Remove leading and/or trailing blanks (U+0020 only; tabs and line breaks stay).
std::u16string LTrim(std::u16string_view text);
std::u16string RTrim(std::u16string_view text);
std::u16string Trim(std::u16string_view text);

// Proper case: the first letter of every word capital and every other letter small (the
// alphabets of case_fold.h). Words are separated by blanks: space, tab, line feed, vertical tab,
// form feed, carriage return and the null character.
std::u16string ProperCase(std::u16string_view text);

// The pieces of `text` between occurrences of `delimiter`, in order. The empty text gives one
// empty piece; an empty delimiter gives the whole text as the one piece.
std::vector<std::u16string> Split(std::u16string_view text, std::u16string_view delimiter = u" ");

// Position of the first occurrence of `find` in `text` at or after position `start`, comparing
// units exactly; 0 when absent. An empty `find` gives `start` up to one past the end of the text
// (0 further on, and 0 in an empty text). A start below 1 raises Invalid procedure call (5).
int InStr(int start, std::u16string_view text, std::u16string_view find);
inline int InStr(std::u16string_view text, std::u16string_view find) {
  return InStr(1, text, find);
}

}  // namespace framework
