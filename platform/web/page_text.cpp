/*
 * Turns the raw bytes of a page into UTF-8 in three steps: decode to UTF-16, replace the code
 * units that can't be passed on, and encode again. Decoding settles on a character set by trying a
 * byte-order mark, then a declared charset, then a check whether the bytes are well-formed UTF-8.
 * The charset search is also callable by itself and works on a lowered copy of the first bytes.
 * The functions share no state.
 */
#include "platform/web/page_text.h"

#include <algorithm>
#include <cctype>

#include "platform/system/code_pages.h"

namespace win::detail::web {

namespace {

constexpr std::size_t kPrescanBytes = 1024;
constexpr UINT kWindows1252 = 1252;

std::string Lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// Strict check that decides between UTF-8 and windows-1252: one malformed sequence anywhere
// rejects the whole text. Empty input and plain ASCII pass.
bool IsValidUtf8(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    std::size_t length = 0;
    char32_t min = 0;
    if (lead < 0x80) {
      ++i;
      continue;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2;
      min = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3;
      min = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4;
      min = 0x10000;
    } else {
      return false;
    }
    // Must come before the loop below, which reads up to `length` bytes from `i` without checking
    // the end.
    if (i + length > bytes.size())
      return false;
    // Keeps the payload bits of the lead byte: the mask is 0x1F, 0x0F or 0x07 for lengths 2, 3 and
    // 4. E2 82 AC gives 2, then 0x82, then 0x20AC.
    char32_t value = lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(bytes[i + k]);
      if ((next & 0xC0) != 0x80)
        return false;
      value = (value << 6) | (next & 0x3F);
    }
    // Refuses overlong forms (C0 80 gives 0, below the minimum 0x80), values past the Unicode
    // range and encoded surrogates.
    if (value < min || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
      return false;
    i += length;
  }
  return true;
}

std::u16string FromUtf16(std::string_view bytes, bool big_endian) {
  std::u16string out;
  out.reserve(bytes.size() / 2);
  // Takes whole pairs only, so an odd last byte is dropped.
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const auto first = static_cast<unsigned char>(bytes[i]);
    const auto second = static_cast<unsigned char>(bytes[i + 1]);
    out.push_back(
        static_cast<char16_t>(big_endian ? (first << 8) | second : (second << 8) | first));
  }
  return out;
}

// Lone surrogates and NUL characters become U+FFFD, so that the UTF-8 form is valid and can be
// handed on as a NUL-terminated text.
void Sanitize(std::u16string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c == 0) {
      text[i] = 0xFFFD;
    } else if (c >= 0xD800 && c <= 0xDBFF) {
      // A proper pair is kept, and the extra step skips its low half, which would otherwise be
      // replaced as a lone one.
      if (i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
        ++i;
      else
        text[i] = 0xFFFD;
    } else if (c >= 0xDC00 && c <= 0xDFFF) {
      text[i] = 0xFFFD;
    }
  }
}

std::u16string Decode(std::string_view bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF"))
    return MultiByteToWide(bytes.substr(3), CP_UTF8);
  if (bytes.starts_with("\xFF\xFE"))
    return FromUtf16(bytes.substr(2), false);
  if (bytes.starts_with("\xFE\xFF"))
    return FromUtf16(bytes.substr(2), true);
  const std::string declared = DeclaredCharset(bytes);
  if (!declared.empty()) {
    if (declared == "utf-16" || declared == "utf-16le")
      return MultiByteToWide(bytes, CP_UTF8);  // a page that got here has no BOM: ASCII-based
    // A name without a known code page falls through to the guess from the bytes.
    if (const auto code_page = CodePageFromCharsetName(declared))
      return MultiByteToWide(bytes, *code_page);
  }
  return MultiByteToWide(bytes, IsValidUtf8(bytes) ? CP_UTF8 : kWindows1252);
}

std::size_t SkipSpaces(std::string_view text, std::size_t at) {
  while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
    ++at;
  return at;
}

// The charset value that follows "charset" at `at` ("charset = 'gbk'", "charset=utf-8;").
std::string CharsetValueAt(std::string_view text, std::size_t at) {
  at = SkipSpaces(text, at);
  if (at >= text.size() || text[at] != '=')
    return {};
  at = SkipSpaces(text, at + 1);
  if (at < text.size() && (text[at] == '"' || text[at] == '\''))
    ++at;
  std::size_t end = at;
  while (end < text.size() &&
         (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '-' ||
          text[end] == '_' || text[end] == ':' || text[end] == '.'))
    ++end;
  return std::string(text.substr(at, end - at));
}

}  // namespace

std::string DeclaredCharset(std::string_view bytes) {
  const std::string head = Lower(bytes.substr(0, kPrescanBytes));
  std::size_t from = 0;
  while (true) {
    const std::size_t meta = head.find("<meta", from);
    if (meta == std::string::npos)
      return {};
    const std::size_t end = head.find('>', meta);
    const std::string_view tag = std::string_view(head).substr(
        meta, end == std::string::npos ? std::string::npos : end - meta);
    std::size_t at = tag.find("charset");
    while (at != std::string_view::npos) {
      // 7 is the length of "charset". An occurrence without a value, as in name="charset", gives
      // an empty text and the search goes on within the same tag.
      std::string value = CharsetValueAt(tag, at + 7);
      if (!value.empty())
        return value;
      at = tag.find("charset", at + 7);
    }
    if (end == std::string::npos)
      return {};
    from = end;
  }
}

std::string PageTextAsUtf8(std::string_view bytes) {
  std::u16string text = Decode(bytes);
  // Has to run before the encoding, while lone surrogates are still visible as single units.
  Sanitize(text);
  return WideToMultiByte(text, CP_UTF8);
}

}  // namespace win::detail::web
