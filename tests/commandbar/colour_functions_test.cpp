/*
 * Checks the colour arithmetic in isolation: translating system colours, weighted blending,
 * conversion between RGB and HLS, and filling gradient vertices. Tests that read system colours
 * run on the layer fixture, while the pure conversions are plain tests without it. Conversions are
 * compared both with known values and by going there and back, which must restore the exact
 * integers.
 */
#include "commandbar/colour_functions.h"

#include <gtest/gtest.h>

#include "platform/testing/layer_test.h"

namespace commandbar {
namespace {

class ColourFunctionsTest : public win::testing::LayerTest {};

// Builds a colour that names a system colour by index: the high bit marks it and the low bits hold
// the index. The sum is made unsigned because the bit does not fit a positive int.
constexpr Colour SystemColour(int index) {
  return static_cast<Colour>(0x80000000u | unsigned(index));
}

TEST_F(ColourFunctionsTest, TranslateColorReadsSystemColoursAndRejectsUnknownOnes) {
  EXPECT_EQ(TranslateColor(MakeColour(1, 2, 3)), MakeColour(1, 2, 3));
  EXPECT_EQ(TranslateColor(SystemColour(win::COLOR_HIGHLIGHT)),
            static_cast<Colour>(win::GetSysColor(win::COLOR_HIGHLIGHT)));
  // Index 200 names no system colour, and a high byte of 5 is neither a plain colour nor a system
  // index; both give kNoColour.
  EXPECT_EQ(TranslateColor(SystemColour(200)), kNoColour);
  EXPECT_EQ(TranslateColor(0x05000000), kNoColour);
}

// alpha is the weight of a out of 255, and b gets the rest.
struct BlendCase {
  Colour a;
  Colour b;
  int alpha;
  Colour expected;
};

TEST_F(ColourFunctionsTest, BlendColorWeighsTheFirstColourByAlpha) {
  const Colour white = MakeColour(255, 255, 255);
  const Colour black = 0;
  const std::vector<BlendCase> cases = {
      {white, black, 128, MakeColour(128, 128, 128)},
      {white, black, 255, white},
      {white, black, 0, black},
      // 100 * 127 / 255 + 200 * 128 / 255 = 150.196 -> 150; 1 * 0.5 + 2 * 0.5 halves to even.
      {MakeColour(200, 0, 0), MakeColour(100, 0, 0), 128, MakeColour(150, 0, 0)},
      {MakeColour(0, 10, 0), MakeColour(0, 20, 0), 0, MakeColour(0, 20, 0)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BlendColor(c.a, c.b, c.alpha), c.expected) << c.alpha;
  }
}

TEST_F(ColourFunctionsTest, BlendColorTranslatesSystemColours) {
  win::COLORREF highlight = win::GetSysColor(win::COLOR_HIGHLIGHT);
  // At alpha 255 the second colour has no weight, so the result must equal the translated
  // highlight exactly.
  EXPECT_EQ(BlendColor(SystemColour(win::COLOR_HIGHLIGHT), 0, 255), static_cast<Colour>(highlight));
}

struct HlsCase {
  Rgb rgb;
  Hls hls;
};

// Hue runs from -1 to 5 with red at 0, green at 2 and blue at 4. For (255, 0, 128) it is (0 - 128)
// / 255, which is negative because the colour lies between magenta and red. Greys get hue 0 and
// saturation 0.
TEST(ColourConversionTest, RgbToHlsAndBack) {
  const std::vector<HlsCase> cases = {
      {{0, 0, 255}, {4.0f, 1.0f, 0.5f}},
      {{255, 0, 0}, {0.0f, 1.0f, 0.5f}},
      {{0, 255, 0}, {2.0f, 1.0f, 0.5f}},
      {{255, 0, 128}, {-128.0f / 255.0f, 1.0f, 0.5f}},
      {{128, 128, 128}, {0.0f, 0.0f, 128.0f / 255.0f}},
      {{255, 255, 255}, {0.0f, 0.0f, 1.0f}},
      {{0, 0, 0}, {0.0f, 0.0f, 0.0f}},
  };
  for (const auto& c : cases) {
    const Hls hls = RGBToHLS(c.rgb.red, c.rgb.green, c.rgb.blue);
    EXPECT_NEAR(hls.hue, c.hls.hue, 1e-5) << c.rgb.red << "," << c.rgb.green << "," << c.rgb.blue;
    EXPECT_NEAR(hls.saturation, c.hls.saturation, 1e-5);
    EXPECT_NEAR(hls.luminance, c.hls.luminance, 1e-5);
    const Rgb back = HLSToRGB(hls.hue, hls.saturation, hls.luminance);
    // The way back has to round: plain truncation could lose one step to float error.
    EXPECT_EQ(back.red, c.rgb.red);
    EXPECT_EQ(back.green, c.rgb.green);
    EXPECT_EQ(back.blue, c.rgb.blue);
  }
}

// The steps 15, 17 and 51 all divide 255, so each channel reaches both 0 and 255. That gives 18 *
// 16 * 6 = 1728 colours.
TEST(ColourConversionTest, EveryHueSextantRoundTrips) {
  for (int r = 0; r < 256; r += 15) {
    for (int g = 0; g < 256; g += 17) {
      for (int b = 0; b < 256; b += 51) {
        const Hls hls = RGBToHLS(r, g, b);
        const Rgb back = HLSToRGB(hls.hue, hls.saturation, hls.luminance);
        EXPECT_EQ(back.red, r);
        EXPECT_EQ(back.green, g);
        EXPECT_EQ(back.blue, b);
      }
    }
  }
}

TEST(ColourConversionTest, Max3AndMin3) {
  EXPECT_EQ(Max3(3, 1, 2), 3);
  EXPECT_EQ(Max3(1, 3, 2), 3);
  EXPECT_EQ(Max3(1, 2, 3), 3);
  EXPECT_EQ(Max3(2, 2, 1), 2);
  EXPECT_EQ(Min3(1, 3, 2), 1);
  EXPECT_EQ(Min3(3, 1, 2), 1);
  EXPECT_EQ(Min3(3, 2, 1), 1);
  EXPECT_EQ(Min3(1, 1, 2), 1);
}

TEST(ColourConversionTest, GradientVertexTakesChannelsTimes256) {
  win::TRIVERTEX vertex;
  // Starts at a nonzero value so that the last check proves the function writes it.
  vertex.Alpha = 7;
  ColorToGradientVertex(vertex, MakeColour(255, 1, 128));
  // 255 * 256 = 65280 = 0xFF00, so full intensity stays just below the top of the 16-bit channel.
  EXPECT_EQ(vertex.Red, 0xFF00);
  EXPECT_EQ(vertex.Green, 0x0100);
  EXPECT_EQ(vertex.Blue, 0x8000);
  EXPECT_EQ(vertex.Alpha, 0);
}

}  // namespace
}  // namespace commandbar
