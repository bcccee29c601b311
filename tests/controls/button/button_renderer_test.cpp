/*
 * Paints buttons into a small in-memory canvas and reads back single pixels, and builds window
 * regions to test which points lie inside them. RedrawButton takes the look as in-out data: it can
 * rewrite the state, and even the style and colours, so the tests check the look as well as the
 * picture. The last test applies regions to a real window and watches whether a repaint is
 * requested.
 */
#include "controls/button/button_renderer.h"

#include <gtest/gtest.h>

#include "controls/button/button_region.h"
#include "controls/button/color_math.h"
#include "memory_canvas.h"
#include "platform/testing/layer_test.h"
#include "platform/window/window.h"

namespace button {
namespace {

using testing::MemoryCanvas;
using win::RGB;

class ButtonRendererTest : public win::testing::LayerTest {
 protected:
  ButtonLook CheckedToggle(int style) {
    ButtonLook look;
    look.button_style = style;
    look.back_color = RGB(200, 200, 200);
    look.mode = kModeToggle;
    look.value = true;
    return look;
  }
};

TEST_F(ButtonRendererTest, CheckedButtonsArePaintedPressedExceptStyles0And6) {
  for (int style = 0; style <= 13; ++style) {
    MemoryCanvas canvas(30, 16);
    ButtonSurface surface = canvas.Surface();
    ButtonLook look = CheckedToggle(style);
    // Starts hot rather than normal, so styles 0 and 6 show that they leave the state alone.
    look.button_state = kStateHot;
    RedrawButton(surface, look, true);
    EXPECT_EQ(look.button_state, style == 0 || style == 6 ? kStateHot : kStatePressed)
        << "style " << style;
  }
  MemoryCanvas canvas(30, 16);
  ButtonSurface surface = canvas.Surface();
  // The value is still true here; only the mode differs, which shows that a push button ignores
  // it.
  ButtonLook push = CheckedToggle(2);
  push.mode = kModePush;
  RedrawButton(surface, push, true);
  EXPECT_EQ(push.button_state, kStateNormal) << "a push button is never checked";
}

TEST_F(ButtonRendererTest, CheckedStyle2IsDrawnPressedWhereverThePointerIs) {
  MemoryCanvas canvas(30, 16);
  ButtonSurface surface = canvas.Surface();
  ButtonLook look = CheckedToggle(2);
  RedrawButton(surface, look, true);
  // -0.05 x 255 is -12.75, rounded to -13, so the body goes from 200 to 187 in each channel.
  EXPECT_EQ(canvas.Pixel(15, 8), ShiftColor(RGB(200, 200, 200), -0.05f));
}

TEST_F(ButtonRendererTest, Style13WithoutVisualStylesBecomesStyle2ForGood) {
  MemoryCanvas canvas(30, 16);
  ButtonSurface surface = canvas.Surface();
  ButtonLook look;
  look.button_style = 13;
  look.color_scheme = 2;
  // A starting colour unlike the expected one, so the check below proves that drawing replaced it.
  // The look itself is changed, so later redraws start from style 2.
  look.back_color = RGB(1, 2, 3);
  RedrawButton(surface, look, /*themed=*/false);
  EXPECT_EQ(look.button_style, 2);
  EXPECT_EQ(look.color_scheme, 0);
  EXPECT_EQ(look.back_color, RGB(236, 235, 231));
  EXPECT_FALSE(look.show_focus_rect);
  EXPECT_EQ(canvas.Pixel(0, 8), RGB(0, 60, 116)) << "style 2's outer border";
}

TEST_F(ButtonRendererTest, Style13WithVisualStylesDrawsThePartAndStays) {
  MemoryCanvas canvas(30, 16);
  ButtonSurface surface = canvas.Surface();
  // Red appears in neither expected result, so any of it left over would mean the background was
  // not replaced or the centre not painted.
  surface.background = RGB(255, 0, 0);
  ButtonLook look;
  look.button_style = 13;
  RedrawButton(surface, look, /*themed=*/true);
  EXPECT_EQ(look.button_style, 13);
  EXPECT_EQ(surface.background, win::GetSysColor(win::COLOR_BTNFACE));
  EXPECT_NE(canvas.Pixel(15, 8), RGB(255, 0, 0));
  EXPECT_NE(canvas.Pixel(0, 8), RGB(0, 60, 116));
}

TEST_F(ButtonRendererTest, StylesOutsideTheRangeOnlyClear) {
  // Magenta marks pixels that nobody touched; 14 is the first style past the valid 0 to 13.
  MemoryCanvas canvas(30, 16, RGB(255, 0, 255));
  ButtonSurface surface = canvas.Surface();
  ButtonLook look;
  look.button_style = 14;
  RedrawButton(surface, look, true);
  EXPECT_EQ(canvas.Pixel(0, 0), win::GetSysColor(win::COLOR_BTNFACE));
  EXPECT_EQ(canvas.Pixel(15, 8), win::GetSysColor(win::COLOR_BTNFACE));
}

TEST_F(ButtonRendererTest, RegionShapesByStyle) {
  // Styles 6 and 10 have corners of 4; 2, 3, 7 and 9 of 3: both cut the corner pixel.
  struct Case {
    int style;
    bool corner_cut;
  };
  // Unknown styles such as 99 get a plain rectangle, the same as style 13.
  const Case cases[] = {{0, false}, {1, false},  {2, true},   {3, true},   {4, false},
                        {5, false}, {6, true},   {7, true},   {8, false},  {9, true},
                        {10, true}, {11, false}, {12, false}, {13, false}, {99, false}};
  for (const Case& c : cases) {
    win::HRGN region = MakeButtonRegion(c.style, 30, 16);
    // Checks opposite corners, (0, 0) and the last pixel (29, 15). The points in the middle of the
    // edges must stay inside, while x = 30 and y = 16 are already outside.
    EXPECT_EQ(win::PtInRegion(region, 0, 0) == win::FALSE, c.corner_cut) << "style " << c.style;
    EXPECT_EQ(win::PtInRegion(region, 29, 15) == win::FALSE, c.corner_cut) << "style " << c.style;
    EXPECT_TRUE(win::PtInRegion(region, 15, 0)) << "style " << c.style;
    EXPECT_TRUE(win::PtInRegion(region, 29, 8)) << "style " << c.style;
    EXPECT_FALSE(win::PtInRegion(region, 30, 8)) << "style " << c.style;
    EXPECT_FALSE(win::PtInRegion(region, 15, 16)) << "style " << c.style;
    // This region was never given to a window, so the test still owns it and must delete it.
    win::DeleteObject(region);
  }
}

// Window classes need a procedure; this one leaves every message to the default handling.
win::LRESULT PlainProc(win::HWND hwnd, win::UINT msg, win::WPARAM w, win::LPARAM l) {
  return win::DefWindowProcW(hwnd, msg, w, l);
}

TEST_F(ButtonRendererTest, WindowTakesTheStyleShapeAndChangesItAtOnce) {
  win::WNDCLASSW wc;
  wc.lpfnWndProc = PlainProc;
  wc.lpszClassName = u"ButtonRegionTest";
  ASSERT_NE(win::RegisterClassW(&wc), 0);
  win::HWND window =
      win::CreateWindowExW(0, u"ButtonRegionTest", u"", win::WS_POPUP | win::WS_VISIBLE, 10, 10, 30,
                           16, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  ButtonSurface surface{nullptr, window, 30, 16, 0};
  // GetWindowRgn copies into an existing region, so an empty one is created first and reused for
  // both queries.
  win::HRGN current = win::CreateRectRgn(0, 0, 0, 0);

  CreateButtonRegion(surface, 10);
  // ERROR here would mean that the window has no region at all, so this also proves that one was
  // set.
  ASSERT_NE(win::GetWindowRgn(window, current), win::ERROR);
  EXPECT_FALSE(win::PtInRegion(current, 0, 0));
  EXPECT_TRUE(win::PtInRegion(current, 1, 1));

  // Style 4 is rectangular, so the corner that style 10 cut off must come back.
  CreateButtonRegion(surface, 4);
  ASSERT_NE(win::GetWindowRgn(window, current), win::ERROR);
  EXPECT_TRUE(win::PtInRegion(current, 0, 0));

  // The same shape again leaves the window valid: no repaint is asked for.
  win::testing::PumpMessages();
  // Clears whatever the earlier region changes left to repaint, so an update area found afterwards
  // can only come from the next call.
  win::ValidateRect(window, nullptr);
  CreateButtonRegion(surface, 4);
  win::RECT update{};
  EXPECT_FALSE(win::GetUpdateRect(window, &update, win::FALSE));
  win::DeleteObject(current);
}

}  // namespace
}  // namespace button
