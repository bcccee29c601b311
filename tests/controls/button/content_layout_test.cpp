/*
 * Checks where the caption, picture, drop-down symbol and separator go, using sizes passed in as
 * numbers so that no drawing or font measuring is involved. Each placement case starts from the
 * same look, changes a few fields and compares whole rectangles. The remaining tests cover the
 * width available for measuring the caption, the symbol's pressed offsets, the separator condition
 * and the choice of picture by state.
 */
#include "controls/button/content_layout.h"

#include <gtest/gtest.h>

#include "platform/testing/layer_test.h"

namespace button {
namespace {

// RECT has no equality operator, so the edges are compared one by one.
bool SameRect(const win::RECT& a, const win::RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::string Describe(const win::RECT& r) {
  return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " +
         std::to_string(r.right) + ", " + std::to_string(r.bottom) + ")";
}

// Any handle marks a picture as set; the layout only reads sizes.
int dummy_picture = 0;
const ButtonPicture kSomePicture{kPictureBitmap, &dummy_picture, 423, 423};  // 16 x 16

class ContentLayoutTest : public win::testing::LayerTest {};

// setup is a plain function pointer, so the lambdas in the table cannot capture anything. caption
// and picture are the measured sizes, and a picture width of 0 means that no picture is set.
struct LayoutCase {
  const char* name;
  void (*setup)(ButtonLook&);
  int width, height;
  win::SIZE caption, picture;
  win::RECT expected_caption, expected_picture;
};

TEST_F(ContentLayoutTest, CaptionAndPicturePlacement) {
  // In the first case the caption starts at (80 - 40) / 2 = 20. Vertically (24 - 13) / 2 is 5.5,
  // and the expected top is 5. With a drop-down symbol the same caption starts at 12, 8 further
  // left.
  const LayoutCase cases[] = {
      {"centred caption", [](ButtonLook&) {}, 80, 24, {40, 13}, {0, 0}, {20, 5, 60, 18}, {}},
      {"drop-down symbol moves the centred caption left",
       [](ButtonLook& l) { l.drop_down_symbol = 6; },
       80,
       24,
       {40, 13},
       {0, 0},
       {12, 5, 52, 18},
       {}},
      {"left caption pushed right of a left picture",
       [](ButtonLook& l) {
         // The picture ends at 19 and the caption begins right after it at 20.
         l.caption_align = 0;
         l.picture_align = 0;
       },
       80,
       24,
       {40, 13},
       {16, 16},
       {20, 5, 62, 18},
       {3, 4, 19, 20}},
      {"picture just left of a centred caption",
       [](ButtonLook& l) { l.picture_align = 1; },
       80,
       24,
       {40, 13},
       {16, 16},
       {28, 5, 68, 18},
       {8, 4, 24, 20}},
      {"picture above the caption",
       [](ButtonLook& l) { l.picture_align = 6; },
       80,
       40,
       {40, 13},
       {16, 16},
       {20, 21, 60, 34},
       {32, 3, 48, 19}},
      {"picture below the caption",
       [](ButtonLook& l) { l.picture_align = 8; },
       80,
       40,
       {40, 13},
       {16, 16},
       {20, 5, 60, 18},
       {32, 20, 48, 36}},
      {"picture at the bottom edge",
       [](ButtonLook& l) { l.picture_align = 7; },
       80,
       40,
       {40, 13},
       {16, 16},
       {20, 5, 60, 18},
       {32, 20, 48, 36}},
      {"picture at the top edge with drop-down parts",
       [](ButtonLook& l) {
         // The separator alone moves both centred parts left by 8: the picture from 32 to 24 and
         // the caption from 20 to 12.
         l.picture_align = 5;
         l.drop_down_separator = true;
       },
       80,
       40,
       {40, 13},
       {16, 16},
       {12, 21, 52, 34},
       {24, 4, 40, 20}},
      {"right picture cuts a long caption",
       [](ButtonLook& l) {
         // The caption has to end at 60, 2 pixels before the picture at 62. Its left edge is
         // expected to go negative, to -18, instead of the caption covering the picture.
         l.caption_align = 0;
         l.picture_align = 2;
       },
       80,
       24,
       {70, 13},
       {16, 16},
       {-18, 5, 60, 18},
       {62, 4, 78, 20}},
      {"picture right of a centred caption",
       [](ButtonLook& l) { l.picture_align = 3; },
       80,
       24,
       {20, 13},
       {16, 16},
       {26, 5, 46, 18},
       {50, 4, 66, 20}},
      {"centred picture behind a centred caption",
       [](ButtonLook& l) { l.picture_align = 4; },
       80,
       24,
       {20, 13},
       {16, 16},
       {22, 5, 42, 18},
       {32, 4, 48, 20}},
      {"spaces only count as no caption for the picture",
       [](ButtonLook& l) {
         // The picture is centred at (80 - 16) / 2 = 32 despite its left alignment, which would
         // put it at 3. The blank caption is still laid out, 8 pixels right of its centred
         // position 31.
         l.caption = u"   ";
         l.picture_align = 0;
       },
       80,
       24,
       {18, 13},
       {16, 16},
       {39, 5, 57, 18},
       {32, 4, 48, 20}},
      {"right caption makes room for the drop-down parts",
       [](ButtonLook& l) {
         // The right edge stops at 60, which keeps the caption clear of the symbol starting at 65.
         l.caption_align = 2;
         l.drop_down_symbol = 6;
       },
       80,
       24,
       {20, 13},
       {0, 0},
       {40, 5, 60, 18},
       {}},
      {"style 13 keeps the caption 4 pixels inside",
       [](ButtonLook& l) {
         // The 40 by 13 caption does not fit, so it is cut to the area inside the margin: 4 to 26
         // of 30 across and 4 to 6 of 10 down.
         l.button_style = 13;
         l.caption_align = 0;
       },
       30,
       10,
       {40, 13},
       {0, 0},
       {4, 4, 26, 6},
       {}},
      {"pressed style 0 moves caption and picture by one",
       [](ButtonLook& l) {
         // Same sizes as the centred picture case above, with both rectangles one pixel further
         // right and down.
         l.button_style = 0;
         l.button_state = kStatePressed;
         l.picture_align = 4;
       },
       80,
       24,
       {20, 13},
       {16, 16},
       {23, 6, 43, 19},
       {33, 5, 49, 21}},
      {"pressed style 2 moves nothing",
       [](ButtonLook& l) {
         // The result equals the plain centred caption, so the pressed offset depends on the
         // style.
         l.button_style = 2;
         l.button_state = kStatePressed;
       },
       80,
       24,
       {40, 13},
       {0, 0},
       {20, 5, 60, 18},
       {}},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    ButtonLook look;
    look.button_style = 4;
    look.caption = u"Caption";
    // Keeps the look and the passed size in agreement: a picture is set only when the case gives
    // it a width.
    if (c.picture.cx > 0)
      look.picture_normal = kSomePicture;
    // Runs after the defaults, so a case can override the style or the caption.
    c.setup(look);
    const ContentLayout layout = LayOutContent(look, c.width, c.height, c.caption, c.picture);
    EXPECT_TRUE(SameRect(layout.caption, c.expected_caption)) << Describe(layout.caption);
    EXPECT_TRUE(SameRect(layout.picture, c.expected_picture)) << Describe(layout.picture);
  }
}

TEST_F(ContentLayoutTest, MeasuringWidthLeavesRoomForTheDropDownParts) {
  ButtonLook look;
  // 80 less 8 for the margins. Either drop-down part takes another 8, and so does picture
  // alignment 2 or 3, even though no picture is set here.
  EXPECT_EQ(CaptionMeasureWidth(look, 80), 72);
  look.drop_down_symbol = 6;
  EXPECT_EQ(CaptionMeasureWidth(look, 80), 64);
  look.picture_align = 2;
  EXPECT_EQ(CaptionMeasureWidth(look, 80), 56);
  look.drop_down_symbol = 0;
  look.drop_down_separator = true;
  look.picture_align = 3;
  EXPECT_EQ(CaptionMeasureWidth(look, 80), 56);
}

TEST_F(ContentLayoutTest, SymbolRectangleAndItsPressedOffsets) {
  struct Case {
    int style, state, height;
    win::RECT expected;
  };
  // The symbol box runs from W - 15 to W and from H / 2 - 7 to H / 2 + 8. At height 23 both halves
  // round to even, so the box becomes 16 high. Pressed, it moves by 2 in style 0, by 1 in styles 5
  // and 10, and not at all in style 2.
  const Case cases[] = {
      {4, kStateNormal, 24, {65, 5, 80, 20}},
      {4, kStateNormal, 23, {65, 4, 80, 20}},  // r(4.5) = 4, r(19.5) = 20
      {0, kStatePressed, 24, {67, 7, 82, 22}},
      {5, kStatePressed, 24, {66, 6, 81, 21}},
      {10, kStatePressed, 24, {66, 6, 81, 21}},
      {2, kStatePressed, 24, {65, 5, 80, 20}},
  };
  for (const Case& c : cases) {
    ButtonLook look;
    look.button_style = c.style;
    look.button_state = c.state;
    look.drop_down_symbol = 6;
    const ContentLayout layout = LayOutContent(look, 80, c.height, {40, 13}, {0, 0});
    EXPECT_TRUE(SameRect(layout.symbol, c.expected))
        << "style " << c.style << " state " << c.state << ": " << Describe(layout.symbol);
  }
}

TEST_F(ContentLayoutTest, SeparatorOnlyWhenItClearsTheCaption) {
  ButtonLook look;
  look.drop_down_separator = true;
  look.caption_align = 0;
  EXPECT_TRUE(LayOutContent(look, 80, 24, {60, 13}, {0, 0}).separator);   // right 62 < 72
  // The limit is strict: a caption ending exactly at 72 already hides the separator.
  EXPECT_FALSE(LayOutContent(look, 80, 24, {70, 13}, {0, 0}).separator);  // right 72
  look.drop_down_separator = false;
  look.drop_down_symbol = 6;
  // The symbol alone brings no separator, however short the caption is.
  EXPECT_FALSE(LayOutContent(look, 80, 24, {10, 13}, {0, 0}).separator);
}

TEST_F(ContentLayoutTest, CurrentPictureFollowsStateAndCheck) {
  // Only the three distinct addresses matter, as they tell which picture was chosen.
  int a = 0, b = 0, c = 0;
  ButtonLook look;
  look.picture_normal = {kPictureBitmap, &a, 1, 1};
  look.picture_hot = {kPictureBitmap, &b, 1, 1};
  look.picture_down = {kPictureBitmap, &c, 1, 1};
  EXPECT_EQ(CurrentPicture(look).handle, &a);
  look.button_state = kStateHot;
  EXPECT_EQ(CurrentPicture(look).handle, &b);
  look.button_state = kStatePressed;
  EXPECT_EQ(CurrentPicture(look).handle, &c);
  look.picture_down = {};
  EXPECT_EQ(CurrentPicture(look).handle, &b) << "pressed falls back to the hot picture";
  look.button_state = kStateNormal;
  look.mode = kModeToggle;
  // The state is normal again, so the hot picture can only come from the check: down is empty and
  // hot is the next choice.
  look.value = true;
  EXPECT_EQ(CurrentPicture(look).handle, &b) << "checked counts as pressed";
  // With the down and hot pictures both empty, the normal one is the last fallback.
  look.picture_hot = {};
  EXPECT_EQ(CurrentPicture(look).handle, &a);
}

}  // namespace
}  // namespace button
