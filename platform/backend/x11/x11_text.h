// UTF-8 on the X side, UTF-16 in the layer.
#pragma once

#include <string>
#include <string_view>

namespace win::detail {

std::string Utf8FromUtf16(std::u16string_view text);
// Invalid sequences become U+FFFD.
std::u16string Utf16FromUtf8(std::string_view text);
std::u16string Utf16FromLatin1(std::string_view text);

}  // namespace win::detail
