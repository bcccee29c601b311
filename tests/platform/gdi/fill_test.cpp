/*
 * Checks the fills that need no source DC: FillRect, FrameRect, InvertRect, PatBlt and the region
 * fills, with solid, system, pattern and hatch brushes. Tests draw on the fixture's white bitmap,
 * or clear it to another colour first, then probe pixels just inside and just outside the shape.
 * Counting pixels of one colour catches strays that the probes miss. The later tests change DC
 * state, such as brush origin, colours and viewport, that affects how a brush is drawn.
 */
#include "tests/platform/gdi/gdi_fixture.h"

namespace win::testing_gdi {
namespace {

using FillTest = MemoryDcTest;

struct EdgeCase {
  const char* name;
  RECT rect;
  // The probes are given in pairs; the one-pixel case repeats its single inside point to fill both
  // places.
  POINT inside[2];
  POINT outside[2];
};

TEST_F(FillTest, FillRectCoversLeftTopAndLeavesOutRightBottom) {
  const EdgeCase cases[] = {
      {"plain", {2, 3, 10, 8}, {{2, 3}, {9, 7}}, {{10, 7}, {9, 8}}},
      {"one pixel", {5, 5, 6, 6}, {{5, 5}, {5, 5}}, {{6, 5}, {5, 6}}},
      {"clipped by bitmap", {-4, -4, 3, 3}, {{0, 0}, {2, 2}}, {{3, 2}, {2, 3}}},
  };
  HBRUSH red = CreateSolidBrush(kRed);
  for (const EdgeCase& c : cases) {
    SCOPED_TRACE(c.name);
    Clear(kWhite);
    ASSERT_TRUE(FillRect(dc_, &c.rect, red));
    for (POINT p : c.inside)
      EXPECT_EQ(Pixel(p.x, p.y), kRed);
    for (POINT p : c.outside)
      EXPECT_EQ(Pixel(p.x, p.y), kWhite);
  }
  DeleteObject(red);
}

TEST_F(FillTest, EmptyAndInvertedRectsDrawNothing) {
  HBRUSH red = CreateSolidBrush(kRed);
  // One rectangle has no width, the other has its right and bottom before its left and top. Both
  // calls report success, and the inverted one is not swapped round as PatBlt's negative sizes
  // are.
  for (RECT r : {RECT{5, 5, 5, 9}, RECT{9, 9, 3, 3}}) {
    EXPECT_TRUE(FillRect(dc_, &r, red));
  }
  EXPECT_EQ(Count(kRed), 0);
  DeleteObject(red);
}

TEST_F(FillTest, SystemColourBrushValuesAndNullBrush) {
  RECT r{0, 0, 4, 4};
  // A system colour index plus 1 may stand in for a brush handle; the 1 keeps index 0 from looking
  // like a null handle.
  ASSERT_TRUE(FillRect(dc_, &r, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)));
  EXPECT_EQ(Pixel(0, 0), GetSysColor(COLOR_BTNFACE));
  ASSERT_TRUE(FillRect(dc_, &r, static_cast<HBRUSH>(GetStockObject(NULL_BRUSH))));
  // The null brush draws nothing, so the colour from the first fill must still be there.
  EXPECT_EQ(Pixel(0, 0), GetSysColor(COLOR_BTNFACE));
}

TEST_F(FillTest, FrameRectDrawsOnlyTheInnerRing) {
  HBRUSH blue = CreateSolidBrush(kBlue);
  RECT r{4, 4, 10, 9};
  ASSERT_TRUE(FrameRect(dc_, &r, blue));
  EXPECT_EQ(Pixel(4, 4), kBlue);
  EXPECT_EQ(Pixel(9, 8), kBlue);
  EXPECT_EQ(Pixel(5, 5), kWhite);
  EXPECT_EQ(Pixel(10, 8), kWhite);
  EXPECT_EQ(Pixel(9, 9), kWhite);
  // The rectangle is 6 x 5. Top and bottom take 6 pixels each, and the sides add 3 each because
  // the corners are already counted: 18.
  EXPECT_EQ(Count(kBlue), 2 * 6 + 2 * 3);
  DeleteObject(blue);
}

TEST_F(FillTest, InvertRectTwiceRestores) {
  RECT r{1, 1, 6, 6};
  HBRUSH green = CreateSolidBrush(kGreen);
  // Puts green in columns 0 to 2, so the inverted area spans two colours: green turns to magenta
  // and white to black.
  RECT half{0, 0, 3, 24};
  FillRect(dc_, &half, green);
  InvertRect(dc_, &r);
  EXPECT_EQ(Pixel(1, 1), RGB(255, 0, 255));
  EXPECT_EQ(Pixel(5, 5), kBlack);
  InvertRect(dc_, &r);
  EXPECT_EQ(Pixel(1, 1), kGreen);
  EXPECT_EQ(Pixel(5, 5), kWhite);
  DeleteObject(green);
}

TEST_F(FillTest, PatBltOperationsWithARedBrush) {
  struct Case {
    DWORD rop;
    COLORREF background;
    COLORREF expected;
  };
  // Backgrounds differ from the expected results, so an operation that does nothing fails.
  // PATINVERT, for example, gives white ^ red = cyan.
  const Case cases[] = {
      {PATCOPY, kWhite, kRed},
      {BLACKNESS, kWhite, kBlack},
      {WHITENESS, kBlack, kWhite},
      {DSTINVERT, kRed, RGB(0, 255, 255)},
      {PATINVERT, kWhite, RGB(0, 255, 255)},
  };
  HBRUSH red = CreateSolidBrush(kRed);
  HGDIOBJ old = SelectObject(dc_, red);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rop);
    Clear(c.background);
    ASSERT_TRUE(PatBlt(dc_, 2, 2, 4, 4, c.rop));
    EXPECT_EQ(Pixel(2, 2), c.expected);
    EXPECT_EQ(Pixel(5, 5), c.expected);
    EXPECT_EQ(Pixel(6, 6), c.background);
    EXPECT_EQ(Pixel(1, 2), c.background);
  }
  SelectObject(dc_, old);
  DeleteObject(red);
}

