/*
 * Checks what SetDefaultColorScheme and SetDefaultColors write into a ButtonLook for styles 0 to
 * 13. The tests put a known value in a field, call the function and compare the field, so a kept
 * value can be told from a written one. Expected system colours are read through win::GetSysColor,
 * and the last test changes one of them before the call.
 */
#include "controls/button/default_colors.h"

#include <gtest/gtest.h>

#include "platform/base/sys_colors.h"
#include "platform/testing/layer_test.h"

namespace button {
namespace {

using win::RGB;

// Differs from the literal defaults in the case table, so finding it in back_color afterwards
// means the field was left alone.
constexpr std::uint32_t kKept = RGB(1, 2, 3);

class DefaultColorsTest : public win::testing::LayerTest {};

TEST_F(DefaultColorsTest, SchemeFollowsTheStyle) {
  for (int style = 0; style <= 13; ++style) {
    ButtonLook look;
    look.button_style = style;
    // Starting at 1 makes the styles that expect 0 or 2 prove that the scheme was really
    // overwritten.
    look.color_scheme = 1;
    SetDefaultColorScheme(look);
    const int expected = (style == 3 || style == 9) ? 2 : (style == 5 || style >= 11) ? 1 : 0;
    EXPECT_EQ(look.color_scheme, expected) << "style " << style;
  }
}

TEST_F(DefaultColorsTest, BackColourByStyleAndScheme) {
  const win::COLORREF face = win::GetSysColor(win::COLOR_BTNFACE);
  struct Case {
    int style, scheme;
    std::uint32_t expected;
  };
  const Case cases[] = {
      {0, 0, face},
      {4, 3, face},
      {12, 2, face},
      {2, 0, RGB(236, 235, 231)},
      {2, 1, RGB(243, 238, 219)},
      {2, 2, RGB(240, 241, 252)},
      {2, 3, kKept},
      {3, 0, RGB(224, 236, 253)},
      {3, 2, RGB(227, 227, 227)},
      {5, 1, RGB(212, 214, 186)},
      {5, 2, RGB(198, 196, 224)},
      {8, 0, RGB(173, 209, 255)},
      {10, 2, RGB(224, 223, 227)},
      {9, 2, RGB(213, 214, 225)},
      {9, 3, kKept},
      {13, 0, kKept},
      {13, 2, kKept},
      {2, 7, kKept},  // schemes past 3 are kept as stored and change nothing here
  };
  for (const Case& c : cases) {
    ButtonLook look;
    look.button_style = c.style;
    look.color_scheme = c.scheme;
    look.back_color = kKept;
    SetDefaultColors(look);
    EXPECT_EQ(look.back_color, c.expected) << "style " << c.style << " scheme " << c.scheme;
  }
}

TEST_F(DefaultColorsTest, ForeColourFocusRectangleAndPushOnHover) {
  const std::uint32_t saved_text = RGB(9, 9, 9);
  for (int style = 0; style <= 13; ++style) {
    ButtonLook look;
    look.button_style = style;
    look.fore_color = kSystemColor | 5;
    look.fore_color_hover = saved_text;
    look.show_focus_rect = true;
    SetDefaultColors(look);
    SCOPED_TRACE(style);
    EXPECT_EQ(look.fore_color, win::GetSysColor(win::COLOR_BTNTEXT)) << "stored as plain RGB";
    EXPECT_EQ(look.fore_color_hover, saved_text);
    // The flag starts true, so a false result shows that the style cleared it.
    EXPECT_EQ(look.show_focus_rect, style == 0 || style == 1 || style == 9);
    EXPECT_EQ(look.picture_push_on_hover, style == 4);
  }
  ButtonLook look;
  look.button_style = 4;
  SetDefaultColors(look);
  // The loop above shows style 8 leaving the flag off in a fresh look, so the true value here can
  // come only from the earlier call with style 4.
  look.button_style = 8;
  SetDefaultColors(look);
  EXPECT_TRUE(look.picture_push_on_hover) << "once on, a later style keeps it";
}

TEST_F(DefaultColorsTest, SystemFaceIsTakenAtTheMoment) {
  const int index = win::COLOR_BTNFACE;
  const win::COLORREF pink = RGB(250, 200, 220);
  // Must come before SetDefaultColors, which is expected to pick up the new face colour during the
  // call.
  win::SetSysColorsInternal(1, &index, &pink);
  ButtonLook look;
  look.button_style = 0;
  SetDefaultColors(look);
  EXPECT_EQ(look.back_color, pink);
}

}  // namespace
}  // namespace button
