/*
 * Checks how a byte order mark is told from the first bytes of a file and how the mark for an
 * encoding is produced. DetectBOM looks at no more than four bytes packed into a number,
 * DetectFileBOM also weighs the content behind the mark, and GetBOM goes the opposite way. The
 * detecting calls return the length of the mark and store the encoding through a pointer, with
 * length 0 and kAnsi when there is none.
 */
#include "app/text_files/text_encoding.h"

#include <gtest/gtest.h>

#include <string>

namespace app {
namespace {

struct DetectCase {
  std::uint32_t first_bytes;  // file order is low byte first
  int byte_count;             // how many of the four bytes the file has
  int encoding;
  int length;
};

TEST(DetectBOMTest, FindsEachMarkAndPrefersTheLongerOne) {
  const DetectCase cases[] = {
      {0x0000FEFF, 4, kUtf32Le, 4},  // FF FE 00 00
      {0xFFFE0000, 4, kUtf32Be, 4},  // 00 00 FE FF
      {0x0061FEFF, 4, kUtf16Le, 2},  // FF FE 61 00
      {0x6100FFFE, 4, kUtf16Be, 2},  // FE FF 00 61
      {0x61BFBBEF, 4, kUtf8, 3},     // EF BB BF 61
      {0x00BFBBEF, 3, kUtf8, 3},     // only the mark
      {0x00006261, 2, kAnsi, 0},     // "ab"
      {0x0000BBEF, 2, kAnsi, 0},     // an incomplete UTF-8 mark
      {0x00000000, 0, kAnsi, 0},     // an empty file
  };
  for (const auto& c : cases) {
    // The start value is none of the expected codes, so a call that forgets to store its result
    // fails, also where no mark is found.
    int encoding = -7;
    EXPECT_EQ(DetectBOM(c.first_bytes, c.byte_count, &encoding), c.length)
        << std::hex << c.first_bytes;
    EXPECT_EQ(encoding, c.encoding) << std::hex << c.first_bytes;
  }
}

TEST(DetectBOMTest, AMarkNeedsAllItsBytes) {
  const DetectCase cases[] = {
      {0x0000FEFF, 2, kUtf16Le, 2},  // FF FE alone: an empty UTF-16 file, not UTF-32
      {0x0000FEFF, 3, kUtf16Le, 2},  // FF FE 00
      {0xFFFE0000, 3, kAnsi, 0},     // 00 00 FE
      {0x00BFBBEF, 2, kAnsi, 0},     // EF BB
      {0x0000FFFE, 1, kAnsi, 0},     // FE
  };
  for (const auto& c : cases) {
    int encoding = -7;
    EXPECT_EQ(DetectBOM(c.first_bytes, c.byte_count, &encoding), c.length)
        << std::hex << c.first_bytes << " in " << c.byte_count;
    EXPECT_EQ(encoding, c.encoding) << std::hex << c.first_bytes << " in " << c.byte_count;
  }
}

struct FileDetectCase {
  const char* what;
  std::string content;
  int encoding;
  int length;
};

TEST(DetectFileBOMTest, AUtf32MarkNeedsUtf32TextAfterIt) {
  using S = std::string;
  // Lengths are given because the contents hold NUL bytes. A UTF-32 mark counts only if whole,
  // valid four-byte characters follow: "a\0b\0" would be 0x00620061, above 0x10FFFF, and
  // 0x0000D800 is a surrogate. FF FE 00 00 then falls back to UTF-16 with a two-byte mark, while
  // 00 00 FE FF falls back to ANSI.
  const FileDetectCase cases[] = {
      {"UTF-32 little-endian text", S("\xFF\xFE\0\0a\0\0\0", 8), kUtf32Le, 4},
      {"UTF-32 big-endian text", S("\0\0\xFE\xFF\0\x01\xF6\x00", 8), kUtf32Be, 4},
      {"only the UTF-32 mark", S("\xFF\xFE\0\0", 4), kUtf32Le, 4},
      {"UTF-16 text starting with U+0000", S("\xFF\xFE\0\0a\0", 6), kUtf16Le, 2},
      {"UTF-16 units that are no UTF-32 character", S("\xFF\xFE\0\0a\0b\0", 8), kUtf16Le, 2},
      {"a surrogate is no UTF-32 character", S("\xFF\xFE\0\0\0\xD8\0\0", 8), kUtf16Le, 2},
      {"two NULs before FE FF", S("\0\0\xFE\xFFx", 5), kAnsi, 0},
      {"the UTF-16 mark alone", S("\xFF\xFE", 2), kUtf16Le, 2},
      {"UTF-8", S("\xEF\xBB\xBFz"), kUtf8, 3},
      {"empty", S(), kAnsi, 0},
  };
  for (const auto& c : cases) {
    int encoding = -7;
    EXPECT_EQ(DetectFileBOM(c.content, &encoding), c.length) << c.what;
    EXPECT_EQ(encoding, c.encoding) << c.what;
  }
}

TEST(GetBOMTest, GivesTheMarkThatDetectionRecognises) {
  for (int encoding = kUtf8; encoding <= kUtf32Be; ++encoding) {
    std::uint32_t bom = 0;
    // The length must travel with the value: 0xFEFF with length 2 is the UTF-16 mark, but with
    // length 4 it is the UTF-32 one.
    const int length = GetBOM(encoding, &bom);
    int detected = -7;
    EXPECT_EQ(DetectBOM(bom, length, &detected), length) << encoding;
    EXPECT_EQ(detected, encoding);
  }
}

TEST(GetBOMTest, NoMarkForAnsiAndUnknownCodes) {
  for (int encoding : {int{kAnsi}, int{kDetectEncoding}, 6, -2}) {
    // A leftover value shows that the output is cleared even when there is no mark.
    std::uint32_t bom = 0xDEAD;
    EXPECT_EQ(GetBOM(encoding, &bom), 0) << encoding;
    EXPECT_EQ(bom, 0u);
  }
}

}  // namespace
}  // namespace app
