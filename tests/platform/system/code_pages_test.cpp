/*
 * Checks the conversions between UTF-16 and byte text in both directions, and the lookups that
 * choose a code page from a locale or charset name. Tables of cases cover good text, characters a
 * code page lacks, ill-formed bytes and bad calls; they share two helpers that first ask for the
 * size and then convert. The single tests cover terminators, small buffers and the ANSI code page.
 * That code page is process-wide state, so the fixture runs the reset hooks after each test.
 */
#include "platform/system/code_pages.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/base/reset.h"
#include "platform/system/code_pages_internal.h"
#include "platform/system/last_error.h"
#include "platform/system/system_testing.h"
#include "tests/framework/test_printing.h"

namespace win {
namespace {

class CodePagesTest : public ::testing::Test {
 protected:
  // Without this, an ANSI code page set by one test could decide what CP_ACP means in the next.
  void TearDown() override { detail::RunResetHooks(); }
};

// Asks for the size with a null buffer, then converts into a buffer of just that size; both calls
// must return the same count. The length is passed explicitly, so no terminator is counted and
// zero bytes inside the text would be kept.
std::u16string ToWide(UINT code_page, const std::string& bytes, DWORD flags = 0) {
  int needed = MultiByteToWideChar(code_page, flags, bytes.data(), static_cast<int>(bytes.size()),
                                   nullptr, 0);
  std::u16string out(static_cast<std::size_t>(needed), u'\0');
  // A size of zero means failure or empty input. The second call is then left out and the caller
  // gets an empty string.
  if (needed > 0) {
    EXPECT_EQ(MultiByteToWideChar(code_page, flags, bytes.data(), static_cast<int>(bytes.size()),
                                  out.data(), needed),
              needed);
  }
  return out;
}

// The counterpart of ToWide, with the same two steps. Both calls get the default character and the
// flag pointer, so for CP_UTF8 a caller must leave these null or the size query already fails.
std::string ToBytes(UINT code_page, const std::u16string& text, BOOL* used_default = nullptr,
                    const char* default_char = nullptr) {
  int needed = WideCharToMultiByte(code_page, 0, text.data(), static_cast<int>(text.size()),
                                   nullptr, 0, default_char, used_default);
  std::string out(static_cast<std::size_t>(needed), '\0');
  if (needed > 0) {
    EXPECT_EQ(WideCharToMultiByte(code_page, 0, text.data(), static_cast<int>(text.size()),
                                  out.data(), needed, default_char, used_default),
              needed);
  }
  return out;
}

// The text and bytes must be exact images of each other, since the test converts in both
// directions.
struct RoundTripCase {
  UINT code_page;
  std::u16string text;
  std::string bytes;
};

void PrintTo(const RoundTripCase& c, std::ostream* os) {
  *os << "code page " << c.code_page << " " << framework::testing_support::Printable(c.text);
}

class CodePageRoundTripTest : public CodePagesTest,
                              public ::testing::WithParamInterface<RoundTripCase> {};

TEST_P(CodePageRoundTripTest, EncodesToExpectedBytesAndDecodesBack) {
  const RoundTripCase& c = GetParam();
  // Starts as TRUE, so the check below passes only if the conversion itself cleared it.
  BOOL used_default = TRUE;
  // UTF-8 refuses a used-default pointer with ERROR_INVALID_PARAMETER, as the bad calls further
  // down show.
  BOOL* used = c.code_page == CP_UTF8 ? nullptr : &used_default;
  EXPECT_EQ(ToBytes(c.code_page, c.text, used), c.bytes);
  if (used) {
    EXPECT_FALSE(used_default);
  }
  EXPECT_EQ(ToWide(c.code_page, c.bytes), c.text);
}

// The first case has characters of one, two, three and four UTF-8 bytes; the last is a surrogate
// pair in UTF-16. The bytes before "abc" are a separate literal because a hex escape takes in
// every hex digit that follows, and a, b and c are such digits.
INSTANTIATE_TEST_SUITE_P(
    Tables, CodePageRoundTripTest,
    ::testing::Values(RoundTripCase{CP_UTF8, u"a\u00e9\u4e2d\U0001F600",
                                    "a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80"},
                      RoundTripCase{1252, u"caf\u00e9 \u20ac\u2019", "caf\xE9 \x80\x92"},
                      RoundTripCase{936, u"\u4e2d\u6587abc",
                                    "\xD6\xD0\xCE\xC4"
                                    "abc"},
                      RoundTripCase{936, u"\u7ffb\u8bd1\u3002", "\xB7\xAD\xD2\xEB\xA1\xA3"},
                      RoundTripCase{950, u"\u4e2d\u6587", "\xA4\xA4\xA4\xE5"},
                      RoundTripCase{932, u"\u65e5\u672c", "\x93\xFA\x96\x7B"},
                      RoundTripCase{874, u"\u0e01\u0e02", "\xA1\xA2"},
                      RoundTripCase{1250, u"\u017elu\u0165", "\x9Elu\x9D"}),
    [](const auto& info) {
      // Two cases share code page 936, so the index is needed to keep the names unique: cp936_2
      // and cp936_3.
      return "cp" + std::to_string(info.param.code_page) + "_" + std::to_string(info.index);
    });

// A null default_char asks for the code page's own replacement, which is "?" in these cases.
struct UnmappableCase {
  UINT code_page;
  std::u16string text;
  const char* default_char;
  std::string expected;
};

void PrintTo(const UnmappableCase& c, std::ostream* os) {
  *os << "code page " << c.code_page << " " << framework::testing_support::Printable(c.text);
}

class UnmappableTest : public CodePagesTest,
                       public ::testing::WithParamInterface<UnmappableCase> {};

TEST_P(UnmappableTest, UsesDefaultCharacterAndReportsIt) {
  const UnmappableCase& c = GetParam();
  // Starts as FALSE, the opposite of the round trip, so that TRUE can come only from the
  // conversion.
  BOOL used_default = FALSE;
  EXPECT_EQ(ToBytes(c.code_page, c.text, &used_default, c.default_char), c.expected);
  EXPECT_TRUE(used_default);
}

// One unmappable character does not stop the conversion: in the 936 case the Thai letter becomes
// "?" and the Chinese one after it still becomes D6 D0.
INSTANTIATE_TEST_SUITE_P(
    Tables, UnmappableTest,
    ::testing::Values(UnmappableCase{1252, u"a\u4e2db", nullptr, "a?b"},
                      UnmappableCase{1252, u"a\u4e2db", "*", "a*b"},
                      // A surrogate pair is one character: one "?", not two.
                      UnmappableCase{1252, u"x\U0001F600y", nullptr, "x?y"},
                      UnmappableCase{936, u"\u0e01\u4e2d", nullptr, "?\xD6\xD0"},
                      // A lone surrogate has no mapping anywhere.
                      UnmappableCase{936, std::u16string(u"a") + char16_t(0xD800) + u"b", nullptr,
                                     "a?b"}));

// The expected text is that of the lenient conversion; the strict one must fail for the same
// bytes.
struct InvalidInputCase {
  UINT code_page;
  std::string bytes;
  std::u16string expected;
};

void PrintTo(const InvalidInputCase& c, std::ostream* os) {
  *os << "code page " << c.code_page << " " << framework::testing_support::Printable(c.bytes);
}

class InvalidInputTest : public CodePagesTest,
                         public ::testing::WithParamInterface<InvalidInputCase> {};

TEST_P(InvalidInputTest, ReplacesIllFormedInputAndFailsWhenStrict) {
  const InvalidInputCase& c = GetParam();
  EXPECT_EQ(ToWide(c.code_page, c.bytes), c.expected);
  // Sixteen units are more than any case needs, so the strict call cannot fail for lack of room.
  char16_t buffer[16];
  SetLastError(0);
  EXPECT_EQ(MultiByteToWideChar(c.code_page, MB_ERR_INVALID_CHARS, c.bytes.data(),
                                static_cast<int>(c.bytes.size()), buffer, 16),
            0);
  EXPECT_EQ(GetLastError(), ERROR_NO_UNICODE_TRANSLATION);
}

// The number of replacements follows how far a sequence was well-formed. E4 B8 is a good beginning
// cut short and gives one. C0 can begin nothing, so C0 AF gives two; A0 may not follow ED, so ED
// A0 80 gives three; F4 90 would lie beyond U+10FFFF, so its four bytes give four.
INSTANTIATE_TEST_SUITE_P(
    Tables, InvalidInputTest,
    ::testing::Values(InvalidInputCase{CP_UTF8,
                                       "a\xFF"
                                       "b",
                                       u"a\uFFFDb"},
                      InvalidInputCase{CP_UTF8, "\xC3", u"\uFFFD"},
                      // A truncated sequence is one replacement, then decoding resumes.
                      InvalidInputCase{CP_UTF8, "\xE4\xB8z", u"\uFFFDz"},
                      InvalidInputCase{CP_UTF8, "\xF0\x9F\x98", u"\uFFFD"},
                      // Overlong forms and encoded surrogates are not characters.
                      InvalidInputCase{CP_UTF8, "\xC0\xAF", u"\uFFFD\uFFFD"},
                      InvalidInputCase{CP_UTF8, "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
                      InvalidInputCase{CP_UTF8, "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
                      // A lead byte at the end of a double-byte text.
                      InvalidInputCase{936, "\xD6\xD0\xD6", u"\u4e2d\uFFFD"}));

// Windows-1252 assigns no character to these five bytes. They decode to the code points of the
// same number and are not replaced.
TEST_F(CodePagesTest, UnassignedBytesOf1252MapToControlCharacters) {
  EXPECT_EQ(ToWide(1252, "\x81\x8D\x8F\x90\x9D"), u"\u0081\u008d\u008f\u0090\u009d");
}

TEST_F(CodePagesTest, LoneSurrogateToUtf8IsReplacementOrFailureWhenStrict) {
  const char16_t text[] = {u'a', 0xDC00, u'b'};
  char out[16];
  // One byte for each letter and three for U+FFFD (EF BF BD) make five.
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, text, 3, out, 16, nullptr, nullptr), 5);
  EXPECT_EQ(std::string(out, 5),
            "a\xEF\xBF\xBD"
            "b");
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, 3, out, 16, nullptr, nullptr),
            0);
  EXPECT_EQ(GetLastError(), ERROR_NO_UNICODE_TRANSLATION);
}

