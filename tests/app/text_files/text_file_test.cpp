/*
 * Runs ReadTextFile and WriteTextFile on real files in a temporary folder and compares the
 * returned text with the exact bytes on disk. The encoding argument works both ways: the caller
 * passes a code or asks for detection, and afterwards the variable holds the code that was settled
 * on, often even when the call is refused. The later tests make single file operations fail, or
 * watch them, to show that a save leaves either the old content or the new one. They also cover
 * links, permissions and devices, which a save that puts a new file in place of the old one could
 * lose.
 */
#include "app/text_files/text_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "platform/system/last_error.h"
#include "platform/system/system_testing.h"
#include "platform/testing/layer_test.h"
#include "tests/support/scoped_temp_dir.h"

namespace app {
namespace {

using Bytes = std::string;

// A length to read that takes any file of these tests whole.
constexpr std::size_t kLongerThanAnyFile = std::size_t{1} << 20;

// Each byte becomes one code unit, so this is right for ASCII only. Names in other scripts have to
// be appended as UTF-16 text.
std::u16string Widen(const std::string& ascii) {
  return {ascii.begin(), ascii.end()};
}

class TextFileTest : public win::testing::LayerTest {
 protected:
  void SetUp() override {
    LayerTest::SetUp();
    // Set for every test, so that ANSI results do not depend on the machine and a code page chosen
    // by one test does not carry over to the next.
    win::testing::SetAnsiCodePage(1252);
  }

  std::u16string PathOf(const std::string& name) const { return Widen(dir_.File(name)); }

  // Replaces any earlier content. The stream is a temporary that closes at the end of the
  // statement, so the bytes are on file before the code under test opens it. Binary mode keeps
  // line ends as given.
  void Put(const std::string& name, const Bytes& bytes) const {
    std::ofstream(dir_.File(name), std::ios::binary) << bytes;
  }

