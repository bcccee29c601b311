/*
 * Checks the colour arithmetic with tables of inputs and exact results. Rounding is the main
 * point, since the functions differ: shifting rounds to the nearest value, mixing rounds halves to
 * even, and ramps truncate.
 */
#include "controls/button/color_math.h"

#include <gtest/gtest.h>

#include "platform/base/sys_colors.h"
#include "platform/testing/layer_test.h"

namespace button {
namespace {

using win::RGB;

class ColorMathTest : public win::testing::LayerTest {};

TEST_F(ColorMathTest, ShiftColorAddsFactorTimes255RoundedAndClampsOnOneSide) {
  struct Case {
    win::COLORREF color;
    float factor;
    win::COLORREF expected;
  };
  // One rounded offset is added to all three channels: 0.3 gives 76.5, so 77 and 100 becomes 177;
  // 0.02 gives 5.1, so 5 and 100 becomes 105.
  const Case cases[] = {
      {RGB(100, 100, 100), 0.1f, RGB(126, 126, 126)},  // 25.5000004 rounds up
      {RGB(100, 100, 100), -0.1f, RGB(74, 74, 74)},
      {RGB(100, 100, 100), 0.05f, RGB(113, 113, 113)},
      {RGB(100, 100, 100), -0.05f, RGB(87, 87, 87)},
      {RGB(100, 100, 100), 0.02f, RGB(105, 105, 105)},
      {RGB(100, 100, 100), 0.3f, RGB(177, 177, 177)},
      {RGB(250, 250, 250), 0.1f, RGB(255, 255, 255)},
      {RGB(10, 10, 10), -0.1f, RGB(0, 0, 0)},
      {RGB(250, 10, 10), -0.1f, RGB(224, 0, 0)},
      {RGB(12, 34, 56), 0.0f, RGB(12, 34, 56)},
      {RGB(212, 212, 212), 0.06f, RGB(227, 227, 227)},
      {RGB(160, 158, 186), 0.15f, RGB(198, 196, 224)},
      // Only the side the factor points to is clamped, so every channel stays a byte.
      {RGB(0, 128, 255), 0.3f, RGB(77, 205, 255)},
      {RGB(0, 128, 255), -0.34f, RGB(0, 41, 168)},
  };
  for (const Case& c : cases) {
    // A COLORREF holds blue in its high byte and red in its low one, so the hex value in a failure
    // message reads blue, green, red.
    SCOPED_TRACE(::testing::Message() << std::hex << c.color << " by " << c.factor);
    EXPECT_EQ(ShiftColor(c.color, c.factor), c.expected);
  }
}

TEST_F(ColorMathTest, MixColorsAveragesEachChannelHalvesToEven) {
  struct Case {
    win::COLORREF a, b, expected;
  };
  // The first row has halves that go up to even: 1.5 to 2, 3.5 to 4 and 5.5 to 6. The last row has
  // halves that go down, which ordinary rounding would get wrong.
  const Case cases[] = {
      {RGB(1, 3, 5), RGB(2, 4, 6), RGB(2, 4, 6)},
      {RGB(128, 128, 128), RGB(255, 255, 255), RGB(192, 192, 192)},  // 191.5 -> 192
      {RGB(0, 0, 0), RGB(255, 255, 255), RGB(128, 128, 128)},        // 127.5 -> 128
      {RGB(10, 20, 30), RGB(10, 20, 30), RGB(10, 20, 30)},
      {RGB(5, 0, 200), RGB(0, 9, 101), RGB(2, 4, 150)},  // 2.5 -> 2, 4.5 -> 4, 150.5 -> 150
  };
  for (const Case& c : cases)
    EXPECT_EQ(MixColors(c.a, c.b), c.expected) << std::hex << c.a << " + " << c.b;
}

TEST_F(ColorMathTest, TranslateColorResolvesSystemColoursAndRefusesOthers) {
  EXPECT_EQ(TranslateColor(RGB(1, 2, 3)), RGB(1, 2, 3));
  // A high byte of 0x80 marks a system colour whose index is in the low byte: 0x0F is 15, the
  // button face. Index 0xFF does not exist and 0x41 is not a known marker, so both give
  // 0xFFFFFFFF, which no RGB value can equal.
  EXPECT_EQ(TranslateColor(0x8000000F), win::GetSysColor(win::COLOR_BTNFACE));
  EXPECT_EQ(TranslateColor(0x80000012), win::GetSysColor(win::COLOR_BTNTEXT));
  EXPECT_EQ(TranslateColor(0x800000FF), 0xFFFFFFFFu);
  EXPECT_EQ(TranslateColor(0x41000000), 0xFFFFFFFFu);
}

TEST_F(ColorMathTest, GradientRampRunsFromFirstToLastWithTruncatingSteps) {
  // Entry i is first + (last - first) x i / (count - 1), so four entries divide by 3 and both ends
  // are hit exactly.
  const std::vector<win::COLORREF> ramp = GradientRamp(RGB(0, 255, 10), RGB(10, 0, 13), 4);
  ASSERT_EQ(ramp.size(), 4u);
  EXPECT_EQ(ramp[0], RGB(0, 255, 10));
  EXPECT_EQ(ramp[1], RGB(3, 170, 11));  // 10/3 = 3, 255 - 255/3, 10 + 3/3
  EXPECT_EQ(ramp[2], RGB(6, 85, 12));   // 20/3 = 6, 255 - 510/3, 10 + 6/3
  EXPECT_EQ(ramp[3], RGB(10, 0, 13));
}

TEST_F(ColorMathTest, GradientRampOfOneEntryHalvesBothEndsFirst) {
  // With one entry the divisor count - 1 would be 0, so this case has its own rule. Halving before
  // adding matters: 255 and 1 give 127, where halving their sum would give 128.
  const std::vector<win::COLORREF> ramp = GradientRamp(RGB(255, 3, 0), RGB(1, 3, 9), 1);
  ASSERT_EQ(ramp.size(), 1u);
  EXPECT_EQ(ramp[0], RGB(127, 2, 4));  // 127 + 0, 1 + 1, 0 + 4
  EXPECT_TRUE(GradientRamp(RGB(1, 1, 1), RGB(2, 2, 2), 0).empty());
}

TEST_F(ColorMathTest, GradientRampTruncatesTowardsZeroWhenFalling) {
  // (0 - 255) x 1 / 2 = -127.5 truncates to -127, not -128.
  const std::vector<win::COLORREF> ramp = GradientRamp(RGB(255, 0, 0), RGB(0, 0, 0), 3);
  // 255 - 127 is 128; rounding down would have given 127.
  EXPECT_EQ(ramp[1], RGB(128, 0, 0));
}

}  // namespace
}  // namespace button
