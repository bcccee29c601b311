/*
 * Pins the text that a translation request sends and the length rule for spoken text. Two tables
 * feed parameterized tests: one runs a text through BuildRequestBody with fixed language codes, so
 * that just the text field varies, and the other runs a text through EscapeAmpersands and then
 * FitsSpeechLimit. A row's name becomes the suffix of its test. The plain tests cover empty codes
 * and the request address, and no state is shared between tests.
 */
#include "core/request_body.h"

#include <gtest/gtest.h>

#include <string>

namespace core {
namespace {

struct BodyCase {
  const char* name;
  std::u16string text;
  std::u16string expected_text_field;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// BodyCase. Without it a failing row is printed as raw bytes.
void PrintTo(const BodyCase& body_case, std::ostream* out) {
  *out << body_case.name;
}

class RequestBodyTest : public ::testing::TestWithParam<BodyCase> {};

// The text field is form-encoded over UTF-8, so a form reader gets back exactly the text.
TEST_P(RequestBodyTest, FormEncodesTheTextField) {
  // The three codes differ so that swapped arguments show: the first lands in hl, the third in sl
  // and the fourth in tl.
  const std::u16string body = BuildRequestBody(u"zh-CN", GetParam().text, u"en", u"de");
  EXPECT_EQ(body, u"prev=hp&hl=zh-CN&ie=UTF-8&js=y&text=" + GetParam().expected_text_field +
                      u"&file=&sl=en&tl=de");
}

// The smiley is two UTF-16 units but one code point, so it gives the four bytes F0 9F 98 80. A
// lone 0xD800 has no UTF-8 form and becomes U+FFFD, the bytes EF BF BD. In the last row the
// percent sign is itself encoded, so "%26" turns into "%2526" and is not mistaken for an escaped
// "&".
INSTANTIATE_TEST_SUITE_P(
    Table, RequestBodyTest,
    ::testing::Values(BodyCase{"Ampersand", u"a&b", u"a%26b"},
                      BodyCase{"TwoAmpersands", u"&&", u"%26%26"},
                      BodyCase{"PlusIsEncoded", u"C++", u"C%2B%2B"},
                      BodyCase{"SpaceIsPlus", u"a b", u"a+b"},
                      BodyCase{"PercentAndEqualsAreEncoded", u"100% = x", u"100%25+%3D+x"},
                      BodyCase{"LineBreaksAndTabs", u"\r\n\t", u"%0D%0A%09"},
                      BodyCase{"UnreservedStay", u"Az09*-._", u"Az09*-._"},
                      BodyCase{"NonAsciiAsUtf8", u"中文 é", u"%E4%B8%AD%E6%96%87+%C3%A9"},
                      BodyCase{"PairAsOneCodePoint", u"\U0001F600", u"%F0%9F%98%80"},
                      BodyCase{"LoneSurrogateAsReplacement",
                               u"a\xD800"
                               u"b",
                               u"a%EF%BF%BDb"},
                      BodyCase{"EscapedLookingTextStaysText", u"%26&", u"%2526%26"}),
    [](const auto& info) { return info.param.name; });

TEST(RequestBodyTest, EmptyCodesLeaveTheirFieldsEmpty) {
  EXPECT_EQ(BuildRequestBody(u"", u"x", u"", u""),
            u"prev=hp&hl=&ie=UTF-8&js=y&text=x&file=&sl=&tl=");
}

TEST(RequestBodyTest, AddressIsTheTranslatePageOfTheHost) {
  EXPECT_EQ(TranslateAddress(u"http://127.0.0.1:8080"), u"http://127.0.0.1:8080/translate_t");
}

// Needed because the filling constructor of std::u16string repeats a single unit, while a smiley
// takes two. A count of zero or less gives an empty string.
std::u16string Repeat(const std::u16string& unit, int count) {
  std::u16string text;
  for (int i = 0; i < count; ++i)
    text += unit;
  return text;
}

struct LimitCase {
  const char* name;
  std::u16string source;
  bool fits;
};

void PrintTo(const LimitCase& c, std::ostream* os) {
  *os << c.name;
}

class SpeechLimitTest : public ::testing::TestWithParam<LimitCase> {};

// The limit applies to the escaped text, where each "&" counts as the three characters "%26".
TEST_P(SpeechLimitTest, CountsEscapedText) {
  EXPECT_EQ(FitsSpeechLimit(EscapeAmpersands(GetParam().source)), GetParam().fits);
}

// The edge is 100 units inclusive. With one ampersand, 97 + 3 = 100 still fits; with two, 96 + 6 =
// 102 does not, though both sources are 98 long. Fifty smileys are 50 * 2 = 100, and one more
// letter makes 101.
INSTANTIATE_TEST_SUITE_P(
    Table, SpeechLimitTest,
    ::testing::Values(LimitCase{"Empty", u"", true},
                      LimitCase{"Exactly100", std::u16string(100, u'a'), true},
                      LimitCase{"Of101", std::u16string(101, u'a'), false},
                      LimitCase{"Of98WithOneAmpersand", std::u16string(97, u'a') + u"&", true},
                      LimitCase{"Of98WithTwoAmpersands", std::u16string(96, u'a') + u"&&", false},
                      // A character outside the basic plane counts as two units.
                      LimitCase{"FiftySmileysFit", Repeat(u"\U0001F600", 50), true},
                      LimitCase{"FiftySmileysAndOneMoreDoNot", Repeat(u"\U0001F600", 50) + u"a",
                                false}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace core