  // A file that cannot be opened also gives an empty string. A test that must tell a missing file
  // from an empty one has to ask std::filesystem::exists.
  Bytes Get(const std::string& name) const {
    std::ifstream in(dir_.File(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  // The framework builds a new fixture object for each test, so each test starts with a folder of
  // its own.
  test_support::ScopedTempDir dir_;
};

struct EncodingCase {
  int encoding;
  Bytes file;  // "abc" in that encoding, as the file holds it
};

// Contents with NUL bytes need an explicit length. The literals are split after a mark because a,
// b and c are hex digits: written in one piece, "\xBFabc" would be read as a single oversized
// escape.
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
    // The call writes through the pointer, so it gets a copy and the table stays constant.
    int encoding = c.encoding;
    ASSERT_TRUE(WriteTextFile(PathOf("abc.txt"), u"abc", false, &encoding, kAnsi)) << c.encoding;
    EXPECT_EQ(Get("abc.txt"), c.file) << c.encoding;

    int detected = kDetectEncoding;
    EXPECT_EQ(ReadTextFile(PathOf("abc.txt"), &detected, kLongerThanAnyFile), u"abc") << c.encoding;
    EXPECT_EQ(detected, c.encoding);
  }
}

// `asked` is the code passed in, and `encoding_after` is what the same variable must hold after
// the call.
struct ReadCase {
  const char* what;
  Bytes file;
  int asked;
  std::u16string text;
  int encoding_after;
};

TEST_F(TextFileTest, ReadsMarksPayloadsAndRefusals) {
  // An empty text alone does not mean an empty file: for refused UTF-32 the code tells the two
  // apart. With an explicit code only that encoding's own mark is skipped, so FE FF is dropped for
  // kUtf16Be, but EF BB BF read as ANSI gives three characters. "ab" as UTF-16 little-endian is
  // the bytes 61 62, hence U+6261. Under UTF-8 the stray bytes FF and FE each become U+FFFD.
  const ReadCase cases[] = {
      {"empty file", "", kDetectEncoding, u"", kAnsi},
      {"only a UTF-8 mark", "\xEF\xBB\xBF", kDetectEncoding, u"", kUtf8},
      {"two bytes FF FE are an empty UTF-16 file", "\xFF\xFE", kDetectEncoding, u"", kUtf16Le},
      {"UTF-16 text starting with U+0000", Bytes("\xFF\xFE\0\0a\0", 6), kDetectEncoding,
       std::u16string(u"\0a", 2), kUtf16Le},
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
    EXPECT_EQ(ReadTextFile(PathOf("in.txt"), &encoding, kLongerThanAnyFile), c.text) << c.what;
    EXPECT_EQ(encoding, c.encoding_after) << c.what;
  }
}

TEST_F(TextFileTest, ReadingWhatCannotBeOpenedGivesNothingAndKeepsTheCode) {
  int encoding = kDetectEncoding;
  EXPECT_EQ(ReadTextFile(PathOf("missing.txt"), &encoding, kLongerThanAnyFile), u"");
  EXPECT_EQ(encoding, kDetectEncoding);
  // The path of a folder exists but cannot be read as a file, and it too gives an empty text.
  EXPECT_EQ(ReadTextFile(Widen(dir_.path().string()), &encoding, kLongerThanAnyFile), u"");
}

// A file of 2 GiB or more is not read at all; one just under is read, but only at its start.
TEST_F(TextFileTest, FilesOfTwoGibibytesAreNotReadAndShorterOnesOnlyAtTheirStart) {
  // 0x80000000 is exactly 2 GiB and 0x7FFFFFFF is one byte less. The refused file leaves the code
  // at kDetectEncoding, whereas an empty file would have set it to kAnsi.
  const struct {
    std::uintmax_t size;  // sparse after its first bytes
    std::u16string text;
    int encoding_after;
  } cases[] = {
      {0x80000000ull, u"", kDetectEncoding},
      {0x7FFFFFFFull, std::u16string(u"abc\0\0", 5), kUtf8},
  };
  for (const auto& c : cases) {
    Put("huge.txt",
        "\xEF\xBB\xBF"
        "abc");
    // Growing a file fills it with zero bytes. Reading 5 units therefore gives "abc" and two
    // U+0000, the mark not being counted.
    std::filesystem::resize_file(dir_.path() / "huge.txt", c.size);
    int encoding = kDetectEncoding;
    EXPECT_EQ(ReadTextFile(PathOf("huge.txt"), &encoding, 5), c.text) << c.size;
    EXPECT_EQ(encoding, c.encoding_after) << c.size;
  }
}

struct StartCase {
  const char* what;
  int encoding;
  win::UINT code_page;       // for kAnsi
  std::u16string_view unit;  // one character, repeated to make the file
};

// The first code units of a long file come back, whatever the encoding and however many bytes a
// character takes, also when the bytes read end inside a character; a surrogate pair is never
// cut in two.
TEST_F(TextFileTest, ALongFileGivesItsFirstCodeUnitsInEveryEncoding) {
  // For a surrogate pair the unit size is 2, so 1001 / 2 * 2 = 1000 units are expected, one less
  // than asked for. For single units all 1001 come back.
  constexpr std::size_t kLength = 1001;  // odd, so that the cut meets a surrogate pair
  const StartCase cases[] = {
      {"ANSI, a byte a character", kAnsi, 1252, u"a"},
      {"ANSI, two bytes", kAnsi, 936, u"\u4E2D"},
      {"ANSI, four bytes", kAnsi, 54936, u"\u0E01"},
      {"UTF-8, two bytes", kUtf8, 1252, u"\u00E9"},
      {"UTF-8, three bytes", kUtf8, 1252, u"\u4E2D"},
      {"UTF-8, a surrogate pair", kUtf8, 1252, u"\U0001F600"},
      {"UTF-16 little-endian, a surrogate pair", kUtf16Le, 1252, u"\U0001F600"},
      {"UTF-16 big-endian", kUtf16Be, 1252, u"\u0E01"},
  };
  for (const auto& c : cases) {
    win::testing::SetAnsiCodePage(c.code_page);
    std::u16string text;
    for (int i = 0; i < 5000; ++i)
      text += c.unit;
    int written = c.encoding;
    ASSERT_TRUE(WriteTextFile(PathOf("long.txt"), text, false, &written, kAnsi)) << c.what;
    // Guards the test itself: the file must be longer than 4 bytes for each unit asked for plus a
    // 4-byte mark, here 4008 bytes. Otherwise a reader that simply took the whole file could not
    // be told from one that reads the start. The shortest case has 5000 bytes.
    ASSERT_GT(std::filesystem::file_size(dir_.path() / "long.txt"), 4 * kLength + 4) << c.what;

    int encoding = kDetectEncoding;
    const std::size_t whole_units = kLength / c.unit.size() * c.unit.size();
    EXPECT_EQ(ReadTextFile(PathOf("long.txt"), &encoding, kLength), text.substr(0, whole_units))
        << c.what;
    EXPECT_EQ(encoding, c.encoding) << c.what;
  }
}

// Whether UTF-32 text follows a UTF-32 mark is told from the bytes read: a file that is UTF-32 as
// far as its start is read counts as UTF-32, although the whole of it is UTF-16 text.
TEST_F(TextFileTest, AUtf32MarkIsJudgedOnTheStartThatIsRead) {
  // The file has 4 + 100 * 4 + 4 = 408 bytes. Read whole, the last four bytes rule out UTF-32, so
  // only FF FE is the mark and 406 / 2 = 203 units remain. Read for 10 units, the bad end is not
  // seen and the file is refused as UTF-32.
  Bytes file("\xFF\xFE\0\0", 4);
  for (int i = 0; i < 100; ++i)
    file += Bytes("a\0\0\0", 4);
  file += "\xFF\xFF\xFF\xFF";  // no Unicode character in UTF-32
  Put("mixed.txt", file);
  int encoding = kDetectEncoding;
  EXPECT_EQ(ReadTextFile(PathOf("mixed.txt"), &encoding, 10), u"");
  EXPECT_EQ(encoding, kUtf32Le);
  encoding = kDetectEncoding;
  EXPECT_EQ(ReadTextFile(PathOf("mixed.txt"), &encoding, kLongerThanAnyFile).size(), 203u);
  EXPECT_EQ(encoding, kUtf16Le);
}

class UnicodeRoundTripTest : public TextFileTest,
                             public ::testing::WithParamInterface<std::tuple<int, std::u16string>> {
};

TEST_P(UnicodeRoundTripTest, TextComesBackUnchanged) {
  const auto& [encoding, text] = GetParam();
  // The bound `encoding` is const, and the call needs a variable it can write to.
  int written = encoding;
  ASSERT_TRUE(WriteTextFile(PathOf("round.txt"), text, false, &written, kAnsi));
  int read = kDetectEncoding;
  EXPECT_EQ(ReadTextFile(PathOf("round.txt"), &read, kLongerThanAnyFile), text);
  EXPECT_EQ(read, encoding);
}

// Combine runs each of the three encodings with each of the six texts. The texts starting with NUL
// matter most in UTF-16 little-endian, where the file begins FF FE 00 00 like UTF-32. In "\0a\0b"
// the next four bytes even form a valid UTF-32 "a", and only the two bytes left over at the end
// show that it is UTF-16.
INSTANTIATE_TEST_SUITE_P(
    ThaiChineseArabic, UnicodeRoundTripTest,
    ::testing::Combine(::testing::Values(kUtf8, kUtf16Le, kUtf16Be),
                       ::testing::Values(u"สวัสดีครับ ภาษาไทย\r\nบรรทัดที่สอง",
                                         u"中文翻译，繁體中文 𠀀𪚥",  // with surrogate pairs
                                         u"مرحبا بالعالم\r\nسطر ثان",
                                         std::u16string(u"nul\0inside", 10),
                                         std::u16string(u"\0starts with NUL", 16),
                                         std::u16string(u"\0a\0b", 4))));

struct AnsiCase {
  win::UINT code_page;
  std::u16string text;
  Bytes file;
};

// The same code kAnsi gives different bytes under different code pages: the euro sign is the
// single byte 80 in 1252, while each Chinese character takes two bytes in 936. No mark is written,
// so detection on reading settles on kAnsi and uses the page still set.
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
    EXPECT_EQ(ReadTextFile(PathOf("ansi.txt"), &read, kLongerThanAnyFile), c.text) << c.code_page;
    EXPECT_EQ(read, kAnsi);
  }
}

TEST_F(TextFileTest, AnsiWritesQuestionMarksForCharactersOutsideTheCodePage) {
  int encoding = kAnsi;
  ASSERT_TRUE(WriteTextFile(PathOf("thai.txt"), u"aไทยb", false, &encoding, kAnsi));
  // The three Thai characters become one question mark each. The write still reports success, so
  // the loss does not show in the return value.
  EXPECT_EQ(Get("thai.txt"), "a???b");
}

TEST_F(TextFileTest, PathsOutsideTheAnsiCodePageReachTheirFile) {
  // The file name is appended as UTF-16 because Widen takes ASCII only. The check below looks the
  // file up by its UTF-8 name, independently of the code under test.
  const std::u16string path = PathOf("") + u"ไฟล์.txt";
  int encoding = kUtf16Be;
  ASSERT_TRUE(WriteTextFile(path, u"x", false, &encoding, kAnsi));
  EXPECT_TRUE(std::filesystem::exists(dir_.path() / u8"ไฟล์.txt"));
  int read = kDetectEncoding;
  EXPECT_EQ(ReadTextFile(path, &read, kLongerThanAnyFile), u"x");
}

// The new content is 5 bytes against 100 old ones, so any old tail left behind would show up as a
// run of "z".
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
  // The file does not exist yet, so there is nothing to detect: the default is taken, stored in
  // `encoding`, and the mark is written first.
  ASSERT_TRUE(WriteTextFile(PathOf("log.txt"), u"ab", true, &encoding, kUtf8));
  EXPECT_EQ(encoding, kUtf8);
  EXPECT_EQ(Get("log.txt"),
            "\xEF\xBB\xBF"
            "ab");

