// The check box's colour ramp, box, tick and caption placement drawn into a memory DC.
#include "controls/checkbox/checkbox_drawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "controls/checkbox/gradient.h"
#include "platform/testing/layer_test.h"
#include "platform/text/text.h"
#include "tests/support/controls/memory_canvas.h"

namespace checkbox {
namespace {

using test_support::MemoryCanvas;
using win::RGB;

// Near-black that none of the expected box colours use, so reading it back shows the drawing did
// not reach that point.
constexpr win::COLORREF kPaper = RGB(1, 2, 3);
constexpr win::COLORREF kOutline = RGB(28, 81, 128);
constexpr win::COLORREF kGreyOutline = RGB(160, 160, 160);
constexpr win::COLORREF kTick = RGB(33, 161, 33);
constexpr win::COLORREF kGreyTick = RGB(198, 197, 201);

TEST(GradientColor2, RampStepsEachChannelAndRoundsHalfToEven) {
  std::vector<win::COLORREF> ramp;
  GradientColor2(RGB(176, 176, 167), RGB(241, 239, 223), 21, ramp);
  ASSERT_EQ(ramp.size(), 21u);
  EXPECT_EQ(ramp[0], RGB(176, 176, 167));
  EXPECT_EQ(ramp[1], RGB(179, 179, 170));   // 179.25, 179.15, 169.8
  EXPECT_EQ(ramp[2], RGB(182, 182, 173));   // 182.5 goes to the even 182
  EXPECT_EQ(ramp[10], RGB(208, 208, 195));  // 208.5, 207.5, 195
  EXPECT_EQ(ramp[20], RGB(241, 239, 223));

  // A falling ramp, written into the vector that still holds the first one. The old entries must
  // be replaced, not appended to, or front() would still be the earlier start colour.
  GradientColor2(RGB(255, 240, 207), RGB(248, 179, 48), 21, ramp);
  EXPECT_EQ(ramp.front(), RGB(255, 240, 207));
  EXPECT_EQ(ramp.back(), RGB(248, 179, 48));
}

TEST(GradientColor2, ShortDepths) {
  std::vector<win::COLORREF> ramp{RGB(9, 9, 9)};
  GradientColor2(RGB(1, 1, 1), RGB(2, 2, 2), 0, ramp);
  EXPECT_EQ(ramp, std::vector<win::COLORREF>{RGB(9, 9, 9)}) << "depth 0 changes nothing";
  GradientColor2(RGB(1, 1, 1), RGB(2, 2, 2), -3, ramp);
  EXPECT_EQ(ramp, std::vector<win::COLORREF>{RGB(9, 9, 9)});
  // With one entry there is no step to divide by (depth - 1 is 0), and the start colour alone is
  // expected. Depth 2 is the shortest ramp that reaches the end colour.
  GradientColor2(RGB(10, 20, 30), RGB(200, 200, 200), 1, ramp);
  EXPECT_EQ(ramp, std::vector<win::COLORREF>{RGB(10, 20, 30)});
  GradientColor2(RGB(10, 20, 30), RGB(200, 0, 40), 2, ramp);
  EXPECT_EQ(ramp, (std::vector<win::COLORREF>{RGB(10, 20, 30), RGB(200, 0, 40)}));
}

// The box is 13 pixels square and alignment 0 to 3 puts it left, right, top or bottom, centred on
// the other axis. Any other tested value gives (0, 0). A control smaller than the box yields
// negative origins: 10 - 13 = -3, and its half -1.5 becomes -1.
TEST(CheckBoxDrawing, BoxOriginByAlignment) {
  struct Case {
    int alignment;
    double width, height;
    win::POINT origin;
  };
  // Centring pins the rounding from both sides: (100 - 13) / 2 = 43.5 gives 43, but (100.5 - 13) /
  // 2 = 43.75 gives 44. Neither plain truncation of the quotient nor half-to-even passes both.
  const Case cases[] = {
      {0, 100, 20, {0, 3}},  {1, 100, 20, {87, 3}}, {2, 100, 20, {43, 0}},
      {3, 100, 20, {43, 7}}, {4, 100, 20, {0, 0}},  {-1, 100, 20, {0, 0}},
      {0, 100, 14, {0, 0}},  {1, 10, 10, {-3, -1}}, {2, 100.5, 13, {44, 0}},
  };
  for (const Case& c : cases) {
    const win::POINT o = BoxOrigin(c.alignment, c.width, c.height);
    EXPECT_EQ(o.x, c.origin.x) << c.alignment << " " << c.width << "x" << c.height;
    EXPECT_EQ(o.y, c.origin.y) << c.alignment << " " << c.width << "x" << c.height;
  }
}

// A press dragged off the box keeps the hot look, and disabling wins even over a pressed mouse
// state.
TEST(CheckBoxDrawing, VisualStateFollowsMouseStateUnlessDisabled) {
  EXPECT_EQ(VisualStateOf(kStateNormal, true), VisualState::kNormal);
  EXPECT_EQ(VisualStateOf(kStatePressedOutside, true), VisualState::kHot);
  EXPECT_EQ(VisualStateOf(kStateHot, true), VisualState::kHot);
  EXPECT_EQ(VisualStateOf(kStatePressed, true), VisualState::kPressed);
  EXPECT_EQ(VisualStateOf(kStatePressed, false), VisualState::kDisabled);
}

class CheckBoxPixelsTest : public win::testing::LayerTest {
 protected:
  // Draws the box at (2, 2) and returns the pixel at (x, y) of the box.
  struct Drawn {
    // The 13 pixel box at (2, 2) leaves two paper pixels before it and five after it, so At() may
    // be asked for points just outside, such as -1 or 13.
    MemoryCanvas canvas{20, 20, kPaper};
    win::COLORREF At(int x, int y) const { return canvas.Pixel(2 + x, 2 + y); }
  };
  static void Draw(Drawn& d, VisualState state, bool checked) {
    DrawCheckBox(d.canvas.dc(), {2, 2}, state, checked);
  }
};

// Pixels with equal x + y share one ramp entry. Interior coordinates run from 1 to 11, so the sum
// runs from 2 to 22: offset 2 and depth 21 use the whole ramp exactly, while the normal look's
// offset 4 and depth 17 run past both ends.
TEST_F(CheckBoxPixelsTest, InteriorTakesTheRampOfItsAntiDiagonal) {
  struct Case {
    VisualState state;
    win::COLORREF from, to;
    int depth, offset;
  };
  const Case cases[] = {
      {VisualState::kNormal, RGB(226, 226, 221), RGB(255, 255, 255), 17, 4},
      {VisualState::kHot, RGB(255, 240, 207), RGB(248, 179, 48), 21, 2},
      {VisualState::kPressed, RGB(176, 176, 167), RGB(241, 239, 223), 21, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.state));
    std::vector<win::COLORREF> ramp;
    GradientColor2(c.from, c.to, c.depth, ramp);
    auto expected = [&](int x, int y) {
      // For the normal look (1, 1) gives 2 - 4 = -2, held at 0, and (11, 11) gives 22 - 4 = 18,
      // held at 16.
      const int i = std::clamp(x + y - c.offset, 0, c.depth - 1);
      return ramp[static_cast<std::size_t>(i)];
    };
    Drawn d;
    Draw(d, c.state, false);
    // Points (1, 11) and (11, 1) both sum to 12, so a ramp running along only one axis would fail
    // on them.
    for (const auto& [x, y] : {std::pair{1, 1}, {11, 11}, {1, 11}, {11, 1}, {2, 1}, {10, 11}}) {
      EXPECT_EQ(d.At(x, y), expected(x, y)) << x << "," << y;
    }
    // Only the hot look covers its centre with a flat colour. Column 3 is already inside that area
    // and column 2 still shows the ramp.
    const bool hot = c.state == VisualState::kHot;
    EXPECT_EQ(d.At(6, 6), hot ? RGB(247, 247, 245) : expected(6, 6));
    EXPECT_EQ(d.At(3, 9), hot ? RGB(247, 247, 245) : expected(3, 9));
    EXPECT_EQ(d.At(2, 9), expected(2, 9)) << "outside the hot centre";
    EXPECT_EQ(d.At(0, 0), kOutline);
    EXPECT_EQ(d.At(12, 6), kOutline);
    EXPECT_EQ(d.At(6, 12), kOutline);
    EXPECT_EQ(d.At(13, 6), kPaper);
    EXPECT_EQ(d.At(-1, 6), kPaper);
  }
}

// The three interior points lie on different anti-diagonals (sums 2, 12 and 22), so a ramp left in
// the disabled look would show up as a difference.
TEST_F(CheckBoxPixelsTest, DisabledBoxIsWhiteWithGreyOutline) {
  Drawn d;
  Draw(d, VisualState::kDisabled, false);
  EXPECT_EQ(d.At(1, 1), RGB(255, 255, 255));
  EXPECT_EQ(d.At(6, 6), RGB(255, 255, 255));
  EXPECT_EQ(d.At(11, 11), RGB(255, 255, 255));
  EXPECT_EQ(d.At(0, 0), kGreyOutline);
  EXPECT_EQ(d.At(12, 12), kGreyOutline);
  EXPECT_EQ(d.At(13, 13), kPaper);
}

// The tick falls from column 3 to 5 and climbs to column 9, three pixels high throughout, which
// makes 7 x 3 = 21 pixels.
TEST_F(CheckBoxPixelsTest, TickCoversItsSevenColumns) {
  // Column: first of its three rows.
  const std::pair<int, int> columns[] = {{3, 5}, {4, 6}, {5, 7}, {6, 6}, {7, 5}, {8, 4}, {9, 3}};
  for (const auto& [state, color] :
       {std::pair{VisualState::kNormal, kTick}, std::pair{VisualState::kDisabled, kGreyTick}}) {
    Drawn d;
    Draw(d, state, true);
    int tick_pixels = 0;
    // Counting exact matches over the whole box catches stray tick pixels away from the listed
    // columns, and also edges blended with the fill, which would no longer match.
    for (int y = 0; y < 13; ++y)
      for (int x = 0; x < 13; ++x)
        tick_pixels += d.At(x, y) == color ? 1 : 0;
    EXPECT_EQ(tick_pixels, 21);
    for (const auto& [x, top] : columns) {
      EXPECT_EQ(d.At(x, top), color) << x;
      EXPECT_EQ(d.At(x, top + 2), color) << x;
      EXPECT_NE(d.At(x, top - 1), color) << x;
      EXPECT_NE(d.At(x, top + 3), color) << x;
    }
  }
  Drawn unchecked;
  Draw(unchecked, VisualState::kNormal, false);
  EXPECT_NE(unchecked.At(3, 5), kTick);
}

// The caption stays 2 pixels clear of the 13 pixel box: it starts at 15 on the left, ends at 100 -
// 15 = 85 on the right, and ends at 40 - 15 = 25 above a bottom box. Centred captions get 2 spare
// pixels per side, so 30 becomes 34, from 33 to 67. An unknown alignment gives an empty rectangle
// and format 0.
TEST(CheckBoxCaption, RectangleAndAlignmentByBoxPlace) {
  struct Case {
    int alignment;
    win::RECT rect;
    win::UINT format;
  };
  // Control 100 x 40, caption 30 x 16.
  const Case cases[] = {
      {0, {15, 12, 45, 28}, win::DT_LEFT},  // the top 12.5 and bottom 28.5 go to even
      {1, {55, 12, 85, 28}, win::DT_RIGHT}, {2, {33, 15, 67, 31}, win::DT_CENTER},
      {3, {33, 9, 67, 25}, win::DT_CENTER}, {5, {0, 0, 0, 0}, 0},
  };
  for (const Case& c : cases) {
    const CaptionPlacement p = PlaceCaption(c.alignment, 100, 40, 30, 16);
    EXPECT_EQ(p.rect.left, c.rect.left) << c.alignment;
    EXPECT_EQ(p.rect.top, c.rect.top) << c.alignment;
    EXPECT_EQ(p.rect.right, c.rect.right) << c.alignment;
    EXPECT_EQ(p.rect.bottom, c.rect.bottom) << c.alignment;
    EXPECT_EQ(p.format, c.format) << c.alignment;
  }
}

class CheckBoxCaptionTest : public win::testing::LayerTest {};

TEST_F(CheckBoxCaptionTest, CaptionBesideTheBoxWithFocusRectangle) {
  MemoryCanvas canvas(100, 20, RGB(255, 255, 255));
  win::LOGFONTW lf{};
  lf.lfHeight = -8;  // advance 4, boxes 3 x 6, ascent 6
  std::copy_n(win::kTestFontFaceName, 19, lf.lfFaceName);
  win::HFONT font = win::CreateFontIndirectW(&lf);
  // The earlier font is kept so it can be selected back before DeleteObject; the new font must not
  // be in use by the DC when it is deleted.
  win::HGDIOBJ previous = win::SelectObject(canvas.dc(), font);
  // This width is what DrawCaption receives below as its last argument, giving the right edge 15 +
  // 8 = 23.
  EXPECT_EQ(TextWidthW(canvas.dc(), u"AB"), 8);
  CaptionLook look;
  look.text = u"AB";
  look.color = RGB(200, 0, 0);
  look.focused = true;
  DrawCaption(canvas.dc(), look, 100, 20, 8);
  // Rectangle (15, 2)-(23, 18); the text starts at its top left; the focus rectangle is one
  // pixel wider on each side.
  EXPECT_EQ(canvas.Pixel(15, 3), RGB(200, 0, 0));
  // The second letter starts one advance further on, at 15 + 4 = 19.
  EXPECT_EQ(canvas.Pixel(19, 3), RGB(200, 0, 0));
  const win::COLORREF white = RGB(255, 255, 255);
  // A column of 8 pixels must not be all white. The test asks only for fewer than 8 because a
  // focus rectangle is dotted and leaves gaps.
  EXPECT_LT(canvas.Count({23, 8, 24, 16}, white), 8) << "focus rectangle, right side";
  EXPECT_LT(canvas.Count({14, 8, 15, 16}, white), 8) << "focus rectangle, left side";
  EXPECT_EQ(canvas.Count({24, 0, 30, 20}, white), 6 * 20) << "nothing beyond it";
  EXPECT_EQ(canvas.Count({13, 0, 14, 20}, white), 20);
  win::SelectObject(canvas.dc(), previous);
  win::DeleteObject(font);
}

}  // namespace
}  // namespace checkbox
