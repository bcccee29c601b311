#include "app/text_files/text_encoding.h"

#include <algorithm>

namespace app {

namespace {

// The marks as the little-endian numbers their file bytes make.
constexpr std::uint32_t kUtf32LeMark = 0x0000FEFF;  // FF FE 00 00
constexpr std::uint32_t kUtf32BeMark = 0xFFFE0000;  // 00 00 FE FF
constexpr std::uint32_t kUtf16LeMark = 0xFEFF;      // FF FE
constexpr std::uint32_t kUtf16BeMark = 0xFFFE;      // FE FF
constexpr std::uint32_t kUtf8Mark = 0xBFBBEF;       // EF BB BF

std::uint32_t LittleEndianNumber(std::string_view bytes) {
  std::uint32_t number = 0;
  for (std::size_t i = 0; i < bytes.size() && i < 4; ++i)
    number |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << (8 * i);
  return number;
}

// Whole four-byte units, each a Unicode scalar value (at most U+10FFFF, no surrogate).
bool IsUtf32Text(std::string_view bytes, bool big_endian) {
  if (bytes.size() % 4 != 0)
    return false;
  for (std::size_t at = 0; at < bytes.size(); at += 4) {
    std::uint32_t unit = LittleEndianNumber(bytes.substr(at, 4));
    if (big_endian)
      unit = (unit >> 24) | ((unit >> 8) & 0xFF00) | ((unit << 8) & 0xFF0000) | (unit << 24);
    if (unit > 0x10FFFF || (unit >= 0xD800 && unit <= 0xDFFF))
      return false;
  }
  return true;
}

}  // namespace

int DetectBOM(std::uint32_t first_bytes, int byte_count, int* encoding) {
  // The UTF-32 little-endian mark starts with the UTF-16 one, so the longer marks go first.
  struct Mark {
    std::uint32_t value;
    std::uint32_t mask;
    int encoding;
    int length;
  };
  static constexpr Mark kMarks[] = {
      {kUtf32LeMark, 0xFFFFFFFF, kUtf32Le, 4}, {kUtf32BeMark, 0xFFFFFFFF, kUtf32Be, 4},
      {kUtf16LeMark, 0x0000FFFF, kUtf16Le, 2}, {kUtf16BeMark, 0x0000FFFF, kUtf16Be, 2},
      {kUtf8Mark, 0x00FFFFFF, kUtf8, 3},
  };
  for (const Mark& mark : kMarks) {
    if (mark.length <= byte_count && (first_bytes & mark.mask) == mark.value) {
      *encoding = mark.encoding;
      return mark.length;
    }
  }
  *encoding = kAnsi;
  return 0;
}

int DetectFileBOM(std::string_view content, int* encoding) {
  const std::uint32_t first_bytes = LittleEndianNumber(content);
  const int length =
      DetectBOM(first_bytes, static_cast<int>(std::min<std::size_t>(content.size(), 4)), encoding);
  const bool utf32 = *encoding == kUtf32Le || *encoding == kUtf32Be;
  if (utf32 && !IsUtf32Text(content.substr(4), *encoding == kUtf32Be))
    return DetectBOM(first_bytes, 3, encoding);  // only the shorter marks
  return length;
}

int GetBOM(int encoding, std::uint32_t* bom) {
  switch (encoding) {
    case kUtf8:
      *bom = kUtf8Mark;
      return 3;
    case kUtf16Le:
      *bom = kUtf16LeMark;
      return 2;
    case kUtf16Be:
      *bom = kUtf16BeMark;
      return 2;
    case kUtf32Le:
      *bom = kUtf32LeMark;
      return 4;
    case kUtf32Be:
      *bom = kUtf32BeMark;
      return 4;
    default:
      *bom = 0;
      return 0;
  }
}

}  // namespace app