  // The first call replaced the code, so detection must be asked for again. This time the file's
  // UTF-8 mark wins over the UTF-16 default, and no second mark is added between the two texts.
  encoding = kDetectEncoding;
  ASSERT_TRUE(WriteTextFile(PathOf("log.txt"), u"cé", true, &encoding, kUtf16Le));
  EXPECT_EQ(encoding, kUtf8);
  EXPECT_EQ(Get("log.txt"),
            "\xEF\xBB\xBF"
            "abc\xC3\xA9");
}

// The appended character U+4E2D must land as 4E 2D, high byte first, following the file and not
// the UTF-8 default.
TEST_F(TextFileTest, AppendingWithDetectionFollowsABigEndianFile) {
  Put("be.txt", Bytes("\xFE\xFF\0a", 4));
  int encoding = kDetectEncoding;
  ASSERT_TRUE(WriteTextFile(PathOf("be.txt"), u"中", true, &encoding, kUtf8));
  EXPECT_EQ(encoding, kUtf16Be);
  EXPECT_EQ(Get("be.txt"), Bytes("\xFE\xFF\0a\x4E\x2D", 6));
}

// Whether an append writes a mark depends on the file having no bytes, not on the file being new.
TEST_F(TextFileTest, AppendingToAnEmptyFileWritesTheMark) {
  Put("empty.txt", "");
  int encoding = kUtf16Le;
  ASSERT_TRUE(WriteTextFile(PathOf("empty.txt"), u"a", true, &encoding, kAnsi));
  EXPECT_EQ(Get("empty.txt"), Bytes("\xFF\xFE"
                                    "a\0",
                                    4));
}

