/*
 * Walks a UTF-16 text and writes its UTF-8 bytes as percent escapes. Both encoders share the
 * surrogate pairing and the byte writer; they differ in which ASCII characters they leave alone
 * and in how they treat a lone surrogate.
 */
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

// Expects a code of 0x80 or more, as the callers handle ASCII themselves. The branches write the
// leading bytes and the last line the final one: U+20AC gives E2, 82, then AC.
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

// The code point at `i` (a pair counts as one; `i` moves past it); a lone surrogate is given as
// it stands.
char32_t CodePointAt(std::u16string_view text, std::size_t& i) {
  const char16_t c = text[i];
  if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
    // Stops on the pair's second half; the caller's loop increment then steps past it.
    ++i;
    // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
    return 0x10000 + ((char32_t{c} - 0xD800) << 10) + (text[i] - 0xDC00);
  }
  return c;
}

bool StaysInForm(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
         c == u'*' || c == u'-' || c == u'.' || c == u'_';
}

}  // namespace

std::u16string UrlEncodeUtf8(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c < 0x80)
      out.push_back(c);
    else
      AppendCodePoint(CodePointAt(text, i), out);
  }
  return out;
}

std::u16string FormEncodeUtf8(std::u16string_view text) {
  std::u16string out;
  // Room for an escape per ASCII character; other characters can need more, and the string then
  // grows.
  out.reserve(text.size() * 3);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (StaysInForm(c)) {
      out.push_back(c);
    } else if (c == u' ') {
      out.push_back(u'+');
    } else if (c < 0x80) {
      AppendByte(c, out);
    } else {
      const char32_t code = CodePointAt(text, i);
      // A joined pair is at least 0x10000, so a code in this range can only be a lone surrogate.
      AppendCodePoint(code >= 0xD800 && code <= 0xDFFF ? 0xFFFD : code, out);
    }
  }
  return out;
}

}  // namespace core
