// The drop-shadow strips of popup menus: where they stand, the alpha of their pixels, their
// windows (topmost, never activated, layered) and the screen behind them.
#include "commandbar/looks/menu_drop_shadow.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "commandbar/command_bar_colours.h"
#include "platform/gdi/gdi_object.h"
#include "tests/commandbar/looks/looks_test.h"

namespace commandbar::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

constexpr Colour kNavy = 0xC00000;  // RGB(0, 0, 192)

std::vector<int> AlphasOfRow(const std::vector<std::uint32_t>& pixels, int width, int row) {
  std::vector<int> alphas;
  for (int x = 0; x < width; ++x)
    alphas.push_back(static_cast<int>(pixels[static_cast<std::size_t>(row * width + x)] >> 24));
  return alphas;
}

TEST(ShadowPixelsTest, TheBottomStripFadesTowardsItsEndsAndAwayFromTheMenu) {
  constexpr int kWidth = 14;
  constexpr int kHeight = 5;
  std::vector<std::uint32_t> pixels(kWidth * kHeight);
  RenderShadowPixels(pixels.data(), kWidth, kHeight, true, 5, kNavy);
  // Rows are stored from the bottom: the last row lies next to the menu.
  EXPECT_THAT(AlphasOfRow(pixels, kWidth, 4),
              ElementsAre(0, 40, 81, 122, 163, 204, 204, 204, 204, 204, 163, 122, 81, 40));
  EXPECT_THAT(AlphasOfRow(pixels, kWidth, 0), ::testing::Each(0));
  // Premultiplied: blue = alpha x 192 / 255, halves to even.
  const std::uint32_t pixel = pixels[4 * kWidth + 5];
  EXPECT_EQ(pixel, (204u << 24) | 154u);
}

TEST(ShadowPixelsTest, TheRightStripFadesAwayFromTheMenuAndTowardsItsTop) {
  constexpr int kWidth = 5;
  constexpr int kHeight = 20;
  std::vector<std::uint32_t> pixels(kWidth * kHeight);
  RenderShadowPixels(pixels.data(), kWidth, kHeight, false, 5, kNavy);
  EXPECT_THAT(AlphasOfRow(pixels, kWidth, 0), ElementsAre(255, 204, 153, 102, 51));
  std::vector<int> next_to_menu;
  for (int row = 14; row < kHeight; ++row)
    next_to_menu.push_back(AlphasOfRow(pixels, kWidth, row)[0]);
  EXPECT_THAT(next_to_menu, ElementsAre(255, 255, 204, 153, 102, 51));
}

TEST(ShadowPixelsTest, InANarrowBottomStripTheFadeInWins) {
  constexpr int kWidth = 8;
  std::vector<std::uint32_t> pixels(kWidth * 5);
  RenderShadowPixels(pixels.data(), kWidth, 5, true, 5, kNavy);
  // h(x): 0, 51, 102, 153, 204 fading in, then 153, 102, 51 fading out; a = h x 4 / 5.
  EXPECT_THAT(AlphasOfRow(pixels, kWidth, 4), ElementsAre(0, 40, 81, 122, 163, 122, 81, 40));
}

class DropShadowTest : public LooksTest {
 protected:
  // A popup-like window at (300, 400) of 200 x 100 pixels.
  win::HWND MakePopup() {
    return win::CreateWindowExW(win::WS_EX_TOPMOST | win::WS_EX_TOOLWINDOW, kHostWindowClass, u"",
                                win::WS_POPUP | win::WS_VISIBLE, 300, 400, 200, 100, form_, nullptr,
                                nullptr, nullptr);
  }
  static win::RECT WindowRectOf(win::HWND window) {
    win::RECT r{};
    win::GetWindowRect(window, &r);
    return r;
  }
};

TEST_F(DropShadowTest, StripsStandBesideTheRightAndBottomEdges) {
  const win::HWND popup = MakePopup();
  const cPopupShadows shadows = CreatePopupShadows(popup);
  ASSERT_NE(shadows.Right->hWnd(), nullptr);
  ASSERT_NE(shadows.Bottom->hWnd(), nullptr);
  // The right strip's last rows lie under the bottom strip, which covers the corner.
  EXPECT_EQ(WindowRectOf(shadows.Right->hWnd()), (win::RECT{500, 405, 505, 500}));
  EXPECT_EQ(WindowRectOf(shadows.Bottom->hWnd()), (win::RECT{305, 500, 505, 505}));
  EXPECT_EQ(shadows.Right->ShadowColor(), MenuShadowColor());
  EXPECT_EQ(win::GetWindow(shadows.Bottom->hWnd(), win::GW_HWNDNEXT), shadows.Right->hWnd());
}

