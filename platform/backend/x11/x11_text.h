// UTF-8 on the X side, UTF-16 in the layer.
#pragma once

#include <string>
#include <string_view>

namespace win::detail {

std::string Utf8FromUtf16(std::u16string_view text);
// The same with every CR LF written as LF (a lone CR or LF stays).
std::string Utf8WithLfFromUtf16(std::u16string_view text);
// Invalid sequences become U+FFFD.
std::u16string Utf16FromUtf8(std::string_view text);
std::u16string Utf16FromLatin1(std::string_view text);

// Calls `take(code_point)` for each character of UTF-8 `text`, with U+FFFD for each byte of an
// invalid sequence (cut short, overlong, a surrogate or beyond U+10FFFF).
template <class Take>
void DecodeUtf8(std::string_view text, Take&& take) {
  static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const int length = lead < 0x80           ? 1
                       : (lead >> 5) == 0x6  ? 2
                       : (lead >> 4) == 0xE  ? 3
                       : (lead >> 3) == 0x1E ? 4
                                             : 0;
    char32_t cp = length == 1   ? lead
                  : length == 2 ? lead & 0x1F
                  : length == 3 ? lead & 0x0F
                                : lead & 0x07;
    bool valid = length > 0 && i + length <= text.size();
    for (int k = 1; valid && k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      valid = (next & 0xC0) == 0x80;
      cp = (cp << 6) | (next & 0x3F);
    }
    if (!valid || cp < kSmallest[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp < 0xE000)) {
      take(char32_t{0xFFFD});
      ++i;
      continue;
    }
    take(cp);
    i += static_cast<std::size_t>(length);
  }
}

}  // namespace win::detail
