// Conversions between the framework's UTF-16 texts and UTF-8 (messages, tests, tool output).
// Invalid sequences and lone surrogates become U+FFFD.
#pragma once

#include <string>
#include <string_view>

namespace framework {

std::string ToUtf8(std::u16string_view text);
std::u16string FromUtf8(std::string_view text);

}  // namespace framework
