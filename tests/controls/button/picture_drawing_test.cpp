/*
 * Checks how a button's picture reaches the canvas: through opacity, hover and pressed effects,
 * disabled looks, mask colour, per-pixel alpha, silhouettes and shadows. A test wraps a small
 * bitmap or icon in a PictureFixture, sets fields of the shared look_, draws over a black body and
 * reads pixels back. Over black a blended channel is just the source scaled by its opacity, which
 * keeps the expected values easy to work out. Bitmaps with alpha and those without follow
 * different rules for masks and for disabled buttons, so both kinds are tested.
 */
#include "controls/button/picture_drawing.h"

#include <gtest/gtest.h>

#include "controls/button/picture_effects.h"
#include "memory_canvas.h"
#include "picture_fixtures.h"
#include "platform/testing/layer_test.h"

namespace button {
namespace {

using testing::MemoryCanvas;
using testing::PictureFixture;
using win::RGB;

constexpr win::COLORREF kPictureBody = RGB(0, 0, 0);
// The DrawPicture tests set no mask colour of their own, so they count on a fresh ButtonLook using
// this one.
constexpr win::COLORREF kMask = RGB(224, 224, 224);
// Three different channels, so a swap of red and blue would show.
constexpr win::COLORREF kSample = RGB(200, 100, 50);

class PictureDrawingTest : public win::testing::LayerTest {
 protected:
  void SetUp() override {
    LayerTest::SetUp();
    // Created after the base SetUp and released before the base TearDown, so the canvas makes and
    // frees its GDI objects while the layer is set up.
    canvas_holder_ = std::make_unique<MemoryCanvas>(4, 3);
  }
  void TearDown() override {
    canvas_holder_.reset();
    LayerTest::TearDown();
  }

  // Draws `fixture` at (1, 1) of a 4 x 3 black canvas and returns the pixel at (1, 1).
  win::COLORREF DrawnPixel(const PictureFixture& fixture, win::COLORREF silhouette = kNoColor) {
    // Refilled for each draw, because a translucent picture would otherwise blend with the result
    // of the previous case.
    canvas().Fill(kPictureBody);
    DrawPicture(canvas().dc(), look_, fixture.picture(), win::RECT{1, 1, 2, 2}, silhouette);
    return canvas().Pixel(1, 1);
  }