// The outcome is a file in two encodings: "b" goes in as 62 00 behind UTF-8 text, and no UTF-16
// mark is added in the middle. Callers who want the file's own encoding must pass kDetectEncoding.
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
  int encoding_after;
};

TEST_F(TextFileTest, RefusedWritesLeaveTheFileAsItWas) {
  // In each row the code passed in comes back unchanged. The detection row also shows that the
  // default is not used as a fallback when `append` is false.
  const RefusedWriteCase cases[] = {
      {"UTF-32 little-endian", u"abc", false, kUtf32Le, kAnsi, kUtf32Le},
      {"UTF-32 with an empty text", u"", false, kUtf32Be, kAnsi, kUtf32Be},
      {"detection needs append", u"abc", false, kDetectEncoding, kUtf8, kDetectEncoding},
      {"unknown code", u"abc", true, 6, kUtf8, 6},
      {"appending UTF-32 after content", u"abc", true, kUtf32Le, kAnsi, kUtf32Le},
  };
  for (const auto& c : cases) {
    Put("target.txt", "old");
    int encoding = c.encoding;
    EXPECT_FALSE(
        WriteTextFile(PathOf("target.txt"), c.text, c.append, &encoding, c.default_encoding))
        << c.what;
    EXPECT_EQ(encoding, c.encoding_after) << c.what;
    EXPECT_EQ(Get("target.txt"), "old") << c.what;
  }
}

