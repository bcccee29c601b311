// Key and value names: comparison without letter case and splitting of key paths.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace win::detail {

// The name in upper case (ASCII, Latin-1, Latin Extended-A, Greek and Cyrillic letters), so
// that two names that differ only in letter case fold to the same text.
std::u16string FoldName(std::u16string_view name);

// "Software\\Lingvaro\\Setup" -> {"Software", "Lingvaro", "Setup"}; empty parts are skipped.
std::vector<std::u16string> SplitKeyPath(std::u16string_view path);

}  // namespace win::detail
