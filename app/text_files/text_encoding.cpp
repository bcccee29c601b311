#include "app/text_files/text_encoding.h"

namespace app {

namespace {

// The marks as the little-endian numbers their file bytes make.
constexpr std::uint32_t kUtf32LeMark = 0x0000FEFF;  // FF FE 00 00
constexpr std::uint32_t kUtf32BeMark = 0xFFFE0000;  // 00 00 FE FF
constexpr std::uint32_t kUtf16LeMark = 0xFEFF;      // FF FE
constexpr std::uint32_t kUtf16BeMark = 0xFFFE;      // FE FF
constexpr std::uint32_t kUtf8Mark = 0xBFBBEF;       // EF BB BF

}  // namespace

int DetectBOM(std::uint32_t first_bytes, int* encoding) {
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
    if ((first_bytes & mark.mask) == mark.value) {
      *encoding = mark.encoding;
      return mark.length;
    }
  }
  *encoding = kAnsi;
  return 0;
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
