#include "core/url_encode.h"

namespace core {

namespace {

constexpr char16_t kHexDigits[] = u"0123456789ABCDEF";

void AppendByte(unsigned byte, std::u16string& out) {
  out.push_back(u'%');
  out.push_back(kHexDigits[(byte >> 4) & 0xF]);
  out.push_back(kHexDigits[byte & 0xF]);
}

bool IsHighSurrogate(char16_t c) {
  return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLowSurrogate(char16_t c) {
  return c >= 0xDC00 && c <= 0xDFFF;
}

void AppendCodePoint(char32_t code, std::u16string& out) {
  if (code < 0x800) {
    AppendByte(0xC0 | (code >> 6), out);
  } else if (code < 0x10000) {
    AppendByte(0xE0 | (code >> 12), out);
    AppendByte(0x80 | ((code >> 6) & 0x3F), out);
  } else {
    AppendByte(0xF0 | (code >> 18), out);
    AppendByte(0x80 | ((code >> 12) & 0x3F), out);
    AppendByte(0x80 | ((code >> 6) & 0x3F), out);
  }
  AppendByte(0x80 | (code & 0x3F), out);
}

}  // namespace

std::u16string UrlEncodeUtf8(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c < 0x80) {
      out.push_back(c);
    } else if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
      const char32_t code = 0x10000 + ((char32_t{c} - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      AppendCodePoint(code, out);
      ++i;
    } else {
      AppendCodePoint(c, out);
    }
  }
  return out;
}

}  // namespace core
