// TextOut / ExtTextOut with the test font: alignment, current position, options, decorations and
// turned text.
#include <gtest/gtest.h>

#include "tests/platform/text/text_fixture.h"

namespace win::testing_text {
namespace {

// Draws short strings with the test font into a memory device context and compares the bounding
// box of the ink, or single pixels, with exact values. The font's box glyphs make this possible: a
// box is 7 pixels wide and 12 high, sits on the baseline and advances by 8, in a cell 16 high. Two
// parameterized suites cover alignment and turned text, where each case carries the expected ink
// rectangle. The plain tests share the fixture's device context, and select a font before they
// draw.
struct TextAlignCase {
  const char* name;
  UINT align;
  RECT ink;  // for "ab" at (50, 30)
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const TextAlignCase& c, std::ostream* os) {
  *os << c.name;
}

class TextOutAlignment : public TextDcTest, public ::testing::WithParamInterface<TextAlignCase> {};

TEST_P(TextOutAlignment, PlacesTheReferencePoint) {
  UseTestFont();
  SetTextAlign(dc_, GetParam().align);
  ASSERT_TRUE(TextOutW(dc_, 50, 30, u"ab", 2));
  EXPECT_EQ(InkBox(), GetParam().ink);
}

// "ab" advances by 16 but inks only 15 columns, since the gap after the last box stays blank.
// Right alignment therefore starts at 50 - 16 = 34 and inks up to 49, and centring starts at 50 -
// 8 = 42. Vertically, the baseline case starts at 30 - 12 = 18, and the bottom case at 30 - 16 =
// 14, which leaves the 4 descent rows empty.
INSTANTIATE_TEST_SUITE_P(
    TestFont, TextOutAlignment,
    ::testing::Values(TextAlignCase{"LeftTop", TA_LEFT | TA_TOP, {50, 30, 65, 42}},
                      TextAlignCase{"RightTop", TA_RIGHT | TA_TOP, {34, 30, 49, 42}},
                      TextAlignCase{"CenterTop", TA_CENTER | TA_TOP, {42, 30, 57, 42}},
                      TextAlignCase{"LeftBaseline", TA_LEFT | TA_BASELINE, {50, 18, 65, 30}},
                      TextAlignCase{"LeftBottom", TA_LEFT | TA_BOTTOM, {50, 14, 65, 26}},
                      TextAlignCase{"RightBaseline", TA_RIGHT | TA_BASELINE, {34, 18, 49, 30}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextDcTest, UpdateCpDrawsAtAndMovesTheCurrentPosition) {
  UseTestFont();
  SetTextAlign(dc_, TA_UPDATECP);
  MoveToEx(dc_, 10, 20, nullptr);
  // With TA_UPDATECP the coordinates passed here are ignored: "ab" starts at the current position
  // (10, 20) and moves it to x = 26, where "c" then starts.
  TextOutW(dc_, 0, 0, u"ab", 2);
  TextOutW(dc_, 0, 0, u"c", 1);
  POINT position{};
  GetCurrentPositionEx(dc_, &position);
  EXPECT_EQ(position, (POINT{10 + 3 * kAdvance, 20}));
  EXPECT_EQ(InkBox(), (RECT{10, 20, 10 + 2 * kAdvance + kBoxWidth, 20 + kAscent}));

  // The right-aligned "d" ends at x = 34 and leaves the position at its start, 34 - 8 = 26.
  SetTextAlign(dc_, TA_UPDATECP | TA_RIGHT);
  TextOutW(dc_, 0, 0, u"d", 1);
  GetCurrentPositionEx(dc_, &position);
  EXPECT_EQ(position, (POINT{10 + 2 * kAdvance, 20})) << "right-aligned text moves it back";
}

TEST_F(TextDcTest, ExtTextOutOpaqueFillsTheRectangleAndClippedLimitsTheText) {
  UseTestFont();
  SetBkColor(dc_, kRed);
  // The boxes of "abc" cover columns 0-6, 8-14 and 16-22, so this rectangle cuts through the first
  // and third, and its bottom at 10 cuts off the last two rows.
  RECT rect{5, 5, 20, 10};
  ASSERT_TRUE(ExtTextOutW(dc_, 0, 0, ETO_OPAQUE | ETO_CLIPPED, &rect, u"abc", 3, nullptr));
  EXPECT_EQ(Pixel(15, 9), kRed) << "the opaque rectangle between two boxes";
  EXPECT_EQ(Pixel(5, 5), kBlack) << "text over it";
  EXPECT_EQ(InkBox(), (RECT{5, 5, 20, 10})) << "nothing outside the rectangle";

  Clear();
  ASSERT_TRUE(ExtTextOutW(dc_, 0, 0, ETO_OPAQUE, &rect, u"abc", 3, nullptr));
  EXPECT_EQ(InkBox(), (RECT{0, 0, 23, kAscent})) << "without ETO_CLIPPED the text goes on";
  EXPECT_EQ(Pixel(19, 9), kBlack);
  EXPECT_EQ(Pixel(7, 6), kRed);
}

TEST_F(TextDcTest, ExtTextOutWithoutTextOnlyFills) {
  UseTestFont();
  SetBkColor(dc_, kRed);
  RECT rect{2, 3, 6, 7};
  // A null string is accepted with a count of 0, and the fill still happens.
  ASSERT_TRUE(ExtTextOutW(dc_, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr));
  EXPECT_EQ(InkBox(), rect);
  EXPECT_EQ(Pixel(2, 3), kRed);
}

TEST_F(TextDcTest, ExtTextOutAdvancesOverrideTheFont) {
  UseTestFont();
  // The boxes now start at 0, 20 and 40, so the ink ends at 40 + 7 = 47, and column 8, where the
  // font's own advance would put "b", stays blank.
  const INT dx[] = {20, 20, 20};
  ExtTextOutW(dc_, 0, 0, 0, nullptr, u"abc", 3, dx);
  EXPECT_TRUE(IsInk(20, 0));
  EXPECT_TRUE(IsInk(40, 0));
  EXPECT_FALSE(IsInk(8, 0));
  EXPECT_EQ(InkBox(), (RECT{0, 0, 47, kAscent}));
}

TEST_F(TextDcTest, UnderlineAndStrikeOutFollowTheFont) {
  LOGFONTW font = Font(kTestFontFaceName, -kCell);
  font.lfUnderline = 1;
  font.lfStrikeOut = 1;
  UseFont(font);
  // Three advances make 24 columns: the underline includes the gap after the last box, column 23,
  // and stops before column 24.
  TextOutW(dc_, 0, 0, u"a b", 3);
  EXPECT_TRUE(IsInk(10, kAscent + 1)) << "underline under the space";
  EXPECT_TRUE(IsInk(23, kAscent + 1));
  EXPECT_FALSE(IsInk(24, kAscent + 1));
  EXPECT_TRUE(IsInk(10, kAscent - kAscent / 2)) << "strike-out through the space";
  EXPECT_FALSE(IsInk(10, kAscent - kAscent / 2 - 1));
}

struct TurnCase {
  const char* name;
  // In tenths of a degree, counter-clockwise from the x axis.
  LONG escapement;
  RECT ink;  // for "ab" at (100, 40), TA_LEFT | TA_TOP
};

void PrintTo(const TurnCase& c, std::ostream* os) {
  *os << c.name;
}

class TurnedText : public TextDcTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(TurnedText, RunsInTheEscapementDirection) {
  UseTestFont(-kCell, GetParam().escapement);
  TextOutW(dc_, 100, 40, u"ab", 2);
  EXPECT_EQ(InkBox(), GetParam().ink);
}

INSTANTIATE_TEST_SUITE_P(
    TestFont, TurnedText,
    ::testing::Values(
        TurnCase{"Upright", 0, {100, 40, 115, 52}},
        // Downwards, glyph tops towards +x: the cell lies left of the reference point.
        TurnCase{"Down2700", 2700, {88, 40, 100, 55}},
        // Upwards, glyph tops towards -x: the cell lies right of the reference point.
        TurnCase{"Up900", 900, {100, 25, 112, 40}},
        TurnCase{"UpsideDown1800", 1800, {85, 28, 100, 40}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextDcTest, DownwardTextGlyphsHaveTheirTopsTowardsPlusX) {
  // The first box's gap column (u = 7) is a blank row of the turned cell; its rows below the
  // baseline (descent) lie at smaller x than the box.
  UseTestFont(-kCell, 2700);
  // Row v of the upright glyph lands at x = 99 - v and its column u at y = 40 + u, so (88, 46) is
  // the last row (v = 11) and last column (u = 6) of the box.
  TextOutW(dc_, 100, 40, u"a", 1);
  EXPECT_TRUE(IsInk(99, 40)) << "top of the box at the reference point's column";
  EXPECT_TRUE(IsInk(88, 46)) << "bottom of the box 12 columns to the left";
  EXPECT_FALSE(IsInk(87, 46)) << "the descent is empty";
  EXPECT_FALSE(IsInk(95, 47)) << "the box is 7 rows long";
}

TEST_F(TextDcTest, DownwardCaptionInAReversedRectangle) {
  // A vertical bar passes a rectangle whose left edge is its right edge.
  UseTestFont(-kCell, 2700);
  // The text hangs from the left value, 60, and its 12 rows of ink reach back to 60 - 12 = 48,
  // between the two swapped edges.
  RECT rect{60, 10, 40, 100};
  DrawTextW(dc_, u"ab", -1, &rect, DT_SINGLELINE);
  EXPECT_EQ(InkBox(), (RECT{48, 10, 60, 25}));
}

TEST_F(TextDcTest, TextOutFailsOnBadArguments) {
  UseTestFont();
  EXPECT_FALSE(TextOutW(nullptr, 0, 0, u"a", 1));
  EXPECT_FALSE(TextOutW(dc_, 0, 0, nullptr, 1));
  EXPECT_FALSE(TextOutW(dc_, 0, 0, u"a", -1));
  EXPECT_TRUE(TextOutW(dc_, 0, 0, u"", 0));
  // Also proves that the three rejected calls drew nothing.
  EXPECT_EQ(InkCount(), 0);
}

}  // namespace
}  // namespace win::testing_text
