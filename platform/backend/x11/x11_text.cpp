/*
 * Text passes between the layer's UTF-16 and the X side's UTF-8 one code point at a time: a
 * decoding loop yields it and an append helper encodes it. Malformed input does not stop a
 * conversion but becomes U+FFFD. Latin-1 skips the decoding, since its bytes equal their code
 * points.
 */
#include "platform/backend/x11/x11_text.h"

namespace win::detail {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Needs cp at most 0x10FFFF, or the high half leaves the surrogate range. U+1F600 leaves 0xF600
// after the subtraction and gives D83D DE00.
void AppendUtf16(std::u16string& out, char32_t cp) {
  if (cp >= 0x10000) {
    cp -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
  } else {
    out.push_back(static_cast<char16_t>(cp));
  }
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

}  // namespace

namespace {

std::string Utf8From(std::u16string_view text, bool lf_line_ends) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t cp = text[i];
    // Skips just the CR; the next turn writes the LF.
    if (lf_line_ends && cp == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
      continue;
    if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] < 0xE000) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      // Without this step the low half would be read again as a lone surrogate.
      ++i;
    } else if (cp >= 0xD800 && cp < 0xE000) {
      cp = kReplacement;  // a lone surrogate
    }
    AppendUtf8(out, cp);
  }
  return out;
}

}  // namespace

std::string Utf8FromUtf16(std::u16string_view text) {
  return Utf8From(text, false);
}

std::string Utf8WithLfFromUtf16(std::u16string_view text) {
  return Utf8From(text, true);
}

std::u16string Utf16FromUtf8(std::string_view text) {
  std::u16string out;
  // Enough for any input, as no UTF-8 sequence has fewer bytes than UTF-16 units.
  out.reserve(text.size());
  DecodeUtf8(text, [&out](char32_t cp) { AppendUtf16(out, cp); });
  return out;
}

std::u16string Utf16FromLatin1(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  // Without the unsigned step a signed char 0xE9 would widen to 0xFFE9.
  for (char c : text)
    out.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace win::detail
