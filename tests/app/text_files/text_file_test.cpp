#include "app/text_files/text_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/system/system_testing.h"
#include "platform/testing/layer_test.h"
#include "tests/support/scoped_temp_dir.h"

namespace app {
namespace {

using Bytes = std::string;

std::u16string Widen(const std::string& ascii) {
  return {ascii.begin(), ascii.end()};
}

class TextFileTest : public win::testing::LayerTest {
 protected:
  void SetUp() override {
    LayerTest::SetUp();
    win::testing::SetAnsiCodePage(1252);
  }

  std::u16string PathOf(const std::string& name) const { return Widen(dir_.File(name)); }

  void Put(const std::string& name, const Bytes& bytes) const {
    std::ofstream(dir_.File(name), std::ios::binary) << bytes;
  }

  Bytes Get(const std::string& name) const {
    std::ifstream in(dir_.File(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  test_support::ScopedTempDir dir_;
};

struct EncodingCase {
  int encoding;
  Bytes file;  // "abc" in that encoding, as the file holds it
};

const EncodingCase kAbcFiles[] = {
    {kUtf16Be, Bytes("\xFE\xFF\0a\0b\0c", 8)},
    {kUtf16Le, Bytes("\xFF\xFE"
                     "a\0b\0c\0",
                     8)},
    {kUtf8,
     "\xEF\xBB\xBF"
     "abc"},
    {kAnsi, "abc"},
};

TEST_F(TextFileTest, WritesEachEncodingWithItsMarkAndReadsItBackByTheMark) {
  for (const auto& c : kAbcFiles) {
    int encoding = c.encoding;
    ASSERT_TRUE(WriteTextFile(PathOf("abc.txt"), u"abc", false, &encoding, kAnsi)) << c.encoding;
    EXPECT_EQ(Get("abc.txt"), c.file) << c.encoding;

    int detected = kDetectEncoding;
    EXPECT_EQ(ReadTextFile(PathOf("abc.txt"), &detected), u"abc") << c.encoding;
    EXPECT_EQ(detected, c.encoding);
  }
}

struct ReadCase {
  const char* what;
  Bytes file;
  int asked;
  std::u16string text;
  int encoding_after;
};

TEST_F(TextFileTest, ReadsMarksPayloadsAndRefusals) {
  const ReadCase cases[] = {
      {"empty file", "", kDetectEncoding, u"", kAnsi},
      {"only a UTF-8 mark", "\xEF\xBB\xBF", kDetectEncoding, u"", kUtf8},
      {"two bytes FF FE look like UTF-32", "\xFF\xFE", kDetectEncoding, u"", kUtf32Le},
      {"UTF-32 little-endian refused", Bytes("\xFF\xFE\0\0a\0\0\0", 8), kDetectEncoding, u"",
       kUtf32Le},
      {"UTF-32 big-endian refused", Bytes("\0\0\xFE\xFF\0\0\0a", 8), kDetectEncoding, u"",
       kUtf32Be},
      {"odd last byte ignored",
       Bytes("\xFF\xFE"
             "a\0b\0c",
             7),
       kDetectEncoding, u"ab", kUtf16Le},
      {"big-endian with an odd byte", Bytes("\xFE\xFF\0a\0", 5), kUtf16Be, u"a", kUtf16Be},
      {"UTF-8 mark read as ANSI content",
       "\xEF\xBB\xBF"
       "a",
       kAnsi,
       u"\u00EF\u00BB\u00BF"
       "a",
       kAnsi},
      {"UTF-16 without a mark when asked", "ab", kUtf16Le, u"\u6261", kUtf16Le},
      {"a UTF-16 mark is content when UTF-8 is asked", "\xFF\xFE", kUtf8, u"\uFFFD\uFFFD", kUtf8},
      {"unknown code", "abc", 6, u"", 6},
      {"code below detection", "abc", -2, u"", -2},
  };
  for (const auto& c : cases) {
    Put("in.txt", c.file);
    int encoding = c.asked;
    EXPECT_EQ(ReadTextFile(PathOf("in.txt"), &encoding), c.text) << c.what;
    EXPECT_EQ(encoding, c.encoding_after) << c.what;
  }
}

TEST_F(TextFileTest, ReadingWhatCannotBeOpenedGivesNothingAndKeepsTheCode) {
  int encoding = kDetectEncoding;
  EXPECT_EQ(ReadTextFile(PathOf("missing.txt"), &encoding), u"");
  EXPECT_EQ(encoding, kDetectEncoding);
  EXPECT_EQ(ReadTextFile(Widen(dir_.path().string()), &encoding), u"");
}

TEST_F(TextFileTest, FilesOfTwoGibibytesAreNotRead) {
  Put("huge.txt",
      "\xEF\xBB\xBF"
      "abc");
  std::filesystem::resize_file(dir_.path() / "huge.txt", 0x80000000ull);  // sparse
  int encoding = kDetectEncoding;
  EXPECT_EQ(ReadTextFile(PathOf("huge.txt"), &encoding), u"");
  EXPECT_EQ(encoding, kDetectEncoding);
}

class UnicodeRoundTripTest : public TextFileTest,
                             public ::testing::WithParamInterface<std::tuple<int, std::u16string>> {
};

TEST_P(UnicodeRoundTripTest, TextComesBackUnchanged) {
  const auto& [encoding, text] = GetParam();
  int written = encoding;
  ASSERT_TRUE(WriteTextFile(PathOf("round.txt"), text, false, &written, kAnsi));
  int read = kDetectEncoding;
  EXPECT_EQ(ReadTextFile(PathOf("round.txt"), &read), text);
  EXPECT_EQ(read, encoding);
}

INSTANTIATE_TEST_SUITE_P(
    ThaiChineseArabic, UnicodeRoundTripTest,
    ::testing::Combine(::testing::Values(kUtf8, kUtf16Le, kUtf16Be),
                       ::testing::Values(u"สวัสดีครับ ภาษาไทย\r\nบรรทัดที่สอง",
                                         u"中文翻译，繁體中文 𠀀𪚥",  // with surrogate pairs
                                         u"مرحبا بالعالم\r\nسطر ثان",
                                         std::u16string(u"nul\0inside", 10))));

struct AnsiCase {
  win::UINT code_page;
  std::u16string text;
  Bytes file;
};

TEST_F(TextFileTest, AnsiGoesThroughTheSystemCodePage) {
  const AnsiCase cases[] = {
      {1252, u"café €5 Ünïcode",
       "caf\xE9 \x80"
       "5 \xDCn\xEF"
       "code"},
      {936, u"中文abc",
       "\xD6\xD0\xCE\xC4"
       "abc"},
  };
  for (const auto& c : cases) {
    win::testing::SetAnsiCodePage(c.code_page);
    int encoding = kAnsi;
    ASSERT_TRUE(WriteTextFile(PathOf("ansi.txt"), c.text, false, &encoding, kAnsi));
    EXPECT_EQ(Get("ansi.txt"), c.file) << c.code_page;
    int read = kDetectEncoding;
    EXPECT_EQ(ReadTextFile(PathOf("ansi.txt"), &read), c.text) << c.code_page;
    EXPECT_EQ(read, kAnsi);
  }
}

TEST_F(TextFileTest, AnsiWritesQuestionMarksForCharactersOutsideTheCodePage) {
  int encoding = kAnsi;
  ASSERT_TRUE(WriteTextFile(PathOf("thai.txt"), u"aไทยb", false, &encoding, kAnsi));
  EXPECT_EQ(Get("thai.txt"), "a???b");
}

TEST_F(TextFileTest, PathsOutsideTheAnsiCodePageReachTheirFile) {
  const std::u16string path = PathOf("") + u"ไฟล์.txt";
  int encoding = kUtf16Be;
  ASSERT_TRUE(WriteTextFile(path, u"x", false, &encoding, kAnsi));
  EXPECT_TRUE(std::filesystem::exists(dir_.path() / u8"ไฟล์.txt"));
  int read = kDetectEncoding;
  EXPECT_EQ(ReadTextFile(path, &read), u"x");
}

TEST_F(TextFileTest, WritingWithoutAppendReplacesLongerContent) {
  Put("old.txt", std::string(100, 'z'));
  int encoding = kUtf8;
  ASSERT_TRUE(WriteTextFile(PathOf("old.txt"), u"ab", false, &encoding, kAnsi));
  EXPECT_EQ(Get("old.txt"),
            "\xEF\xBB\xBF"
            "ab");
}

TEST_F(TextFileTest, AppendingWithDetectionTakesTheDefaultThenTheFilesMark) {
  int encoding = kDetectEncoding;
  ASSERT_TRUE(WriteTextFile(PathOf("log.txt"), u"ab", true, &encoding, kUtf8));
  EXPECT_EQ(encoding, kUtf8);
  EXPECT_EQ(Get("log.txt"),
            "\xEF\xBB\xBF"
            "ab");

  encoding = kDetectEncoding;
  ASSERT_TRUE(WriteTextFile(PathOf("log.txt"), u"cé", true, &encoding, kUtf16Le));
  EXPECT_EQ(encoding, kUtf8);
  EXPECT_EQ(Get("log.txt"),
            "\xEF\xBB\xBF"
            "abc\xC3\xA9");
}

TEST_F(TextFileTest, AppendingWithDetectionFollowsABigEndianFile) {
  Put("be.txt", Bytes("\xFE\xFF\0a", 4));
  int encoding = kDetectEncoding;
  ASSERT_TRUE(WriteTextFile(PathOf("be.txt"), u"中", true, &encoding, kUtf8));
  EXPECT_EQ(encoding, kUtf16Be);
  EXPECT_EQ(Get("be.txt"), Bytes("\xFE\xFF\0a\x4E\x2D", 6));
}

TEST_F(TextFileTest, AppendingToAnEmptyFileWritesTheMark) {
  Put("empty.txt", "");
  int encoding = kUtf16Le;
  ASSERT_TRUE(WriteTextFile(PathOf("empty.txt"), u"a", true, &encoding, kAnsi));
  EXPECT_EQ(Get("empty.txt"), Bytes("\xFF\xFE"
                                    "a\0",
                                    4));
}

TEST_F(TextFileTest, AppendingWithAnExplicitCodeIgnoresTheFilesMark) {
  Put("mixed.txt",
      "\xEF\xBB\xBF"
      "a");
  int encoding = kUtf16Le;
  ASSERT_TRUE(WriteTextFile(PathOf("mixed.txt"), u"b", true, &encoding, kUtf8));
  EXPECT_EQ(Get("mixed.txt"), Bytes("\xEF\xBB\xBF"
                                    "ab\0",
                                    6));
}

struct RefusedWriteCase {
  const char* what;
  std::u16string text;
  bool append;
  int encoding;
  int default_encoding;
  bool result;
  Bytes file_after;  // the file held "old" before
};

TEST_F(TextFileTest, RefusedWrites) {
  const RefusedWriteCase cases[] = {
      {"UTF-32 is refused after the mark", u"abc", false, kUtf32Le, kAnsi, false,
       Bytes("\xFF\xFE\0\0", 4)},
      {"an empty text needs no conversion", u"", false, kUtf32Be, kAnsi, true,
       Bytes("\0\0\xFE\xFF", 4)},
      {"detection needs append", u"abc", false, kDetectEncoding, kUtf8, false, "old"},
      {"unknown code", u"abc", true, 6, kUtf8, false, "old"},
      {"appending UTF-32 after content", u"abc", true, kUtf32Le, kAnsi, false, "old"},
      {"an empty text with code 3", u"", false, kUtf16Be, kAnsi, true, "\xFE\xFF"},
  };
  for (const auto& c : cases) {
    Put("target.txt", "old");
    int encoding = c.encoding;
    EXPECT_EQ(WriteTextFile(PathOf("target.txt"), c.text, c.append, &encoding, c.default_encoding),
              c.result)
        << c.what;
    EXPECT_EQ(Get("target.txt"), c.file_after) << c.what;
  }
}

TEST_F(TextFileTest, DetectionOnAMissingFileWithoutADefaultIsRefused) {
  int encoding = kDetectEncoding;
  EXPECT_FALSE(WriteTextFile(PathOf("new.txt"), u"abc", true, &encoding, kDetectEncoding));
  EXPECT_EQ(encoding, kDetectEncoding);
  EXPECT_EQ(Get("new.txt"), "");
}

TEST_F(TextFileTest, WritingIntoAMissingFolderFails) {
  int encoding = kUtf8;
  EXPECT_FALSE(WriteTextFile(PathOf("no/such/folder.txt"), u"abc", false, &encoding, kAnsi));
}

TEST_F(TextFileTest, AWriteTheSystemDoesNotTakeIsAFailure) {
  if (!std::filesystem::exists("/dev/full"))
    GTEST_SKIP() << "no device that is always full";
  int encoding = kUtf16Be;
  EXPECT_FALSE(WriteTextFile(u"/dev/full", u"abc", false, &encoding, kAnsi));
}

}  // namespace
}  // namespace app