TEST_F(DropShadowTest, AStripIsATopmostLayeredToolWindowThatTakesNoActivation) {
  const win::HWND popup = MakePopup();
  win::SetActiveWindow(form_);
  const win::HWND active = win::GetActiveWindow();
  const win::HWND focus = win::GetFocus();
  cMenuDropShadow strip;
  strip.SetShadowType(eShadowBottom);
  strip.Initialise(300, 500, 200, 5, popup);
  strip.Create();
  const win::HWND window = strip.hWnd();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(win::IsWindowVisible(window));
  const auto ex_style = static_cast<win::DWORD>(win::GetWindowLongW(window, win::GWL_EXSTYLE));
  for (win::DWORD flag : {win::WS_EX_TOPMOST, win::WS_EX_TOOLWINDOW, win::WS_EX_LAYERED,
                          win::WS_EX_TRANSPARENT, win::WS_EX_NOACTIVATE}) {
    EXPECT_NE(ex_style & flag, 0u) << std::hex << flag;
  }
  EXPECT_EQ(win::GetWindow(window, win::GW_OWNER), popup);
  EXPECT_EQ(win::GetActiveWindow(), active);
  EXPECT_EQ(win::GetFocus(), focus);
  // A second Create replaces the window; Destroy removes it; ending the object too.
  strip.Create();
  EXPECT_FALSE(win::IsWindow(window));
  const win::HWND second = strip.hWnd();
  strip.Destroy();
  EXPECT_FALSE(win::IsWindow(second));
  EXPECT_EQ(strip.hWnd(), nullptr);
  strip.Destroy();  // harmless
}

TEST_F(DropShadowTest, TheScreenBehindDarkensMostNextToTheMenu) {
  // A white window behind the menu and its shadow.
  win::SetWindowPos(form_, nullptr, 250, 350, 400, 300, win::SWP_NOZORDER | win::SWP_NOACTIVATE);
  win::HDC dc = win::GetDC(form_);
  const win::RECT all{0, 0, 400, 300};
  win::HBRUSH white = win::CreateSolidBrush(win::RGB(255, 255, 255));
  win::FillRect(dc, &all, white);
  win::DeleteObject(white);
  win::ReleaseDC(form_, dc);
  const win::HWND popup = MakePopup();
  const cPopupShadows shadows = CreatePopupShadows(popup);
  const auto lightness = [](win::COLORREF c) {
    return win::GetRValue(c) + win::GetGValue(c) + win::GetBValue(c);
  };
  // Down the bottom strip: darkest next to the menu, clear in its last row.
  const int next_to_menu = lightness(win::testing::ScreenPixel(400, 500));
  const int lower = lightness(win::testing::ScreenPixel(400, 502));
  const int last = lightness(win::testing::ScreenPixel(400, 504));
  EXPECT_LT(next_to_menu, lower);
  EXPECT_LT(lower, 3 * 255);
  EXPECT_EQ(last, 3 * 255);
  // Across the right strip: darkest next to the menu.
  EXPECT_LT(lightness(win::testing::ScreenPixel(500, 450)),
            lightness(win::testing::ScreenPixel(503, 450)));
  // The strip's ends fade: its first column is clear.
  EXPECT_EQ(lightness(win::testing::ScreenPixel(305, 500)), 3 * 255);
}

TEST_F(DropShadowTest, WhereWindowsAreNotBlendedAStripIsPlainShadowColour) {
  win::testing::SetLayeredWindowComposition(false);
  const win::HWND popup = MakePopup();
  const cPopupShadows shadows = CreatePopupShadows(popup);
  const win::HWND strip = shadows.Bottom->hWnd();
  ASSERT_NE(strip, nullptr);
  const auto ex_style = static_cast<win::DWORD>(win::GetWindowLongW(strip, win::GWL_EXSTYLE));
  EXPECT_EQ(ex_style & win::WS_EX_LAYERED, 0u);
  EXPECT_NE(ex_style & win::WS_EX_TOPMOST, 0u);
  win::testing::PumpMessages();
  const win::COLORREF shadow = Ref(MenuShadowColor());
  EXPECT_EQ(win::testing::ScreenPixel(305, 500), shadow);  // no fades either
  EXPECT_EQ(win::testing::ScreenPixel(504, 504), shadow);
  EXPECT_EQ(win::testing::ScreenPixel(502, 450), shadow);
}

TEST_F(DropShadowTest, AStripOfNoSizeMakesNoWindow) {
  cMenuDropShadow strip;
  strip.Initialise(10, 10, 0, 5, nullptr);
  strip.SetShadowType(eShadowBottom);
  strip.Create();
  EXPECT_EQ(strip.hWnd(), nullptr);
  strip.SetShadowType(eShadowRight);
  strip.Initialise(10, 10, 5, 5, nullptr);  // no room below the shadow's offset
  strip.Create();
  EXPECT_EQ(strip.hWnd(), nullptr);
}

TEST_F(DropShadowTest, OpeningAndClosingMenusKeepsNoGdiObjects) {
  const win::HWND popup = MakePopup();
  { const cPopupShadows warm_up = CreatePopupShadows(popup); }
  const std::size_t objects = win::detail::GdiObjectCount();
  for (int i = 0; i < 1000; ++i) {
    const cPopupShadows shadows = CreatePopupShadows(popup);
    ASSERT_NE(shadows.Bottom->hWnd(), nullptr);
  }
  EXPECT_EQ(win::detail::GdiObjectCount(), objects);
}

}  // namespace
}  // namespace commandbar::testing
