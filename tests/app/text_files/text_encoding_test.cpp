#include "app/text_files/text_encoding.h"

#include <gtest/gtest.h>

namespace app {
namespace {

struct DetectCase {
  std::uint32_t first_bytes;  // file order is low byte first
  int encoding;
  int length;
};

TEST(DetectBOMTest, FindsEachMarkAndPrefersTheLongerOne) {
  const DetectCase cases[] = {
      {0x0000FEFF, kUtf32Le, 4},  // FF FE 00 00
      {0xFFFE0000, kUtf32Be, 4},  // 00 00 FE FF
      {0x0061FEFF, kUtf16Le, 2},  // FF FE 61 00
      {0x6100FFFE, kUtf16Be, 2},  // FE FF 00 61
      {0x61BFBBEF, kUtf8, 3},     // EF BB BF 61
      {0x00BFBBEF, kUtf8, 3},     // only the mark
      {0x00006261, kAnsi, 0},     // "ab"
      {0x0000BBEF, kAnsi, 0},     // an incomplete UTF-8 mark
      {0x00000000, kAnsi, 0},     // an empty file
  };
  for (const auto& c : cases) {
    int encoding = -7;
    EXPECT_EQ(DetectBOM(c.first_bytes, &encoding), c.length) << std::hex << c.first_bytes;
    EXPECT_EQ(encoding, c.encoding) << std::hex << c.first_bytes;
  }
}

TEST(GetBOMTest, GivesTheMarkThatDetectionRecognisesBeforeContent) {
  for (int encoding = kUtf8; encoding <= kUtf32Be; ++encoding) {
    std::uint32_t bom = 0;
    const int length = GetBOM(encoding, &bom);
    // A letter after the shorter marks, as in a file with text: FF FE alone reads as UTF-32.
    const std::uint32_t first_bytes = length < 4 ? bom | (0x61u << (8 * length)) : bom;
    int detected = -7;
    EXPECT_EQ(DetectBOM(first_bytes, &detected), length) << encoding;
    EXPECT_EQ(detected, encoding);
  }
}

TEST(GetBOMTest, NoMarkForAnsiAndUnknownCodes) {
  for (int encoding : {int{kAnsi}, int{kDetectEncoding}, 6, -2}) {
    std::uint32_t bom = 0xDEAD;
    EXPECT_EQ(GetBOM(encoding, &bom), 0) << encoding;
    EXPECT_EQ(bom, 0u);
  }
}

}  // namespace
}  // namespace app