TEST_F(CodePagesTest, MinusOneLengthConvertsAndCountsTheTerminatingNul) {
  char16_t wide[8];
  // Five bytes of text decode to three units, and the NUL makes the fourth. The size query and the
  // real conversion must both count it.
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "\xC3\xA9t\xC3\xA9", -1, nullptr, 0), 4);
  ASSERT_EQ(MultiByteToWideChar(CP_UTF8, 0, "\xC3\xA9t\xC3\xA9", -1, wide, 8), 4);
  // Building the string from the pointer alone relies on the NUL having been written.
  EXPECT_EQ(std::u16string(wide), u"\u00e9t\u00e9");
  char bytes[8];
  EXPECT_EQ(WideCharToMultiByte(1252, 0, u"\u00e9t\u00e9", -1, nullptr, 0, nullptr, nullptr), 4);
  ASSERT_EQ(WideCharToMultiByte(1252, 0, u"\u00e9t\u00e9", -1, bytes, 8, nullptr, nullptr), 4);
  EXPECT_EQ(std::string(bytes), "\xE9t\xE9");
}

// A buffer too small for the whole result gives 0, not a partial count. In the second half the
// first character would fit, as each takes two bytes in 936, but all four bytes are needed.
TEST_F(CodePagesTest, TooSmallBufferFailsWithInsufficientBuffer) {
  char16_t wide[2];
  SetLastError(0);
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "abc", 3, wide, 2), 0);
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  char bytes[2];
  SetLastError(0);
  EXPECT_EQ(WideCharToMultiByte(936, 0, u"\u4e2d\u6587", 2, bytes, 2, nullptr, nullptr), 0);
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
}

