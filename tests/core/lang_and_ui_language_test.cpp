/*
 * Maps list positions to language codes and system locales to the interface language, and pins
 * both tables. Position i of the code table is position i + 2 of the source list, and a position
 * outside either one gives an empty text instead of an error. DetectUiLanguage returns its digit
 * and also leaves it in the shared state, so both are compared.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/lang_codes.h"
#include "core/shared_state.h"
#include "core/ui_language.h"
#include "tests/core/core_fakes.h"

namespace core {
namespace {

TEST(LangCodesTest, GetLangCodeMapsIndexesAndRejectsOthers) {
  // The last valid index is 58; 59 is the first one past the table and -1 the first one before it.
  const std::pair<int, std::u16string> cases[] = {
      {0, u"af"},  {9, u"zh-CN"}, {10, u"zh-TW"}, {15, u"en"}, {17, u"tl"},
      {25, u"iw"}, {58, u"yi"},   {59, u""},      {-1, u""},   {1000, u""}};
  for (const auto& [index, code] : cases)
    EXPECT_EQ(GetLangCode(index), code) << index;
}

TEST(LangCodesTest, TableHoldsFiftyNineDistinctCodes) {
  // A set drops repeats, so its size counts distinct codes.
  std::set<std::u16string_view> distinct(LangCodes.begin(), LangCodes.end());
  EXPECT_EQ(distinct.size(), 59u);
}

TEST(LangCodesTest, SourceListIndexesSkipDetectAndDashLine) {
  EXPECT_EQ(SourceListLangCode(0), u"");
  EXPECT_EQ(SourceListLangCode(1), u"");
  EXPECT_EQ(SourceListLangCode(2), u"af");
  // 11 - 2 = 9, the table index of zh-CN; likewise 60 maps to the last entry, 58.
  EXPECT_EQ(SourceListLangCode(11), u"zh-CN");
  EXPECT_EQ(SourceListLangCode(60), u"yi");
  EXPECT_EQ(SourceListLangCode(61), u"");
  EXPECT_EQ(SourceListLangCode(-1), u"");
}

struct LocaleCase {
  win::DWORD lcid;
  UiLanguage language;
};

void PrintTo(const LocaleCase& c, std::ostream* os) {
  *os << "LCID " << c.lcid;
}

class UiLanguageTest : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(UiLanguageTest, MapsSystemLocale) {
  testing::FakeSystemServices system;
  system.lcid = GetParam().lcid;
  SharedState state;
  // Builds a single digit character, which works only while the language numbers stay below ten.
  const std::u16string expected(1, static_cast<char16_t>(u'0' + GetParam().language));
  EXPECT_EQ(DetectUiLanguage(state, system), expected);
  EXPECT_EQ(state.sUiLang, expected);
}

// The whole identifier decides, not just its language part: 1034 is 1 * 1024 + 10 and 2058 is 2 *
// 1024 + 10, yet the first gives Spanish and the second English. Locales without an entry, such as
// 0, fall back to English.
INSTANTIATE_TEST_SUITE_P(
    Table, UiLanguageTest,
    ::testing::Values(
        LocaleCase{2052, kUiChineseSimplified}, LocaleCase{1028, kUiChineseTraditional},
        LocaleCase{3076, kUiChineseTraditional}, LocaleCase{4100, kUiChineseTraditional},
        LocaleCase{5124, kUiChineseTraditional}, LocaleCase{1054, kUiThai},
        LocaleCase{1034, kUiSpanish}, LocaleCase{3082, kUiSpanish}, LocaleCase{4106, kUiSpanish},
        LocaleCase{11274, kUiSpanish}, LocaleCase{20490, kUiSpanish}, LocaleCase{2058, kUiEnglish},
        LocaleCase{21514, kUiEnglish}, LocaleCase{3083, kUiEnglish}, LocaleCase{1051, kUiSlovak},
        LocaleCase{1033, kUiEnglish}, LocaleCase{0, kUiEnglish}),
    [](const auto& info) { return std::to_string(info.param.lcid); });

TEST(UiLanguageTest, TextIdentifiersAreLanguageTimesThousandPlusNumber) {
  EXPECT_EQ(UiTextId(kUiEnglish, 100), 1100);
  EXPECT_EQ(UiTextId(kUiSlovak, 38), 6038);
}

}  // namespace
}  // namespace core
