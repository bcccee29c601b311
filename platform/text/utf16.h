// UTF-16 helpers for the text engine: code points with the UTF-16 offsets they came from.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace win::detail::text {

struct CodePoint {
  char32_t value;
  std::size_t offset;  // index of the first UTF-16 unit
  std::size_t units;   // 1, or 2 for a surrogate pair
};

// Decodes UTF-16; an unpaired surrogate becomes U+FFFD covering its one unit.
std::vector<CodePoint> DecodeUtf16(std::u16string_view text);

// Decodes the code point that starts at `offset`.
CodePoint CodePointAt(std::u16string_view text, std::size_t offset);

void AppendUtf16(std::u16string& out, char32_t cp);

// Decodes UTF-8 (as fontconfig gives names); a malformed byte becomes U+FFFD.
std::u16string Utf8ToUtf16(std::string_view text);

}  // namespace win::detail::text