TEST_F(TextFileTest, DetectionThatFindsUtf32OrNoUsableDefaultWritesNothing) {
  const Bytes utf32("\xFF\xFE\0\0a\0\0\0", 8);
  Put("utf32.txt", utf32);
  // Detection stores what it found even though the write is then refused, so the caller can see
  // the reason.
  int encoding = kDetectEncoding;
  EXPECT_FALSE(WriteTextFile(PathOf("utf32.txt"), u"b", true, &encoding, kUtf8));
  EXPECT_EQ(encoding, kUtf32Le);
  EXPECT_EQ(Get("utf32.txt"), utf32);

  // With no file to detect from, the default becomes the code and is then checked like one passed
  // in directly. The refusal has to come before the file is created, or an empty new.txt would be
  // left behind.
  for (int default_encoding : {int{kDetectEncoding}, int{kUtf32Be}, 9}) {
    encoding = kDetectEncoding;
    EXPECT_FALSE(WriteTextFile(PathOf("new.txt"), u"abc", true, &encoding, default_encoding));
    EXPECT_EQ(encoding, default_encoding);
    EXPECT_FALSE(std::filesystem::exists(dir_.path() / "new.txt")) << default_encoding;
  }
}

// An empty text does not skip the write: the old content is replaced, leaving the two mark bytes.
// Code 3 is kUtf16Be.
TEST_F(TextFileTest, AnEmptyTextWithCode3HoldsOnlyTheMark) {
  Put("target.txt", "old");
  int encoding = kUtf16Be;
  EXPECT_TRUE(WriteTextFile(PathOf("target.txt"), u"", false, &encoding, kAnsi));
  EXPECT_EQ(Get("target.txt"), "\xFE\xFF");
}

// A file holding only its mark must be recognised by a later append. For kUtf16Le that means two
// bytes FF FE count as UTF-16, and in no case may the kAnsi default win.
TEST_F(TextFileTest, AppendingToAFileJustSavedEmptyFollowsItsMark) {
  for (int saved : {int{kUtf16Le}, int{kUtf16Be}, int{kUtf8}}) {
    int encoding = saved;
    ASSERT_TRUE(WriteTextFile(PathOf("empty.txt"), u"", false, &encoding, kAnsi));
    encoding = kDetectEncoding;
    ASSERT_TRUE(WriteTextFile(PathOf("empty.txt"), u"ab", true, &encoding, kAnsi)) << saved;
    EXPECT_EQ(encoding, saved);
    int read = kDetectEncoding;
    EXPECT_EQ(ReadTextFile(PathOf("empty.txt"), &read, kLongerThanAnyFile), u"ab") << saved;
    EXPECT_EQ(read, saved);
  }
}

