// Comparison of keys without regard to letter case, as keyed collections, property bags,
// resources and settings compare their names. Folds ASCII, Latin-1, Latin Extended-A, Greek and
// Cyrillic capitals to small letters, one UTF-16 unit at a time; UpperCase goes the other way
// over the same letters.
#pragma once

#include <string>
#include <string_view>

namespace framework {

char16_t FoldCase(char16_t c);
std::u16string FoldCase(std::u16string_view text);
bool EqualsNoCase(std::u16string_view a, std::u16string_view b);

// The capital of a small letter of those alphabets (final sigma gives sigma); any other unit
// unchanged, as are small letters without a capital of one unit (German sharp s).
char16_t UpperCase(char16_t c);

}  // namespace framework
