/*
 * Runs UrlEncodeUtf8 over one table of UTF-16 texts and compares the whole result. ASCII units
 * must come back unchanged, even the percent sign and the space, while other characters turn into
 * capital-hex %XX escapes of their UTF-8 bytes. Rows stand at both ends of the two-byte and
 * three-byte ranges, and unpaired surrogates have rows of their own.
 */
#include "core/url_encode.h"

#include <gtest/gtest.h>

#include <string>

namespace core {
namespace {

struct EncodeCase {
  const char* name;
  std::u16string text;
  std::u16string expected;
};

void PrintTo(const EncodeCase& c, std::ostream* os) {
  *os << c.name;
}

class UrlEncodeUtf8Test : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(UrlEncodeUtf8Test, Encodes) {
  EXPECT_EQ(UrlEncodeUtf8(GetParam().text), GetParam().expected);
}

// U+1F600 arrives as the units D83D DE00: 0x10000 + (0x3D << 10) + 0x200 gives the code point,
// written as F0 9F 98 80. A surrogate without its partner is encoded alone as three bytes, so D83D
// gives ED A0 BD.
INSTANTIATE_TEST_SUITE_P(
    Table, UrlEncodeUtf8Test,
    ::testing::Values(
        EncodeCase{"Empty", u"", u""},
        EncodeCase{"AsciiPassesUnchanged", u"a b&c%26=?\"'<>\x7F", u"a b&c%26=?\"'<>\x7F"},
        EncodeCase{"FirstTwoByte", u"\u0080", u"%C2%80"},
        EncodeCase{"TwoByte", u"\u00E9", u"%C3%A9"},
        EncodeCase{"LastTwoByte", u"\u07FF", u"%DF%BF"},
        EncodeCase{"FirstThreeByte", u"\u0800", u"%E0%A0%80"},
        EncodeCase{"ThreeByte", u"\u4E2D", u"%E4%B8%AD"},
        EncodeCase{"LastThreeByte", u"\uFFFF", u"%EF%BF%BF"},
        EncodeCase{"SurrogatePair", u"\U0001F600", u"%F0%9F%98%80"},
        EncodeCase{"HighestCodePoint", u"\U0010FFFF", u"%F4%8F%BF%BF"},
        EncodeCase{"PairBetweenAscii", u"a\U0001F600b", u"a%F0%9F%98%80b"},
        EncodeCase{"LoneHighSurrogate", std::u16string(1, u'\xD83D') + u"a", u"%ED%A0%BDa"},
        EncodeCase{"LoneLowSurrogate", std::u16string(1, u'\xDE00'), u"%ED%B8%80"},
        EncodeCase{"ReversedPairIsTwoLoneUnits", std::u16string{u'\xDE00', u'\xD83D'},
                   u"%ED%B8%80%ED%A0%BD"},
        EncodeCase{"Mixed", u"Grüße 中", u"Gr%C3%BC%C3%9Fe %E4%B8%AD"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace core
