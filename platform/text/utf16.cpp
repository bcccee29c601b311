/*
 * Converts between UTF-16, code points and UTF-8 without failing on malformed input: what cannot
 * be decoded becomes U+FFFD and decoding goes on. CodePointAt does the work for DecodeUtf16, and
 * AppendUtf16 writes the units for Utf8ToUtf16.
 */
#include "platform/text/utf16.h"

namespace win::detail::text {

namespace {
bool IsHighSurrogate(char16_t u) {
  return u >= 0xD800 && u <= 0xDBFF;
}
bool IsLowSurrogate(char16_t u) {
  return u >= 0xDC00 && u <= 0xDFFF;
}
}  // namespace

// offset must lie inside text. If it points at the second half of a pair, that half counts as
// unpaired.
CodePoint CodePointAt(std::u16string_view text, std::size_t offset) {
  char16_t u = text[offset];
  if (IsHighSurrogate(u) && offset + 1 < text.size() && IsLowSurrogate(text[offset + 1])) {
    // Each half carries ten bits. D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    char32_t cp =
        0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (text[offset + 1] - 0xDC00);
    return {cp, offset, 2};
  }
  if (IsHighSurrogate(u) || IsLowSurrogate(u))
    return {0xFFFD, offset, 1};
  return {u, offset, 1};
}

std::vector<CodePoint> DecodeUtf16(std::u16string_view text) {
  std::vector<CodePoint> out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    CodePoint cp = CodePointAt(text, i);
    out.push_back(cp);
    // units is 1 or 2, so the loop moves on and the offsets cover the text without gaps.
    i += cp.units;
  }
  return out;
}

void AppendUtf16(std::u16string& out, char32_t cp) {
  if (cp >= 0x10000) {
    // The reverse of the sum in CodePointAt: 0x1F600 leaves 0xF600, which splits into D83D and
    // DE00.
    cp -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
  } else {
    out.push_back(static_cast<char16_t>(cp));
  }
}

namespace {

// Number of continuation bytes after a lead byte; -1 for a byte that cannot start a character.
int ContinuationCount(unsigned char lead) {
  if (lead < 0x80)
    return 0;
  if ((lead >> 5) == 0x6)
    return 1;
  if ((lead >> 4) == 0xE)
    return 2;
  if ((lead >> 3) == 0x1E)
    return 3;
  return -1;
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view text) {
  std::u16string out;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const int extra = ContinuationCount(lead);
    // The last continuation byte has to lie inside the text, otherwise the loop below would read
    // past its end.
    bool ok = extra >= 0 && i + static_cast<std::size_t>(extra) < text.size();
    // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for one, two or three
    // continuation bytes. C3 A9 gives (3 << 6) | 0x29 = 0xE9.
    char32_t cp = extra <= 0 ? lead : lead & (0x3F >> extra);
    for (int k = 1; ok && k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      ok = (next & 0xC0) == 0x80;
      cp = (cp << 6) | (next & 0x3F);
    }
    if (!ok) {
      // Skipping a single byte gives the next one its own chance as a lead byte: C3 41 becomes
      // U+FFFD followed by 'A'.
      out.push_back(u'\uFFFD');
      ++i;
      continue;
    }
    AppendUtf16(out, cp);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

}  // namespace win::detail::text
