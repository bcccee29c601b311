// Draws one button of every style in its four looks (normal, hot, pressed, disabled) through the
// painters and saves the sheet as a PNG for people to look at. The caption uses an installed
// sans-serif face; nothing here depends on its glyphs.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "controls/button/button_region.h"
#include "controls/button/button_renderer.h"
#include "controls/button/default_colors.h"
#include "memory_canvas.h"
#include "platform/testing/layer_test.h"
#include "tests/support/screenshot_file.h"

namespace button {
namespace {

constexpr int kButtonWidth = 96;
constexpr int kButtonHeight = 26;
constexpr int kGap = 8;
constexpr int kStyles = 14;
constexpr int kLooks = 4;

class StyleSheetTest : public win::testing::LayerTest {};

void DrawButton(testing::MemoryCanvas& canvas, int style, int look_index) {
  win::LOGFONTW font{};
  font.lfHeight = -11;
  std::char_traits<char16_t>::copy(font.lfFaceName, u"Tahoma", 7);
  win::HFONT tahoma = win::CreateFontIndirectW(&font);
  win::HGDIOBJ previous = win::SelectObject(canvas.dc(), tahoma);
  ButtonLook look;
  look.button_style = style;
  SetDefaultColorScheme(look);
  SetDefaultColors(look);
  const std::string number = std::to_string(style);
  look.caption = u"Style " + std::u16string(number.begin(), number.end());
  look.button_state = look_index == 3 ? kStateNormal : look_index;
  look.enabled = look_index != 3;
  look.is_over = look_index == 1;
  // The window's shape clips the button as it would on the screen; outside it the sheet shows.
  win::HRGN shape = MakeButtonRegion(style, kButtonWidth, kButtonHeight);
  win::SelectClipRgn(canvas.dc(), shape);
  ButtonSurface surface = canvas.Surface();
  RedrawButton(surface, look, /*themed=*/true);
  win::SelectClipRgn(canvas.dc(), nullptr);
  win::DeleteObject(shape);
  win::SelectObject(canvas.dc(), previous);
  win::DeleteObject(tahoma);
}

TEST_F(StyleSheetTest, SavesEveryStyleInItsFourLooks) {
  const int width = kLooks * (kButtonWidth + kGap) + kGap;
  const int height = kStyles * (kButtonHeight + kGap) + kGap;
  win::detail::Surface sheet(width, height, win::detail::PixelFromColor(win::RGB(255, 255, 255)));
  for (int style = 0; style < kStyles; ++style) {
    for (int look = 0; look < kLooks; ++look) {
      testing::MemoryCanvas canvas(kButtonWidth, kButtonHeight, win::RGB(255, 255, 255));
      DrawButton(canvas, style, look);
      canvas.CopyTo(sheet, kGap + look * (kButtonWidth + kGap),
                    kGap + style * (kButtonHeight + kGap));
    }
  }
  const test_support::ScreenshotFile file("zelbutton_styles.png");
  ASSERT_TRUE(win::testing::SavePng(sheet, file.path()));
  EXPECT_GT(std::filesystem::file_size(file.path()), 1000u);
}

}  // namespace
}  // namespace button
