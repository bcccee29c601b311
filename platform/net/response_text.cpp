/*
 * Turns the bytes of a reply into UTF-16 text. A byte order mark at the start decides the encoding
 * and is dropped; without one the charset in the content type decides, and UTF-8 serves when none
 * is named or its name is unknown. UTF-16 is assembled here, while other encodings go through the
 * code page functions.
 */
#include "platform/net/response_text.h"

#include <algorithm>
#include <cctype>

#include "platform/system/code_pages.h"
#include "platform/system/code_pages_internal.h"

namespace win::detail {

namespace {

std::u16string DecodeUtf16(std::string_view bytes, bool big_endian) {
  // An odd last byte is dropped: 5 bytes give 2 units.
  std::u16string text(bytes.size() / 2, u'\0');
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto a = static_cast<unsigned char>(bytes[2 * i]);
    const auto b = static_cast<unsigned char>(bytes[2 * i + 1]);
    text[i] = static_cast<char16_t>(big_endian ? (a << 8) | b : (b << 8) | a);
  }
  return text;
}

}  // namespace

std::optional<std::string> CharsetOf(std::string_view content_type) {
  // Lowering keeps the length, so positions found here also fit content_type, from which the value
  // is cut with its case intact.
  std::string lower(content_type);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  std::size_t at = lower.find("charset");
  while (at != std::string::npos) {
    std::size_t pos = at + 7;
    while (pos < lower.size() && lower[pos] == ' ')
      ++pos;
    if (pos < lower.size() && lower[pos] == '=') {
      ++pos;
      while (pos < lower.size() && lower[pos] == ' ')
        ++pos;
      std::size_t end;
      if (pos < lower.size() && lower[pos] == '"') {
        ++pos;
        end = content_type.find('"', pos);
      } else {
        // An unquoted value ends at a semicolon or blank: "charset=utf-8; a=b" yields "utf-8".
        end = content_type.find_first_of("; \t", pos);
      }
      if (end == std::string_view::npos)
        end = content_type.size();
      // An empty value ends the search, even if another charset follows.
      if (end > pos)
        return std::string(content_type.substr(pos, end - pos));
      return std::nullopt;
    }
    // The word stood without an equals sign, so look for a later one.
    at = lower.find("charset", at + 7);
  }
  return std::nullopt;
}

std::u16string DecodeResponseText(std::string_view body, std::optional<std::string> content_type) {
  if (body.starts_with("\xEF\xBB\xBF"))
    return MultiByteToWide(body.substr(3), CP_UTF8);
  if (body.starts_with("\xFF\xFE"))
    return DecodeUtf16(body.substr(2), false);
  if (body.starts_with("\xFE\xFF"))
    return DecodeUtf16(body.substr(2), true);
  UINT code_page = CP_UTF8;
  if (content_type) {
    if (auto charset = CharsetOf(*content_type)) {
      std::string name = *charset;
      std::transform(name.begin(), name.end(), name.begin(),
                     [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
      // Without a byte order mark, plain "utf-16" is read as little-endian.
      if (name == "utf-16" || name == "utf-16le")
        return DecodeUtf16(body, false);
      if (name == "utf-16be")
        return DecodeUtf16(body, true);
      code_page = CodePageFromCharsetName(name).value_or(CP_UTF8);
    }
  }
  std::u16string text;
  DecodeBytes(code_page, body, false, text);
  return text;
}

}  // namespace win::detail
