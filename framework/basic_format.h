// Format of numbers with simple patterns: "#0.0", "#0.00", "#0%", and those with literal text
// around them ("#0.0 KB"). In the number part '0' is a digit always shown, '#' a digit shown
// only when significant, '.' the place of the locale's decimal separator; a '%' in the literal
// text multiplies the value by 100. Text in double quotes or after a backslash is literal.
// Rounding is to the nearest at the last shown decimal, halves away from zero, on the value's
// 15 significant decimal digits (so 0.15 shows as "0.2" with one decimal).
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace framework {

std::u16string Format(double value, std::u16string_view pattern);

// Where Format gets the decimal separator: by default the user's locale as the layer reports it
// (LOCALE_SDECIMAL); a source set here replaces it, an empty one restores the default, and so
// does the layer's reset.
void SetDecimalSeparatorSource(std::function<std::u16string()> source);
std::u16string DecimalSeparator();

}  // namespace framework
