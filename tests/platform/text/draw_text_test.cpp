// DrawText layout and drawing with the built-in test font, whose metrics are exact.
#include <gtest/gtest.h>

#include "platform/system/system_testing.h"
#include "tests/platform/text/text_fixture.h"

namespace win::testing_text {
namespace {

struct CalcCase {
  const char* name;
  std::u16string text;
  RECT rect;
  UINT format;
  RECT expected;
};

void PrintTo(const CalcCase& c, std::ostream* os) {
  *os << c.name;
}

class DrawTextCalcRect : public TextDcTest, public ::testing::WithParamInterface<CalcCase> {};

TEST_P(DrawTextCalcRect, MeasuresWithoutDrawing) {
  UseTestFont();
  const CalcCase& c = GetParam();
  RECT rect = c.rect;
  int height = DrawTextW(dc_, c.text.c_str(), -1, &rect, c.format | DT_CALCRECT);
  EXPECT_EQ(rect, c.expected);
  EXPECT_EQ(height, c.expected.bottom - c.expected.top);
  EXPECT_EQ(InkCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    TestFont, DrawTextCalcRect,
    ::testing::Values(
        CalcCase{"SingleLineWidens", u"abcd", {10, 5, 12, 7}, DT_SINGLELINE, {10, 5, 42, 21}},
        CalcCase{
            "WordBreakWrapsAtSpaces", u"aaa bbb ccc", {0, 0, 60, 0}, DT_WORDBREAK, {0, 0, 56, 32}},
        CalcCase{"WordBreakFitsOnOneLine", u"aaa bb", {0, 0, 60, 0}, DT_WORDBREAK, {0, 0, 48, 16}},
        CalcCase{"LongWordStaysWholeAndOverflows",
                 u"abcdefghij",
                 {0, 0, 40, 0},
                 DT_WORDBREAK,
                 {0, 0, 80, 16}},
        CalcCase{"WordsAfterALongWordGoOnTheNextLine",
                 u"abcdefghij ab cd",
                 {0, 0, 40, 0},
                 DT_WORDBREAK,
                 {0, 0, 80, 32}},
        CalcCase{"EditControlBreaksALongWordBetweenCharacters",
                 u"abcdefghij",
                 {0, 0, 40, 0},
                 DT_WORDBREAK | DT_EDITCONTROL,
                 {0, 0, 40, 32}},
        CalcCase{"CjkBreaksBetweenCharacters",
                 u"\u4E2D\u6587\u5B57\u7B26\u6D4B\u8BD5",
                 {0, 0, 40, 0},
                 DT_WORDBREAK,
                 {0, 0, 40, 32}},
        CalcCase{"LineBreaksWithoutWordBreak", u"ab\r\ncde\nf", {0, 0, 5, 0}, 0, {0, 0, 24, 48}},
        CalcCase{"SingleLineIgnoresLineBreaks",
                 u"ab\r\ncd",
                 {0, 0, 5, 0},
                 DT_SINGLELINE,
                 {0, 0, 32, 16}},
        CalcCase{"PrefixIsNotMeasured", u"&File", {0, 0, 0, 0}, DT_SINGLELINE, {0, 0, 32, 16}},
        CalcCase{
            "DoubledPrefixShowsOneAmpersand", u"a&&b", {0, 0, 0, 0}, DT_SINGLELINE, {0, 0, 24, 16}},
        CalcCase{"NoPrefixKeepsAmpersands",
                 u"&File",
                 {0, 0, 0, 0},
                 DT_SINGLELINE | DT_NOPREFIX,
                 {0, 0, 40, 16}},
        CalcCase{"TabsExpandToEightAverageWidths",
                 u"a\tb",
                 {0, 0, 0, 0},
                 DT_SINGLELINE | DT_EXPANDTABS,
                 {0, 0, 72, 16}},
        CalcCase{"TabsWithoutExpansionHaveNoWidth",
                 u"a\tb",
                 {0, 0, 0, 0},
                 DT_SINGLELINE,
                 {0, 0, 16, 16}},
        CalcCase{"EmptyTextIsAnEmptyRectangle", u"", {3, 4, 50, 60}, DT_WORDBREAK, {3, 4, 3, 4}},
        CalcCase{"OnlyAPrefixIsEmpty", u"&", {3, 4, 50, 60}, DT_SINGLELINE, {3, 4, 3, 4}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextDcTest, CalcRectWithWordBreakMatchesButtonCaptionLayout) {
  // A 5-character caption measured in an 72-pixel-wide rectangle comes back as its own width,
  // so that a caller can centre it.
  UseTestFont();
  RECT rect{0, 0, 72, 24};
  DrawTextW(dc_, u"Hello", -1, &rect, DT_CALCRECT | DT_WORDBREAK);
  EXPECT_EQ(rect, (RECT{0, 0, 40, 16}));
}

struct AlignCase {
  const char* name;
  UINT format;
  RECT ink;  // for "ab" in the rectangle (10, 10, 110, 40)
};

void PrintTo(const AlignCase& c, std::ostream* os) {
  *os << c.name;
}

class DrawTextAlignment : public TextDcTest, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(DrawTextAlignment, PlacesTheLine) {
  UseTestFont();
  RECT rect{10, 10, 110, 40};
  int result = DrawTextW(dc_, u"ab", -1, &rect, GetParam().format);
  EXPECT_GT(result, 0);
  EXPECT_EQ(InkBox(), GetParam().ink);
}

INSTANTIATE_TEST_SUITE_P(
    TestFont, DrawTextAlignment,
    ::testing::Values(
        AlignCase{"LeftTop", DT_LEFT, {10, 10, 25, 22}},
        AlignCase{"Center", DT_CENTER, {52, 10, 67, 22}},
        AlignCase{"Right", DT_RIGHT, {94, 10, 109, 22}},
        AlignCase{"VCenterSingleLine", DT_VCENTER | DT_SINGLELINE, {10, 17, 25, 29}},
        AlignCase{"BottomSingleLine", DT_BOTTOM | DT_SINGLELINE, {10, 24, 25, 36}},
        AlignCase{"VCenterNeedsSingleLine", DT_VCENTER, {10, 10, 25, 22}},
        AlignCase{"CenterAndVCenter", DT_CENTER | DT_VCENTER | DT_SINGLELINE, {52, 17, 67, 29}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextDcTest, ReturnValueOfVerticallyPlacedLineReachesTheTextBottom) {
  UseTestFont();
  RECT rect{0, 0, 100, 40};
  EXPECT_EQ(DrawTextW(dc_, u"ab", -1, &rect, DT_SINGLELINE | DT_BOTTOM), 40);
  EXPECT_EQ(DrawTextW(dc_, u"ab", -1, &rect, DT_SINGLELINE | DT_VCENTER), 28);
  EXPECT_EQ(DrawTextW(dc_, u"ab\ncd", -1, &rect, 0), 32);
}

TEST_F(TextDcTest, WrappedLinesAreEachCentred) {
  UseTestFont();
  RECT rect{0, 0, 60, 100};
  DrawTextW(dc_, u"aaa bbb ccc", -1, &rect, DT_WORDBREAK | DT_CENTER);
  // "aaa bbb" is 56 wide -> x 2; "ccc" is 24 wide -> x 18, one cell lower.
  EXPECT_TRUE(IsInk(2, 0));
  EXPECT_FALSE(IsInk(1, 0));
  EXPECT_TRUE(IsInk(18, kCell));
  EXPECT_FALSE(IsInk(17, kCell));
  EXPECT_EQ(InkBox(), (RECT{2, 0, 57, kCell + kAscent}));
}

struct PrefixCase {
  const char* name;
  UINT format;
  bool boxes;
  bool underline;
};

void PrintTo(const PrefixCase& c, std::ostream* os) {
  *os << c.name;
}

class DrawTextPrefix : public TextDcTest, public ::testing::WithParamInterface<PrefixCase> {};

TEST_P(DrawTextPrefix, UnderlinesTheMarkedCharacter) {
  UseTestFont();
  RECT rect{0, 0, 100, 30};
  DrawTextW(dc_, u"a&bc", -1, &rect, DT_SINGLELINE | GetParam().format);
  const int underline_row = kAscent + 1;
  // The underline spans the whole advance of "b": columns 8 to 15.
  EXPECT_EQ(IsInk(8, underline_row), GetParam().underline);
  EXPECT_EQ(IsInk(15, underline_row), GetParam().underline);
  EXPECT_FALSE(IsInk(7, underline_row));
  EXPECT_FALSE(IsInk(16, underline_row));
  EXPECT_EQ(IsInk(0, 0), GetParam().boxes);
  EXPECT_EQ(IsInk(16, 0), GetParam().boxes);
  EXPECT_FALSE(IsInk(24, 0)) << "three characters drawn, the prefix takes no room";
}

INSTANTIATE_TEST_SUITE_P(TestFont, DrawTextPrefix,
                         ::testing::Values(PrefixCase{"Shown", 0, true, true},
                                           PrefixCase{"Hidden", DT_HIDEPREFIX, true, false},
                                           PrefixCase{"PrefixOnly", DT_PREFIXONLY, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextDcTest, NoPrefixDrawsTheAmpersandAndNoUnderline) {
  UseTestFont();
  RECT rect{0, 0, 100, 30};
  DrawTextW(dc_, u"a&bc", -1, &rect, DT_SINGLELINE | DT_NOPREFIX);
  EXPECT_FALSE(IsInk(8, kAscent + 1));
  EXPECT_TRUE(IsInk(24, 0));
}

TEST_F(TextDcTest, EndEllipsisShortensALineThatDoesNotFit) {
  UseTestFont();
  RECT rect{0, 0, 60, 20};
  DrawTextW(dc_, u"abcdefghij", -1, &rect, DT_SINGLELINE | DT_END_ELLIPSIS);
  // "abcd..." is seven 8-pixel cells: the last box ends at column 55.
  EXPECT_EQ(InkBox(), (RECT{0, 0, 55, kAscent}));

  Clear();
  DrawTextW(dc_, u"abcdefghij", -1, &rect, DT_SINGLELINE);
  EXPECT_EQ(InkBox(), (RECT{0, 0, 60, kAscent})) << "without the flag the text is clipped";

  Clear();
  DrawTextW(dc_, u"abc", -1, &rect, DT_SINGLELINE | DT_END_ELLIPSIS);
  EXPECT_EQ(InkBox(), (RECT{0, 0, 23, kAscent})) << "text that fits is left alone";
}

// However long the line, the cut keeps the longest prefix that fits with "..." (blanks before the
// cut dropped).
TEST_F(TextDcTest, EndEllipsisOfAVeryLongLineKeepsTheLongestPrefixThatFits) {
  UseTestFont();
  const struct {
    const char* name;
    std::u16string text;
    LONG ink_right;
  } cases[] = {
      {"OneLongWord", std::u16string(20000, u'a'), 55},  // "aaaa..."
      {"BlanksBeforeTheCut", u"abc" + std::u16string(30, u' ') + std::u16string(20000, u'x'),
       47},  // "abc..."
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Clear();
    RECT rect{0, 0, 60, 20};
    DrawTextW(dc_, c.text.c_str(), -1, &rect, DT_SINGLELINE | DT_END_ELLIPSIS);
    EXPECT_EQ(InkBox(), (RECT{0, 0, c.ink_right, kAscent}));
  }
}

TEST_F(TextDcTest, ClipsToTheRectangleUnlessNoClip) {
  UseTestFont();
  RECT rect{0, 0, 20, 8};
  DrawTextW(dc_, u"abcd", -1, &rect, DT_SINGLELINE);
  EXPECT_EQ(InkBox(), (RECT{0, 0, 20, 8}));
  Clear();
  DrawTextW(dc_, u"abcd", -1, &rect, DT_SINGLELINE | DT_NOCLIP);
  EXPECT_EQ(InkBox(), (RECT{0, 0, 31, kAscent}));
}

TEST_F(TextDcTest, OpaqueBackgroundFillsTheTextCells) {
  UseTestFont();
  SetBkMode(dc_, OPAQUE);
  SetBkColor(dc_, kRed);
  RECT rect{0, 0, 100, 40};
  DrawTextW(dc_, u"ab", -1, &rect, DT_SINGLELINE);
  EXPECT_EQ(Pixel(7, 0), kRed) << "the gap column of the first box";
  EXPECT_EQ(Pixel(15, kCell - 1), kRed) << "the descent rows";
  EXPECT_EQ(Pixel(16, 0), kWhite) << "nothing beyond the text";
  EXPECT_EQ(Pixel(0, kCell), kWhite);
  EXPECT_EQ(Pixel(0, 0), kBlack);

  Clear();
  SetBkMode(dc_, 3);  // any mode but OPAQUE draws transparently
  DrawTextW(dc_, u"ab", -1, &rect, DT_SINGLELINE);
  EXPECT_EQ(Pixel(7, 0), kWhite);
}

TEST_F(TextDcTest, DrawsInTheTextColourAtTheViewportOrigin) {
  UseTestFont();
  SetTextColor(dc_, kRed);
  SetViewportOrgEx(dc_, 30, 20, nullptr);
  RECT rect{0, 0, 100, 40};
  DrawTextW(dc_, u"a", -1, &rect, DT_SINGLELINE);
  EXPECT_EQ(Pixel(30, 20), kRed);
  EXPECT_EQ(InkBox(), (RECT{30, 20, 37, 32}));
}

TEST_F(TextDcTest, RespectsTheClipRegionOfTheDC) {
  UseTestFont();
  IntersectClipRect(dc_, 0, 0, 4, 100);
  RECT rect{0, 0, 100, 40};
  DrawTextW(dc_, u"ab", -1, &rect, DT_SINGLELINE);
  EXPECT_EQ(InkBox(), (RECT{0, 0, 4, kAscent}));
}

TEST_F(TextDcTest, RightToLeftReadingPutsTrailingSpaceOnTheLeft) {
  // In a right-to-left paragraph the trailing space is visually first, so the box moves right.
  UseTestFont();
  RECT rect{0, 0, 100, 20};
  DrawTextW(dc_, u"a ", -1, &rect, DT_SINGLELINE);
  EXPECT_EQ(InkBox().left, 0);
  Clear();
  DrawTextW(dc_, u"a ", -1, &rect, DT_SINGLELINE | DT_RTLREADING);
  EXPECT_EQ(InkBox().left, kAdvance);
  Clear();
  SetTextAlign(dc_, TA_RTLREADING);  // the DC's reading order has the same effect
  DrawTextW(dc_, u"a ", -1, &rect, DT_SINGLELINE);
  EXPECT_EQ(InkBox().left, kAdvance);
  Clear();
  TextOutW(dc_, 0, 0, u"a ", 2);
  EXPECT_EQ(InkBox().left, kAdvance);
}

TEST_F(TextDcTest, FailsOnBadArguments) {
  UseTestFont();
  RECT rect{0, 0, 100, 40};
  EXPECT_EQ(DrawTextW(nullptr, u"a", -1, &rect, 0), 0);
  EXPECT_EQ(DrawTextW(reinterpret_cast<HDC>(0x30012345), u"a", -1, &rect, 0), 0);
  EXPECT_EQ(DrawTextW(dc_, u"a", -1, nullptr, 0), 0);
  EXPECT_EQ(DrawTextW(dc_, nullptr, -1, &rect, 0), 0);
  EXPECT_EQ(InkCount(), 0);
}

TEST_F(TextDcTest, CountLimitsTheText) {
  UseTestFont();
  RECT rect{0, 0, 0, 0};
  DrawTextW(dc_, u"abcdef", 2, &rect, DT_CALCRECT | DT_SINGLELINE);
  EXPECT_EQ(rect.right, 2 * kAdvance);
}

TEST_F(TextDcTest, AnsiTextGoesThroughTheAnsiCodePage) {
  UseTestFont();
  const char* utf8_e_acute = "\xC3\xA9";
  RECT rect{0, 0, 0, 0};
  testing::SetAnsiCodePage(65001);
  DrawTextA(dc_, utf8_e_acute, -1, &rect, DT_CALCRECT | DT_SINGLELINE);
  EXPECT_EQ(rect.right, kAdvance) << "one character in UTF-8";
  rect = RECT{};
  testing::SetAnsiCodePage(1252);
  DrawTextA(dc_, utf8_e_acute, -1, &rect, DT_CALCRECT | DT_SINGLELINE);
  EXPECT_EQ(rect.right, 2 * kAdvance) << "two characters in code page 1252";
  rect = RECT{};
  DrawTextA(dc_, "&Open", 3, &rect, DT_CALCRECT | DT_SINGLELINE);
  EXPECT_EQ(rect.right, 2 * kAdvance) << "the count is in bytes";
}

}  // namespace
}  // namespace win::testing_text
