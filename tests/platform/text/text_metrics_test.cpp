// Text measuring calls with the test font.
#include <gtest/gtest.h>

#include "tests/platform/text/text_fixture.h"

namespace win::testing_text {
namespace {

// Checks the measuring calls, mainly against the test font, whose numbers can be worked out from
// lfHeight, and against other fonts for face names and defaults. The parameterised cases pass a
// height and width through Font and UseFont and compare the resulting metrics. The remaining tests
// share the DC from TextDcTest and cover style flags, extents, character widths, face names, bad
// arguments and the stock font. A font must be selected before measuring, except in the last test,
// which depends on none having been chosen.
struct MetricsCase {
  const char* name;
  LONG height;
  LONG width;
  LONG expected_height, expected_ascent, expected_descent, expected_average;
};

void PrintTo(const MetricsCase& c, std::ostream* os) {
  *os << c.name;
}

// TextDcTest already derives from Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class TestFontMetrics : public TextDcTest, public ::testing::WithParamInterface<MetricsCase> {};

TEST_P(TestFontMetrics, FollowTheDocumentedFormula) {
  const MetricsCase& c = GetParam();
  LOGFONTW font = Font(kTestFontFaceName, c.height);
  font.lfWidth = c.width;
  UseFont(font);
  TEXTMETRICW tm;
  ASSERT_TRUE(GetTextMetricsW(dc_, &tm));
  EXPECT_EQ(tm.tmHeight, c.expected_height);
  EXPECT_EQ(tm.tmAscent, c.expected_ascent);
  EXPECT_EQ(tm.tmDescent, c.expected_descent);
  EXPECT_EQ(tm.tmAveCharWidth, c.expected_average);
  // With no internal leading, character height and cell height coincide, so -16 and 16 would
  // describe the same cell.
  EXPECT_EQ(tm.tmInternalLeading, 0);
  EXPECT_EQ(tm.tmExternalLeading, 0);
}

// Expected values are height, ascent, descent and average width: 20 splits into 15 and 5 with an
// average of 10. Height 0 falls back to 12, an explicit width replaces the average, and at height
// 1 the average stays at 1 instead of reaching 0.
INSTANTIATE_TEST_SUITE_P(TestFont, TestFontMetrics,
                         ::testing::Values(MetricsCase{"CharacterHeight", -16, 0, 16, 12, 4, 8},
                                           MetricsCase{"CellHeight", 20, 0, 20, 15, 5, 10},
                                           MetricsCase{"DefaultHeight", 0, 0, 12, 9, 3, 6},
                                           MetricsCase{"ExplicitWidth", -16, 5, 16, 12, 4, 5},
                                           MetricsCase{"Tiny", -1, 0, 1, 1, 0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextDcTest, MetricsReportTheFontsStyle) {
  LOGFONTW font = Font(kTestFontFaceName, -16);
  font.lfWeight = FW_BOLD;
  font.lfItalic = 1;
  font.lfUnderline = 1;
  font.lfCharSet = GB2312_CHARSET;
  UseFont(font);
  TEXTMETRICW tm;
  ASSERT_TRUE(GetTextMetricsW(dc_, &tm));
  EXPECT_EQ(tm.tmWeight, FW_BOLD);
  EXPECT_NE(tm.tmItalic, 0);
  EXPECT_NE(tm.tmUnderlined, 0);
  EXPECT_EQ(tm.tmStruckOut, 0);
  EXPECT_EQ(tm.tmCharSet, GB2312_CHARSET);
}

TEST_F(TextDcTest, ExtentCountsCharactersNotSurrogateHalves) {
  UseTestFont();
  struct Case {
    std::u16string text;
    LONG width;
  };
  // The emoji is two UTF-16 units but one character, so "a" plus emoji measures 16 pixels, not 24.
  // Carriage return and line feed add nothing.
  const Case cases[] = {{u"", 0},
                        {u"abc", 3 * kAdvance},
                        {u"a b", 3 * kAdvance},
                        {u"a\U0001F600", 2 * kAdvance},
                        {u"a\r\n", kAdvance}};
  for (const Case& c : cases) {
    SIZE size{};
    ASSERT_TRUE(GetTextExtentPoint32W(dc_, c.text.c_str(), static_cast<int>(c.text.size()), &size));
    EXPECT_EQ(size.cx, c.width) << std::string(c.text.begin(), c.text.end());
    // The height is a full cell even for the empty string.
    EXPECT_EQ(size.cy, kCell);
  }
}

TEST_F(TextDcTest, CharWidthsOfARange) {
  UseTestFont();
  INT widths[4] = {};
  // Both ends are included: 0x1F to 0x22 fills exactly four widths.
  ASSERT_TRUE(GetCharWidth32W(dc_, 0x1F, 0x22, widths));
  EXPECT_EQ(widths[0], 0) << "control characters take no room";
  EXPECT_EQ(widths[1], kAdvance);
  EXPECT_EQ(widths[3], kAdvance);
  // A reversed range fails, as does a null buffer.
  EXPECT_FALSE(GetCharWidth32W(dc_, 5, 4, widths));
  EXPECT_FALSE(GetCharWidth32W(dc_, 4, 5, nullptr));
}

TEST_F(TextDcTest, TextFaceCopiesTheNameWithItsTerminator) {
  UseFont(Font(u"Tahoma", -11));
  // A null buffer asks for the required size: six letters plus the terminator.
  const int needed = GetTextFaceW(dc_, 0, nullptr);
  EXPECT_EQ(needed, 7);
  WCHAR name[32] = {};
  EXPECT_EQ(GetTextFaceW(dc_, 32, name), 7);
  EXPECT_EQ(std::u16string(name), u"Tahoma");
  WCHAR small[4] = {u'x', u'x', u'x', u'x'};
  // Three letters and the terminator fill the buffer, and the result counts all four. The x filler
  // would expose a missing terminator.
  EXPECT_EQ(GetTextFaceW(dc_, 4, small), 4);
  EXPECT_EQ(std::u16string(small), u"Tah");
}

TEST_F(TextDcTest, TextFaceOfAFontWithoutAFaceNameIsTheMatchedFamily) {
  UseFont(Font(u"", -11));
  WCHAR name[64] = {};
  // A result of 1 would be the terminator alone, so more than 1 means a real name.
  EXPECT_GT(GetTextFaceW(dc_, 64, name), 1);
  EXPECT_NE(name[0], 0);
}

TEST_F(TextDcTest, MeasuringFailsOnBadArguments) {
  UseTestFont();
  HDC stale = CreateCompatibleDC(nullptr);
  // The handle keeps its non-null value after deletion, so the calls below must recognise a dead
  // DC, not just a null one.
  DeleteDC(stale);
  SIZE size{};
  TEXTMETRICW tm;
  INT width = 0;
  WCHAR name[8];
  EXPECT_FALSE(GetTextExtentPoint32W(stale, u"a", 1, &size));
  EXPECT_FALSE(GetTextExtentPoint32W(dc_, u"a", 1, nullptr));
  EXPECT_FALSE(GetTextExtentPoint32W(dc_, u"a", -1, &size));
  EXPECT_FALSE(GetTextMetricsW(stale, &tm));
  EXPECT_FALSE(GetTextMetricsW(dc_, nullptr));
  EXPECT_FALSE(GetCharWidth32W(stale, 'a', 'a', &width));
  EXPECT_EQ(GetTextFaceW(stale, 8, name), 0);
}

TEST_F(TextDcTest, StockFontIsUsedWhenNoneIsSelected) {
  TEXTMETRICW tm;
  ASSERT_TRUE(GetTextMetricsW(dc_, &tm));
  EXPECT_EQ(tm.tmHeight, 16) << "the system font's cell height";
  RECT rect{0, 0, 100, 40};
  // For a single line DrawTextW returns the text height, which matches tmHeight above.
  EXPECT_EQ(DrawTextW(dc_, u"Ok", -1, &rect, DT_SINGLELINE), 16);
  EXPECT_GT(InkCount(), 0);
}

}  // namespace
}  // namespace win::testing_text
