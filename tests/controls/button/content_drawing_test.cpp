// The content as drawn with the layer's test font (lfHeight -12: advance 6, a filled 5 x 9 box
// per character from the top of its line, 3 empty descent rows).
#include "controls/button/content_drawing.h"

#include <gtest/gtest.h>

#include "controls/button/color_math.h"
#include "memory_canvas.h"
#include "picture_fixtures.h"
#include "platform/testing/layer_test.h"

namespace button {
namespace {

using testing::MemoryCanvas;
using testing::PictureFixture;
using win::RGB;

// Both the canvas fill and the button's back colour, so a pixel that still has this value was not
// drawn on.
constexpr win::COLORREF kBody = RGB(200, 200, 200);
constexpr win::COLORREF kFore = RGB(10, 20, 30);
constexpr win::COLORREF kHover = RGB(250, 0, 0);

class ContentDrawingTest : public win::testing::LayerTest {
 protected:
  // The layer has to be up before a canvas is created, and TearDown goes the other way round:
  // canvas first, then the layer.
  void SetUp() override {
    LayerTest::SetUp();
    canvas_ = std::make_unique<MemoryCanvas>(40, 20, kBody);
    look_.button_style = 4;
    look_.caption = u"W";
    look_.back_color = kBody;
    look_.fore_color = kFore;
    look_.fore_color_hover = kHover;
  }
  void TearDown() override {
    canvas_.reset();
    LayerTest::TearDown();
  }
  void Draw() {
    // Without transparent mode the text would fill its background and could hide the effect copies
    // drawn under it.
    win::SetBkMode(canvas_->dc(), win::TRANSPARENT);
    DrawPictureAndCaption(canvas_->Surface(), look_);
  }
  win::COLORREF Pixel(int x, int y) { return canvas_->Pixel(x, y); }