  std::unique_ptr<MemoryCanvas> canvas_holder_;
  MemoryCanvas& canvas() { return *canvas_holder_; }
  ButtonLook look_;
};

TEST_F(PictureDrawingTest, EffectTablesAndChannelArithmetic) {
  EXPECT_EQ(kEffectTables.brighten[200], 229);
  EXPECT_EQ(kEffectTables.brighten[221], 253);
  // Inputs 221 and 222 mark the edge where the brightened value jumps from 253 to the full 255.
  EXPECT_EQ(kEffectTables.brighten[222], 255);
  EXPECT_EQ(kEffectTables.brighten[0], 0);
  EXPECT_EQ(kEffectTables.darken[255], 217);
  EXPECT_EQ(kEffectTables.darken[200], 170);
  EXPECT_EQ(kEffectTables.darken[1], 0);
  // Both results are cut down, not rounded: 255 x 128 / 256 = 127.5 gives 127, and 255 x 127 / 256
  // = 126.5 gives 126. The two weights add up to 255 while the divisor is 256, hence the
  // difference.
  EXPECT_EQ(BlendChannel(255, 0, 128), 127);
  EXPECT_EQ(BlendChannel(0, 255, 128), 126);
  // r(r(200 x 0.3) + 100 x 0.59 + 50 x 0.11) = r(60 + 59 + 5.5) = 124 (half to even).
  EXPECT_EQ(GreyValue(200, 100, 50), 124);
  // The red term is rounded on its own: r(r(1.5) + 0 + 0) = 2.
  EXPECT_EQ(GreyValue(5, 0, 0), 2);
}

TEST_F(PictureDrawingTest, OpacityEffectsAndDisabledLooksOfABitmap) {
  struct Case {
    const char* name;
    bool enabled;
    int state;
    int disabled_mode;
    std::uint8_t opacity;
    std::uint8_t opacity_on_over;
    win::COLORREF expected;
  };
  look_.picture_effect_on_over = kEffectBrighten;
  look_.picture_effect_on_down = kEffectDarken;
  // Integer arithmetic: 124 is the grey of kSample, and 124 x 191 / 256 = 92.5 is cut to 92.
  const int grey_at_191 = 124 * 191 / 256;
  const Case cases[] = {
      {"opaque", true, kStateNormal, 0, 255, 255, kSample},
      {"half opacity", true, kStateNormal, 0, 128, 255, RGB(100, 50, 25)},
      {"hot brightens", true, kStateHot, 0, 255, 255, RGB(229, 114, 57)},
      {"hot uses its own opacity", true, kStateHot, 0, 255, 0, kPictureBody},
      {"pressed darkens", true, kStatePressed, 0, 255, 255, RGB(170, 85, 42)},
      {"disabled faded", false, kStateNormal, 0, 255, 255, RGB(40, 20, 10)},
      {"disabled grey", false, kStateNormal, 1, 255, 255,
       RGB(grey_at_191, grey_at_191, grey_at_191)},
      {"disabled other mode", false, kStateNormal, 2, 255, 255, kPictureBody},
      // The mask-colour blitter asks the hot state before Enabled.
      {"disabled but hot", false, kStateHot, 0, 255, 128, RGB(114, 57, 28)},
  };
  auto fixture = PictureFixture::Bitmap24({{kSample}});
  // Each case sets all five fields that vary, so nothing carries over from the case before. In the
  // last one the brightened (229, 114, 57) is drawn at the hover opacity 128, which gives (114,
  // 57, 28).
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    look_.enabled = c.enabled;
    look_.button_state = c.state;
    look_.disabled_picture_mode = c.disabled_mode;
    look_.picture_opacity = c.opacity;
    look_.picture_opacity_on_over = c.opacity_on_over;
    EXPECT_EQ(DrawnPixel(*fixture), c.expected);
  }
}

TEST_F(PictureDrawingTest, MaskColourPixelsShowTheBodyOnlyWhenTheMaskIsUsed) {
  auto fixture = PictureFixture::Bitmap24({{kMask, kSample}});
  canvas().Fill(kPictureBody);
  DrawPicture(canvas().dc(), look_, fixture->picture(), win::RECT{1, 1, 3, 2}, kNoColor);
  EXPECT_EQ(canvas().Pixel(1, 1), kPictureBody);
  EXPECT_EQ(canvas().Pixel(2, 1), kSample);

  // With the mask off, the same pixel is painted like any other colour.
  look_.use_mask_color = false;
  canvas().Fill(kPictureBody);
  DrawPicture(canvas().dc(), look_, fixture->picture(), win::RECT{1, 1, 3, 2}, kNoColor);
  EXPECT_EQ(canvas().Pixel(1, 1), kMask);
}

// Fifteen 24-bit pixels take 45 bytes, but bitmap rows are padded to a multiple of 4, here 48.
// Reading rows without the padding would move the second row by three bytes, one whole pixel.
TEST_F(PictureDrawingTest, OddWidthBitmapRowsDoNotShear) {
  std::vector<std::vector<win::COLORREF>> rows(2, std::vector<win::COLORREF>(15));
  // The colour changes with the column, and the rows use different channels, so a shifted pixel or
  // swapped rows can't pass.
  for (int x = 0; x < 15; ++x) {
    rows[0][x] = RGB(10 * x, 0, 100);
    rows[1][x] = RGB(0, 10 * x, 200);
  }
  auto fixture = PictureFixture::Bitmap24(rows);
  MemoryCanvas canvas(17, 4, kPictureBody);
  DrawPicture(canvas.dc(), look_, fixture->picture(), win::RECT{1, 1, 16, 3}, kNoColor);
  for (int x = 0; x < 15; ++x) {
    EXPECT_EQ(canvas.Pixel(1 + x, 1), rows[0][x]) << x;
    EXPECT_EQ(canvas.Pixel(1 + x, 2), rows[1][x]) << x;
  }
  EXPECT_EQ(canvas.Pixel(16, 1), kPictureBody);
}

TEST_F(PictureDrawingTest, SilhouettePaintsTheShapeInOneColour) {
  auto fixture = PictureFixture::Bitmap24({{kMask, kSample}});
  canvas().Fill(kPictureBody);
  // The silhouette colour replaces the picture's own colours, but pixels in the mask colour still
  // stay out of the shape.
  DrawPicture(canvas().dc(), look_, fixture->picture(), win::RECT{1, 1, 3, 2}, RGB(9, 8, 7));
  EXPECT_EQ(canvas().Pixel(1, 1), kPictureBody);
  EXPECT_EQ(canvas().Pixel(2, 1), RGB(9, 8, 7));
}

TEST_F(PictureDrawingTest, AlphaBitmapHonoursEachPixelsAlphaAndHasNoMask) {
  auto fixture =
      PictureFixture::Bitmap32({{{kSample, 0}, {kSample, 128}, {kSample, 255}, {kMask, 255}}});
  // The rest of the test is about the alpha rules, so it stops here if the fixture isn't taken for
  // an alpha bitmap.
  ASSERT_TRUE(IsAlphaBitmap(fixture->picture()));
  MemoryCanvas canvas(6, 3, kPictureBody);
  DrawPicture(canvas.dc(), look_, fixture->picture(), win::RECT{1, 1, 5, 2}, kNoColor);
  EXPECT_EQ(canvas.Pixel(1, 1), kPictureBody) << "alpha 0 is never drawn";
  EXPECT_EQ(canvas.Pixel(2, 1), RGB(100, 50, 25)) << "o = 128";
  EXPECT_EQ(canvas.Pixel(3, 1), kSample);
  EXPECT_EQ(canvas.Pixel(4, 1), kMask) << "no mask test for alpha bitmaps";

  look_.picture_opacity = 128;  // o = 255 x 128 / 255 = 128
  canvas.Fill(kPictureBody);
  DrawPicture(canvas.dc(), look_, fixture->picture(), win::RECT{1, 1, 5, 2}, kNoColor);
  EXPECT_EQ(canvas.Pixel(3, 1), RGB(100, 50, 25));
  // The combined 64 then scales the colour: 200 x 64 / 256 = 50, 25, and 12.5 cut to 12.
  EXPECT_EQ(canvas.Pixel(2, 1), RGB(50, 25, 12)) << "o = 128 x 128 / 255 = 64";

  // The alpha blitter asks Enabled first: a disabled hot button is faded, not hot.
  look_.picture_opacity = 255;
  // A hover opacity of 0 would leave the body black, so the faded colour below proves that the
  // disabled rule won. It is the same colour as in the "disabled faded" case of the plain bitmap.
  look_.picture_opacity_on_over = 0;
  look_.enabled = false;
  look_.button_state = kStateHot;
  canvas.Fill(kPictureBody);
  DrawPicture(canvas.dc(), look_, fixture->picture(), win::RECT{1, 1, 5, 2}, kNoColor);
  EXPECT_EQ(canvas.Pixel(3, 1), RGB(40, 20, 10));
}

TEST_F(PictureDrawingTest, IconsAreDrawnOverSilverUnlessTheMaskIsUsed) {
  const win::COLORREF silver = RGB(192, 192, 192);
  // One opaque pixel, one transparent and one opaque in silver itself. The third separates real
  // transparency from a match with the silver ground.
  auto fixture = PictureFixture::Icon({{kSample, RGB(1, 2, 3), silver}}, {{false, true, false}});
  ASSERT_NE(fixture->picture().handle, nullptr);
  EXPECT_FALSE(IsAlphaBitmap(fixture->picture()));
  MemoryCanvas canvas(5, 3, kPictureBody);
  look_.use_mask_color = false;
  DrawPicture(canvas.dc(), look_, fixture->picture(), win::RECT{1, 1, 4, 2}, kNoColor);
  EXPECT_EQ(canvas.Pixel(1, 1), kSample);
  EXPECT_EQ(canvas.Pixel(2, 1), silver) << "transparent part shows the silver square";

  look_.use_mask_color = true;
  canvas.Fill(kPictureBody);
  DrawPicture(canvas.dc(), look_, fixture->picture(), win::RECT{1, 1, 4, 2}, kNoColor);
  EXPECT_EQ(canvas.Pixel(1, 1), kSample);
  EXPECT_EQ(canvas.Pixel(2, 1), kPictureBody);
  EXPECT_EQ(canvas.Pixel(3, 1), kPictureBody) << "an opaque silver pixel disappears too";
}

TEST_F(PictureDrawingTest, ShadowIsTwoSilhouettesUnderThePicture) {
  auto fixture = PictureFixture::Bitmap24({{kSample}});
  look_.back_color = RGB(255, 255, 255);
  MemoryCanvas canvas(4, 4, kPictureBody);
  // A 1 x 1 picture keeps the three layers on separate pixels: the lighter silhouette two pixels
  // down and right, the darker one a single pixel off, and the picture at its own place.
  DrawPictureShadow(canvas.dc(), look_, fixture->picture(), win::RECT{0, 0, 1, 1});
  EXPECT_EQ(canvas.Pixel(2, 2), RGB(205, 205, 205));
  EXPECT_EQ(canvas.Pixel(1, 1), RGB(166, 166, 166));
  EXPECT_EQ(canvas.Pixel(0, 0), kSample);
  EXPECT_EQ(canvas.Pixel(3, 3), kPictureBody);
}

TEST_F(PictureDrawingTest, NothingIsDrawnWithoutAPictureOrArea) {
  MemoryCanvas canvas(3, 3, kPictureBody);
  // The area and the silhouette colour are valid here, so the missing picture alone must stop the
  // drawing. The two direct calls below have a picture but a zero width or height.
  DrawPicture(canvas.dc(), look_, ButtonPicture{}, win::RECT{0, 0, 3, 3}, RGB(1, 1, 1));
  auto fixture = PictureFixture::Bitmap24({{kSample}});
  TransBlt(canvas.dc(), 0, 0, 0, 1, fixture->picture(), kMask, kNoColor, look_);
  TransBlt32(canvas.dc(), 0, 0, 1, 0, fixture->picture(), kNoColor, look_);
  for (int x = 0; x < 3; ++x)
    EXPECT_EQ(canvas.Pixel(x, x), kPictureBody);
}

TEST_F(PictureDrawingTest, PixelSizeRoundsHimetric) {
  // The lengths are rounded to the nearest pixel: 423 x 96 / 2540 = 15.99 gives 16, and 26 gives
  // 0.98, so 1. Cutting down would give 15 and 0. &look_ is no bitmap and just makes the handle
  // non-null; the size has to come from the stored lengths.
  EXPECT_EQ(PicturePixelSize(ButtonPicture{kPictureBitmap, &look_, 423, 26}).cx, 16);
  EXPECT_EQ(PicturePixelSize(ButtonPicture{kPictureBitmap, &look_, 423, 26}).cy, 1);
  EXPECT_EQ(PicturePixelSize(ButtonPicture{}).cx, 0);
}

}  // namespace
}  // namespace button