// The call is a plain function pointer, so a case can only use a lambda without captures; that is
// why the output buffers below are globals.
struct BadCallCase {
  const char* name;
  int (*call)();
  DWORD error;
};

void PrintTo(const BadCallCase& c, std::ostream* os) {
  *os << c.name;
}

class BadCallTest : public CodePagesTest, public ::testing::WithParamInterface<BadCallCase> {};

TEST_P(BadCallTest, FailsWithWindowsError) {
  // Clears the code left by earlier calls, so that the one read afterwards belongs to this call.
  SetLastError(0);
  EXPECT_EQ(GetParam().call(), 0);
  EXPECT_EQ(GetLastError(), GetParam().error);
}

char16_t g_wide[8];
char g_bytes[8];
BOOL g_used;

// Each case breaks one rule and keeps the other arguments valid, so the error can be traced to
// that rule. A length of zero is an error and not an empty conversion, in both directions.
INSTANTIATE_TEST_SUITE_P(
    Tables, BadCallTest,
    ::testing::Values(
        BadCallCase{"NullInput",
                    [] { return MultiByteToWideChar(CP_UTF8, 0, nullptr, 3, g_wide, 8); },
                    ERROR_INVALID_PARAMETER},
        BadCallCase{"ZeroLength", [] { return MultiByteToWideChar(CP_UTF8, 0, "a", 0, g_wide, 8); },
                    ERROR_INVALID_PARAMETER},
        BadCallCase{"NullOutputWithSize",
                    [] { return MultiByteToWideChar(CP_UTF8, 0, "a", 1, nullptr, 8); },
                    ERROR_INVALID_PARAMETER},
        BadCallCase{"UnknownCodePage",
                    [] { return MultiByteToWideChar(12345, 0, "a", 1, g_wide, 8); },
                    ERROR_INVALID_PARAMETER},
        BadCallCase{"Utf8WithFlags",
                    [] { return MultiByteToWideChar(CP_UTF8, MB_PRECOMPOSED, "a", 1, g_wide, 8); },
                    ERROR_INVALID_FLAGS},
        BadCallCase{
            "Utf8WithDefaultChar",
            [] { return WideCharToMultiByte(CP_UTF8, 0, u"a", 1, g_bytes, 8, "?", nullptr); },
            ERROR_INVALID_PARAMETER},
        BadCallCase{
            "Utf8WithUsedDefault",
            [] { return WideCharToMultiByte(CP_UTF8, 0, u"a", 1, g_bytes, 8, nullptr, &g_used); },
            ERROR_INVALID_PARAMETER},
        BadCallCase{
            "WideZeroLength",
            [] { return WideCharToMultiByte(1252, 0, u"a", 0, g_bytes, 8, nullptr, nullptr); },
            ERROR_INVALID_PARAMETER}),
    [](const auto& info) { return std::string(info.param.name); });