  std::unique_ptr<MemoryCanvas> canvas_;
  ButtonLook look_;
};

// "W" measures 6 x 12 and is centred at (17, 4): its box covers x 17-21, y 4-12.
TEST_F(ContentDrawingTest, CaptionColourFollowsStateAndEnabled) {
  struct Case {
    const char* name;
    int state;
    bool enabled;
    win::COLORREF expected;
  };
  // The disabled case uses the hot state on purpose: grey must win over the hover colour.
  const Case cases[] = {
      {"normal", kStateNormal, true, kFore},
      {"pressed", kStatePressed, true, kFore},
      {"hot", kStateHot, true, kHover},
      {"disabled", kStateHot, false, win::GetSysColor(win::COLOR_GRAYTEXT)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    canvas_->Fill(kBody);
    look_.button_state = c.state;
    look_.enabled = c.enabled;
    Draw();
    // Two opposite corners of the box must be painted, and its neighbours to the left, right and
    // below must not be.
    EXPECT_EQ(Pixel(17, 4), c.expected);
    EXPECT_EQ(Pixel(21, 12), c.expected);
    EXPECT_EQ(Pixel(16, 4), kBody);
    EXPECT_EQ(Pixel(22, 4), kBody);
    EXPECT_EQ(Pixel(17, 13), kBody);
  }
}

TEST_F(ContentDrawingTest, CaptionEffectsDrawCopiesBeforeTheCaption) {
  struct Case {
    int effect;
    int x, y;  // a pixel only the effect copy covers
    win::COLORREF expected;
  };
  // The copies are one pixel off. Box x 17-21, y 4-12 moved up and left reaches (16, 3), and moved
  // down and right it reaches (22, 13). Effect 4 draws both, and effect 5 goes up and right.
  const Case cases[] = {
      {1, 16, 3, ShiftColor(kBody, 0.14f)},
      {2, 22, 13, RGB(236, 236, 236)},
      {3, 22, 13, RGB(192, 192, 192)},
      {4, 16, 3, ShiftColor(kBody, 0.1f)},
      {4, 22, 13, ShiftColor(kBody, 0.1f)},
      {5, 22, 3, ShiftColor(kBody, -0.1f)},
      {0, 22, 13, kBody},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.effect);
    canvas_->Fill(kBody);
    look_.caption_effects = c.effect;
    Draw();
    EXPECT_EQ(Pixel(c.x, c.y), c.expected);
    // A copy moved up and left covers this pixel too, so the fore colour here shows that the
    // caption is drawn last.
    EXPECT_EQ(Pixel(17, 4), kFore);
  }
}

TEST_F(ContentDrawingTest, DisabledEffectCopiesKeepTheirColours) {
  look_.caption_effects = 2;
  look_.enabled = false;
  Draw();
  EXPECT_EQ(Pixel(22, 13), RGB(236, 236, 236));
  // Only the caption itself turns grey when disabled; the copy keeps 236.
  EXPECT_EQ(Pixel(17, 4), win::GetSysColor(win::COLOR_GRAYTEXT));
}

TEST_F(ContentDrawingTest, AccessKeyIsUnderlinedAndAmpersandHidden) {
  look_.caption = u"&W";
  Draw();
  // Had the ampersand been drawn, the text would be 12 wide and start at x 14 instead of 17.
  EXPECT_EQ(Pixel(17, 4), kFore) << "the ampersand takes no room";
  EXPECT_EQ(Pixel(17, 14), kFore) << "underline one row below the baseline";
}

TEST_F(ContentDrawingTest, DropDownSymbolAndSeparator) {
  look_.caption = u"";
  look_.drop_down_symbol = 6;
  look_.drop_down_separator = true;
  Draw();
  // The separator pair at W - 16 and W - 15 from row 3 to row H - 4.
  EXPECT_EQ(Pixel(24, 3), ShiftColor(kBody, -0.1f));
  EXPECT_EQ(Pixel(25, 16), ShiftColor(kBody, 0.1f));
  EXPECT_EQ(Pixel(24, 17), kBody);
  // The symbol glyph is drawn in the fore colour inside (25, 3, 40, 18).
  int symbol_pixels = 0;
  // The scan starts at x 26, to the right of the separator columns 24 and 25.
  for (int y = 3; y < 18; ++y) {
    for (int x = 26; x < 40; ++x)
      symbol_pixels += Pixel(x, y) == kFore;
  }
  EXPECT_GT(symbol_pixels, 0);

  look_.enabled = false;
  canvas_->Fill(kBody);
  Draw();
  int grey_pixels = 0;
  for (int y = 3; y < 18; ++y) {
    for (int x = 26; x < 40; ++x)
      grey_pixels += Pixel(x, y) == win::GetSysColor(win::COLOR_GRAYTEXT);
  }
  // An equal count shows that disabling changes the symbol's colour and not its shape.
  EXPECT_EQ(grey_pixels, symbol_pixels);
}

TEST_F(ContentDrawingTest, PushOnHoverLiftsThePictureOverAGreyShadow) {
  // A 2 by 2 picture on the 40 by 20 canvas is centred at (19, 9) and covers x 19-20, y 9-10. The
  // lift moves it by 2 in both directions, so the grey copy and the picture do not overlap.
  auto fixture = PictureFixture::Bitmap24(
      {{RGB(0, 0, 255), RGB(0, 0, 255)}, {RGB(0, 0, 255), RGB(0, 0, 255)}});
  look_.caption = u"";
  look_.picture_normal = fixture->picture();
  look_.picture_push_on_hover = true;
  look_.picture_shadow = true;
  look_.button_state = kStateHot;
  Draw();
  // Centred at (19, 9); the lifted copy at (17, 7); no picture shadow while pushed.
  EXPECT_EQ(Pixel(20, 10), RGB(192, 192, 192));
  EXPECT_EQ(Pixel(17, 7), RGB(0, 0, 255));
  EXPECT_EQ(Pixel(21, 11), kBody);

  canvas_->Fill(kBody);
  look_.button_state = kStateNormal;
  Draw();
  EXPECT_EQ(Pixel(19, 9), RGB(0, 0, 255));
  // The shade is the average of 128 and 200, which is 164. The outer shadow pixel is lighter at
  // 177 and the one nearer the picture darker at 138.
  const win::COLORREF shade = MixColors(RGB(128, 128, 128), kBody);
  EXPECT_EQ(Pixel(22, 12), ShiftColor(shade, 0.05f));
  EXPECT_EQ(Pixel(21, 11), ShiftColor(shade, -0.1f));
}

TEST_F(ContentDrawingTest, RightToLeftCaptionStillDrawsInItsRectangle) {
  look_.caption = u"WW";
  look_.right_to_left = true;
  Draw();
  // "WW" is 12 wide and starts at (40 - 12) / 2 = 14; the second box ends at x 24, so 25 stays
  // empty.
  EXPECT_EQ(Pixel(14, 4), kFore);
  EXPECT_EQ(Pixel(25, 4), kBody);
}

}  // namespace
}  // namespace button