TEST_F(FillTest, PatBltNegativeExtentsNormalise) {
  // Negative sizes extend left and up from (6, 6), which is itself left out: columns 3 to 5 and
  // rows 4 to 5, 6 pixels in all.
  ASSERT_TRUE(PatBlt(dc_, 6, 6, -3, -2, BLACKNESS));
  EXPECT_EQ(Pixel(3, 4), kBlack);
  EXPECT_EQ(Pixel(5, 5), kBlack);
  EXPECT_EQ(Pixel(6, 6), kWhite);
  EXPECT_EQ(Count(kBlack), 6);
}

TEST_F(FillTest, PatternBrushTilesFromTheBrushOrigin) {
  // 2x1 pattern: red, blue.
  const std::uint32_t bits[2] = {0x00FF0000, 0x000000FF};
  HBITMAP pattern = CreateBitmap(2, 1, 1, 32, bits);
  HBRUSH brush = CreatePatternBrush(pattern);
  DeleteObject(pattern);  // the brush keeps its own copy
  RECT r{0, 0, 4, 1};
  FillRect(dc_, &r, brush);
  EXPECT_EQ(Pixel(0, 0), kRed);
  EXPECT_EQ(Pixel(1, 0), kBlue);
  EXPECT_EQ(Pixel(2, 0), kRed);
  // With the origin at 1, pixel x takes pattern column (x - 1) mod 2. Pixel 0 gives -1, which must
  // wrap to column 1, blue.
  SetBrushOrgEx(dc_, 1, 0, nullptr);
  FillRect(dc_, &r, brush);
  EXPECT_EQ(Pixel(0, 0), kBlue);
  EXPECT_EQ(Pixel(1, 0), kRed);
  DeleteObject(brush);
}

TEST_F(FillTest, MonochromePatternTakesTextAndBackgroundColours) {
  const unsigned char bits[2] = {0x40, 0};  // 0 1 (1 bit per pixel, word-aligned rows)
  HBITMAP pattern = CreateBitmap(2, 1, 1, 1, bits);
  HBRUSH brush = CreatePatternBrush(pattern);
  SetTextColor(dc_, kRed);
  SetBkColor(dc_, kGreen);
  RECT r{0, 0, 2, 1};
  // The brush is monochrome, so its colours come from the DC: the 0 bit draws in the text colour
  // and the 1 bit in the background colour.
  FillRect(dc_, &r, brush);
  EXPECT_EQ(Pixel(0, 0), kRed);
  EXPECT_EQ(Pixel(1, 0), kGreen);
  DeleteObject(brush);
  DeleteObject(pattern);
}

TEST_F(FillTest, HatchGapsFollowTheBackgroundMode) {
  HBRUSH hatch = CreateHatchBrush(HS_HORIZONTAL, kBlue);
  SetBkColor(dc_, kGreen);
  RECT r{0, 0, 8, 8};
  struct Case {
    int mode;
    COLORREF gap;
  };
  // OPAQUE paints the gaps between hatch lines with the background colour, while TRANSPARENT
  // leaves the red from Clear.
  for (const Case& c : {Case{OPAQUE, kGreen}, Case{TRANSPARENT, kRed}}) {
    SCOPED_TRACE(c.mode);
    Clear(kRed);
    SetBkMode(dc_, c.mode);
    ASSERT_TRUE(FillRect(dc_, &r, hatch));
    EXPECT_EQ(Pixel(3, 4), kBlue);  // the line
    EXPECT_EQ(Pixel(3, 3), c.gap);
    EXPECT_EQ(Pixel(8, 4), kRed);
  }
  DeleteObject(hatch);
}

TEST_F(FillTest, FillRgnAndFrameRgnUseLogicalCoordinates) {
  HRGN rgn = CreateRectRgn(2, 2, 8, 8);
  HBRUSH red = CreateSolidBrush(kRed);
  // Shifts logical coordinates by 10, so the region at column 2 is filled from column 12 of the
  // bitmap.
  SetViewportOrgEx(dc_, 10, 0, nullptr);
  ASSERT_TRUE(FillRgn(dc_, rgn, red));
  EXPECT_EQ(GetPixel(dc_, 2, 2), kRed);  // GetPixel is logical too
  // Restored before Clear, which draws through the same DC and would otherwise miss columns 0 to
  // 9.
  SetViewportOrgEx(dc_, 0, 0, nullptr);
  EXPECT_EQ(Pixel(12, 2), kRed);
  EXPECT_EQ(Pixel(2, 2), kWhite);
  Clear(kWhite);
  // The 2 is the thickness of the vertical sides and the 1 that of the horizontal ones. Columns 2
  // and 3 are painted in row 3, but column 4 only in row 2.
  ASSERT_TRUE(FrameRgn(dc_, rgn, red, 2, 1));
  EXPECT_EQ(Pixel(3, 2), kRed);
  EXPECT_EQ(Pixel(3, 3), kRed);
  EXPECT_EQ(Pixel(4, 3), kWhite);
  EXPECT_EQ(Pixel(4, 2), kRed);
  DeleteObject(rgn);
  DeleteObject(red);
}

}  // namespace
}  // namespace win::testing_gdi