// Although nothing is appended, detection still runs and reports the file's code.
TEST_F(TextFileTest, AppendingAnEmptyTextChangesNothing) {
  Put("log.txt",
      "\xEF\xBB\xBF"
      "a");
  int encoding = kDetectEncoding;
  EXPECT_TRUE(WriteTextFile(PathOf("log.txt"), u"", true, &encoding, kAnsi));
  EXPECT_EQ(encoding, kUtf8);
  EXPECT_EQ(Get("log.txt"),
            "\xEF\xBB\xBF"
            "a");
}

// Missing parent folders are not created on the way.
TEST_F(TextFileTest, WritingIntoAMissingFolderFails) {
  int encoding = kUtf8;
  EXPECT_FALSE(WriteTextFile(PathOf("no/such/folder.txt"), u"abc", false, &encoding, kAnsi));
}

// On Linux every write to /dev/full fails for lack of space. The path must still be a character
// device afterwards, which would not hold if a regular file had been moved over it.
TEST_F(TextFileTest, ADeviceIsNeverReplaced) {
  if (!std::filesystem::exists("/dev/full"))
    GTEST_SKIP() << "no device that is always full";
  int encoding = kUtf16Be;
  EXPECT_FALSE(WriteTextFile(u"/dev/full", u"abc", false, &encoding, kAnsi));
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
}

struct FailedWriteCase {
  const char* name;
  bool append;
  win::testing::FileOperation failing;  // the step that fails
  win::DWORD error;
};

// Found by the test framework through the namespace of the type. Without it a failure would print
// the bytes of the struct.
void PrintTo(const FailedWriteCase& c, std::ostream* os) {
  *os << c.name;
}

class FailedWriteTest : public TextFileTest,
                        public ::testing::WithParamInterface<FailedWriteCase> {};

// Whatever step fails, the file keeps its old content and nothing else is left in its folder.
TEST_P(FailedWriteTest, TheOldContentStays) {
  const FailedWriteCase& c = GetParam();
  const Bytes old(
      "\xEF\xBB\xBF"
      "old text");
  Put("notes.txt", old);
  // Must come after Put and right before the call, since it arms a failure for the next operation
  // of that kind.
  win::testing::FailNextFileOperation(c.failing, c.error);
  // The append detects UTF-8 from the mark, while the plain write asks for UTF-16, so even a
  // partial write would change the bytes compared below.
  int encoding = c.append ? kDetectEncoding : kUtf16Le;
  EXPECT_FALSE(WriteTextFile(PathOf("notes.txt"), u"new text", c.append, &encoding, kAnsi));
  EXPECT_EQ(Get("notes.txt"), old);
  // Counts the entries of the folder. One means only notes.txt is there, so a temporary file made
  // for the save has been removed on failure.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.path()), {}), 1);
}

using Step = win::testing::FileOperation;
// The same four steps, create, write, flush and move, are failed once for a plain write and once
// for an append, as both must keep the old file.
INSTANTIATE_TEST_SUITE_P(
    Faults, FailedWriteTest,
    ::testing::Values(
        FailedWriteCase{"WriteCannotCreate", false, Step::kCreate, win::ERROR_ACCESS_DENIED},
        FailedWriteCase{"WriteOnAFullDisk", false, Step::kWrite, win::ERROR_DISK_FULL},
        FailedWriteCase{"WriteFlushFails", false, Step::kFlush, win::ERROR_WRITE_FAULT},
        FailedWriteCase{"WriteRenameFails", false, Step::kMove, win::ERROR_ACCESS_DENIED},
        FailedWriteCase{"AppendCannotReadTheFile", true, Step::kCreate, win::ERROR_ACCESS_DENIED},
        FailedWriteCase{"AppendOnAFullDisk", true, Step::kWrite, win::ERROR_DISK_FULL},
        FailedWriteCase{"AppendFlushFails", true, Step::kFlush, win::ERROR_WRITE_FAULT},
        FailedWriteCase{"AppendRenameFails", true, Step::kMove, win::ERROR_ACCESS_DENIED}),
    [](const auto& info) { return std::string(info.param.name); });

