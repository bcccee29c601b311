// Decoding a reply body to text: a byte-order mark wins; else the charset of the Content-Type
// header (UTF-8, GBK, Big5, Windows code pages...); else UTF-8.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace win::detail {

// The charset parameter of a Content-Type value ("text/html; charset=\"GBK\"" -> "GBK").
std::optional<std::string> CharsetOf(std::string_view content_type);

std::u16string DecodeResponseText(std::string_view body, std::optional<std::string> content_type);

}  // namespace win::detail
