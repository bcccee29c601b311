// Val: the number at the start of a text, read leniently. Blanks, tabs and line feeds anywhere
// are ignored; reading stops at the first character that cannot continue the number; a text
// without a number gives 0. The decimal sign is always the period, whatever the locale. "&H"
// and "&O" (or "&" alone) introduce hexadecimal and octal whole numbers, which read as 16-bit
// values when they fit 4 hexadecimal digits and as 32-bit values otherwise ("&HFFFF" is -1).
#pragma once

#include <string_view>

namespace framework {

// Raises Overflow (6) when the number is too large for a real.
double Val(std::u16string_view text);

}  // namespace framework