// The same two bytes are one character in 936 and two in 1252, which shows that CP_ACP is looked
// up at each call.
TEST_F(CodePagesTest, AnsiCodePageFollowsTheTestSetting) {
  testing::SetAnsiCodePage(936);
  EXPECT_EQ(GetACP(), 936u);
  EXPECT_EQ(ToWide(CP_ACP, "\xD6\xD0"), u"\u4e2d");
  testing::SetAnsiCodePage(1252);
  EXPECT_EQ(ToWide(CP_ACP, "\xD6\xD0"), u"\u00d6\u00d0");
  EXPECT_EQ(MultiByteToWide("\xE9", CP_ACP), u"\u00e9");
  // 1252 has the first character but not the second, which becomes "?".
  EXPECT_EQ(WideToMultiByte(u"\u00e9\u4e2d", CP_ACP), "\xE9?");
}

// A charset in the name decides, whatever the language: ru_RU.KOI8-R gives 1251, the Windows page
// for Cyrillic, and a modifier such as "@euro" does not disturb it. Without a charset the language
// and country decide, as for zh_CN and sk_SK. "C", "POSIX" and a charset that is not known give
// UTF-8.
TEST_F(CodePagesTest, AnsiCodePageOfLocaleNames) {
  struct Case {
    const char* locale;
    UINT code_page;
  };
  const Case cases[] = {{"en_US.UTF-8", CP_UTF8},
                        {"en_US.utf8", CP_UTF8},
                        {"C", CP_UTF8},
                        {"POSIX", CP_UTF8},
                        {"zh_CN.GBK", 936},
                        {"zh_CN.GB2312", 936},
                        {"zh_CN.GB18030", 936},
                        {"zh_CN", 936},
                        {"zh_TW.BIG5", 950},
                        {"th_TH.TIS-620", 874},
                        {"en_US.ISO-8859-1", 1252},
                        {"de_DE.ISO-8859-15@euro", 1252},
                        {"sk_SK", 1250},
                        {"ru_RU.KOI8-R", 1251},
                        {"ja_JP.EUC-JP", 932},
                        {"xx_XX.NOSUCH", CP_UTF8}};
  for (const Case& c : cases) {
    EXPECT_EQ(detail::AnsiCodePageForLocale(c.locale), c.code_page) << c.locale;
  }
}

TEST_F(CodePagesTest, CharsetNamesAreMatchedWithoutLetterCase) {
  EXPECT_EQ(CodePageFromCharsetName("GBK"), 936u);
  EXPECT_EQ(CodePageFromCharsetName("Windows-1252"), 1252u);
  EXPECT_EQ(CodePageFromCharsetName("UTF-8"), CP_UTF8);
  // An unknown name gives no value here, while the locale lookup above falls back to UTF-8.
  // Callers have to handle the empty result.
  EXPECT_EQ(CodePageFromCharsetName("x-unknown"), std::nullopt);
  EXPECT_TRUE(IsValidCodePage(936));
  EXPECT_FALSE(IsValidCodePage(4242));
}

}  // namespace
}  // namespace win
