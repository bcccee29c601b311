/*
 * Converts the caption between its stored bytes and three readable forms. UnitAt and PutUnit fix
 * the byte order for the text and number views, while the hexadecimal view goes byte by byte and
 * can therefore carry an odd length. Reading is lenient about malformed digits and numbers, but
 * SetCodePoints can fail on a number out of range after it has resized its target.
 */
#include "controls/label/caption_views.h"

#include "framework/basic_numbers.h"
#include "framework/basic_text.h"
#include "framework/basic_val.h"
#include "framework/case_fold.h"

namespace label {

namespace {

constexpr char16_t kHexDigits[] = u"0123456789ABCDEF";

// The capital of a small letter: the neighbour that the framework's case folding maps onto it
// (ASCII, Latin, Greek and Cyrillic capitals lie at one of these distances).
char16_t UpperUnit(char16_t c) {
  static constexpr int kDistances[] = {-32, -1, 1, -80, -37, -38, -63, -64};
  // The first distance that fits wins: for "a", 97 - 32 = 65 folds back to 97. Units below 32 make
  // negative candidates, which the range test drops.
  for (int d : kDistances) {
    const int candidate = c + d;
    if (candidate > 0 && candidate < 0x10000 &&
        framework::FoldCase(static_cast<char16_t>(candidate)) == c)
      return static_cast<char16_t>(candidate);
  }
  return c;
}

// A hexadecimal digit, judged by the low byte of its upper-cased unit; anything else counts as 0.
std::uint8_t NibbleOf(char16_t c) {
  // The mask comes after the upper-casing, so U+0141 counts as "A" and gives 10.
  const auto low = static_cast<char16_t>(UpperUnit(c) & 0xFF);
  if (low >= u'0' && low <= u'9')
    return static_cast<std::uint8_t>(low - u'0');
  if (low >= u'A' && low <= u'F')
    return static_cast<std::uint8_t>(low - u'A' + 10);
  return 0;
}

void PutUnit(CaptionBytes& bytes, std::size_t index, std::uint16_t unit) {
  // Unit 0x20AC at index 1 puts 0xAC in byte 2 and 0x20 in byte 3; the vector must already be that
  // long.
  bytes[2 * index] = static_cast<std::uint8_t>(unit & 0xFF);
  bytes[2 * index + 1] = static_cast<std::uint8_t>(unit >> 8);
}

std::uint16_t UnitAt(const CaptionBytes& bytes, std::size_t index) {
  return static_cast<std::uint16_t>(bytes[2 * index] | (bytes[2 * index + 1] << 8));
}

}  // namespace

std::u16string CaptionText(const CaptionBytes& bytes) {
  std::u16string text(bytes.size() / 2, u'\0');
  for (std::size_t i = 0; i < text.size(); ++i)
    text[i] = static_cast<char16_t>(UnitAt(bytes, i));
  return text;
}

CaptionBytes CaptionFromText(std::u16string_view text) {
  CaptionBytes bytes(text.size() * 2);
  for (std::size_t i = 0; i < text.size(); ++i)
    PutUnit(bytes, i, static_cast<std::uint16_t>(text[i]));
  return bytes;
}

std::u16string CaptionHex(const CaptionBytes& bytes) {
  // A single byte shows as empty here, though CaptionFromHex can make one from two characters.
  if (bytes.size() < 2)
    return {};
  std::u16string hex;
  hex.reserve(bytes.size() * 2);
  for (std::uint8_t b : bytes) {
    hex += kHexDigits[b >> 4];
    hex += kHexDigits[b & 0x0F];
  }
  return hex;
}

CaptionBytes CaptionFromHex(std::u16string_view hex) {
  if (hex.size() < 2)
    return {};
  CaptionBytes bytes(hex.size() / 2);
  for (std::size_t i = 0; i < bytes.size(); ++i)
    bytes[i] = static_cast<std::uint8_t>(NibbleOf(hex[2 * i]) << 4 | NibbleOf(hex[2 * i + 1]));
  return bytes;
}

std::u16string CodePoints(const CaptionBytes& bytes) {
  if (bytes.empty() || bytes.size() % 2 != 0)
    return {};
  std::u16string list;
  for (std::size_t i = 0; i < bytes.size() / 2; ++i) {
    if (i > 0)
      list += u',';
    // Units, not characters: U+1F600 is listed as 55357,56832.
    for (char c : std::to_string(UnitAt(bytes, i)))
      list += static_cast<char16_t>(c);
  }
  return list;
}

void SetCodePoints(std::u16string_view list, CaptionBytes& bytes) {
  if (list.empty()) {
    bytes.clear();
    return;
  }
  const std::vector<std::u16string> parts = framework::Split(list, u",");
  bytes.assign(parts.size() * 2, 0);
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const std::int32_t value = framework::CLng(framework::Val(parts[i]));
    // Keeps the low 16 bits: 65601 becomes 65 and -1 becomes 65535.
    PutUnit(bytes, i, static_cast<std::uint16_t>(static_cast<std::uint32_t>(value) & 0xFFFF));
  }
}

}  // namespace label
