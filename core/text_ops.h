// Text operations on UTF-16 texts with the semantics the translator's cutting rules rely on:
// searches are case-sensitive and count code units, a split of the empty text gives no pieces,
// and trimming removes spaces only (not tabs or line breaks).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core {

inline constexpr std::u16string_view kLineBreak = u"\r\n";

// Replaces every occurrence of `find` (non-empty), left to right, without rescanning replacements.
std::u16string ReplaceAll(std::u16string_view text, std::u16string_view find,
                          std::u16string_view replacement);

// Splits at every occurrence of `separator` (non-empty). The empty text gives no pieces; any
// other text gives one more piece than it holds separators (empty pieces included).
std::vector<std::u16string> SplitAll(std::u16string_view text, std::u16string_view separator);

// Removes leading and trailing U+0020 spaces.
std::u16string_view TrimSpaces(std::u16string_view text);

// The text after the first occurrence of `marker`, or the empty text when it does not occur.
std::u16string TextAfterMarker(std::u16string_view text, std::u16string_view marker);

// The text from just after the first `start` up to, not including, the first `end` after it;
// empty when either is missing.
std::u16string TextBetween(std::u16string_view text, std::u16string_view start,
                           std::u16string_view end);

// A whole number in decimal with an optional sign, surrounded by spaces at most; nullopt for
// anything else or a value outside the range of int.
std::optional<int> ParseWholeNumber(std::u16string_view text);

}  // namespace core