// A process killed at any step of a write or an append leaves the old content or the new one,
// whole.
TEST_F(TextFileTest, AWriteKilledAtAnyStepLeavesOneWholeContent) {
  const Bytes old(
      "\xEF\xBB\xBF"
      "old");
  for (bool append : {false, true}) {
    Put("notes.txt", old);
    int steps = 0;
    // Stopping at a step is stood in for by looking at the file whenever a step is reported. Get
    // reads through a standard stream, so looking does not itself report a step.
    win::testing::SetFileOperationObserver([&](Step, const std::u16string&) {
      ++steps;
      EXPECT_EQ(Get("notes.txt"), old) << append;
    });
    int encoding = kUtf8;
    ASSERT_TRUE(WriteTextFile(PathOf("notes.txt"), u"new", append, &encoding, kAnsi));
    // The observer refers to local variables and expects the old content, so it is removed before
    // the new content is read and the round ends.
    win::testing::SetFileOperationObserver(nullptr);
    // Makes sure the observer was really called. Without this the test would pass even if no step
    // had been watched.
    EXPECT_GE(steps, 4);
    // The first three bytes of `old` are the UTF-8 mark: a plain write gives the mark and "new",
    // an append gives "oldnew" behind one mark.
    EXPECT_EQ(Get("notes.txt"), append ? old + "new" : old.substr(0, 3) + "new");
  }
}

// Moving a new file into place would by itself replace the link and bring default permissions. The
// test therefore writes through the link and checks that the link is still one, that the target
// got the text, and that the target keeps mode 0640.
TEST_F(TextFileTest, AWriteKeepsTheFilesPermissionsAndFollowsALink) {
  Put("real.txt", "old");
  std::filesystem::permissions(dir_.path() / "real.txt", std::filesystem::perms(0640));
  std::filesystem::create_symlink(dir_.path() / "real.txt", dir_.path() / "link.txt");
  int encoding = kDetectEncoding;
  ASSERT_TRUE(WriteTextFile(PathOf("link.txt"), u"!", true, &encoding, kAnsi));
  EXPECT_EQ(Get("real.txt"), "old!");
  EXPECT_TRUE(std::filesystem::is_symlink(dir_.path() / "link.txt"));
  EXPECT_EQ(std::filesystem::status(dir_.path() / "real.txt").permissions(),
            std::filesystem::perms(0640));
}

// A save through a link to a file not made yet creates that file, and a file with a second name
// (a hard link) gets the new text under both names, appended or written afresh.
TEST_F(TextFileTest, ASaveKeepsLinksToAMissingFileAndSecondNames) {
  // The target is relative, so it is resolved from the folder of the link. Neither the folder nor
  // the file exists at this point, and only the folder is made before the save.
  std::filesystem::create_symlink("saved/notes.txt", dir_.path() / "link.txt");
  std::filesystem::create_directory(dir_.path() / "saved");
  int encoding = kUtf8;
  ASSERT_TRUE(WriteTextFile(PathOf("link.txt"), u"abc", false, &encoding, kAnsi));
  EXPECT_TRUE(std::filesystem::is_symlink(dir_.path() / "link.txt"));
  EXPECT_EQ(Get("saved/notes.txt"),
            "\xEF\xBB\xBF"
            "abc");

  // Both names now stand for one file. Moving a new file over one name would leave the other with
  // the old text, so the content has to change in the file itself.
  std::filesystem::create_hard_link(dir_.path() / "saved/notes.txt", dir_.path() / "second.txt");
  encoding = kDetectEncoding;
  ASSERT_TRUE(WriteTextFile(PathOf("saved/notes.txt"), u"de", true, &encoding, kAnsi));
  EXPECT_EQ(Get("second.txt"),
            "\xEF\xBB\xBF"
            "abcde");
  encoding = kAnsi;
  ASSERT_TRUE(WriteTextFile(PathOf("second.txt"), u"x", false, &encoding, kAnsi));
  EXPECT_EQ(Get("saved/notes.txt"), "x");
  // Equal content could also come from two separate files. The count of 2 shows that the names
  // still share one.
  EXPECT_EQ(std::filesystem::hard_link_count(dir_.path() / "second.txt"), 2u);
}

}  // namespace
}  // namespace app
