// IsNumeric: whether a whole text reads as a number. Accepted, with blanks (space, tab, line
// breaks) before and after: a sign, then digits with commas between digit groups and at most one
// decimal point, then an exponent (E or D, a sign, digits); or "&H" with hexadecimal digits or
// "&O" with octal digits. At least one digit is needed. Only the digits 0 to 9 count: other
// scripts' digits and full-width digits do not make a number.
#pragma once

#include <string_view>

namespace framework {

bool IsNumeric(std::u16string_view text);

}  // namespace framework
