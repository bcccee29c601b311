// The command buttons and Goto draw every character of their captions in every UI language: what
// a button shows is its body with the string table's text drawn on it whole, in the button's font
// and caption colour.
//
// These tests draw with the installed fonts (tools/setup.sh): the faces that stand in for Tahoma
// have letters whose ink reaches past their advance (the caron of "ť"), which is where a caption
// drawn into its measured rectangle loses ink.
#include <optional>
#include <string>
#include <vector>

#include "framework/forms/drawing_surface.h"
#include "framework/resources.h"
#include "platform/gdi/owned.h"
#include "platform/text/text.h"
#include "tests/app/main_window/main_window_test.h"

namespace app::testing {
namespace {

// The client area of a window as drawn, row by row.
struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<win::COLORREF> at;
  bool operator==(const Pixels&) const = default;
};

Pixels ClientPixels(win::HWND hwnd) {
  win::RECT client{};
  win::GetClientRect(hwnd, &client);
  Pixels pixels{client.right, client.bottom, {}};
  for (int y = 0; y < pixels.height; ++y) {
    for (int x = 0; x < pixels.width; ++x)
      pixels.at.push_back(win::testing::WindowPixel(hwnd, x, y));
  }
  return pixels;
}

// The buttons draw their one-pixel frame over the caption: only what lies inside it is compared.
bool InsideFrame(const Pixels& pixels, int x, int y) {
  return x > 0 && y > 0 && x < pixels.width - 1 && y < pixels.height - 1;
}

std::size_t IndexOf(const Pixels& pixels, int x, int y) {
  return static_cast<std::size_t>(y * pixels.width + x);
}

// The smallest rectangle that holds every pixel inside the frame where the two pictures differ.
std::optional<win::RECT> DifferenceBox(const Pixels& a, const Pixels& b) {
  std::optional<win::RECT> box;
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      if (!InsideFrame(a, x, y) || a.at[IndexOf(a, x, y)] == b.at[IndexOf(b, x, y)])
        continue;
      if (!box)
        box = win::RECT{x, y, x + 1, y + 1};
      box->left = std::min<int>(box->left, x);
      box->top = std::min<int>(box->top, y);
      box->right = std::max<int>(box->right, x + 1);
      box->bottom = std::max<int>(box->bottom, y + 1);
    }
  }
  return box;
}

bool SameInsideFrame(const Pixels& a, const Pixels& b) {
  return !DifferenceBox(a, b).has_value();
}

// `text` drawn on `canvas` with its top-left at `origin`, whole (never clipped), the character
// after "&" underlined.
Pixels DrawnOn(const Pixels& canvas, win::HFONT font, win::COLORREF color,
               const std::u16string& text, win::POINT origin) {
  win::BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = canvas.width;
  info.bmiHeader.biHeight = -canvas.height;  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  win::OwnedDC dc(win::CreateCompatibleDC(nullptr));
  void* bits = nullptr;
  win::OwnedBitmap bitmap(
      win::CreateDIBSection(dc.get(), &info, win::DIB_RGB_COLORS, &bits, nullptr, 0));
  win::SelectedObject bitmap_chosen(dc.get(), bitmap.get());
  win::SelectedObject font_chosen(dc.get(), font);
  auto* row = static_cast<std::uint32_t*>(bits);
  for (std::size_t i = 0; i < canvas.at.size(); ++i) {
    const win::COLORREF c = canvas.at[i];
    row[i] = (win::GetRValue(c) << 16) | (win::GetGValue(c) << 8) | win::GetBValue(c);
  }
  win::SetBkMode(dc.get(), win::TRANSPARENT);
  win::SetTextColor(dc.get(), color);
  win::RECT at{origin.x, origin.y, canvas.width, canvas.height};
  win::DrawTextW(dc.get(), text.c_str(), -1, &at, win::DT_NOCLIP | win::DT_SINGLELINE);
  Pixels drawn{canvas.width, canvas.height, {}};
  for (std::size_t i = 0; i < canvas.at.size(); ++i)
    drawn.at.push_back(win::RGB((row[i] >> 16) & 0xFF, (row[i] >> 8) & 0xFF, row[i] & 0xFF));
  return drawn;
}

// Whether `shown` is `body` with the whole of `text` drawn on it somewhere. The place is found
// from where the pictures differ and where the text puts ink when drawn alone; faint edge pixels
// may blend into one background and not the other, so places near it are tried too.
bool ShowsWholeText(const Pixels& shown, const Pixels& body, win::HFONT font, win::COLORREF color,
                    const std::u16string& text) {
  const std::optional<win::RECT> changed = DifferenceBox(shown, body);
  constexpr int kMargin = 4;  // keeps the text clear of the blank canvas's edges
  const int width = shown.width + 2 * kMargin;
  const int height = shown.height + 2 * kMargin;
  const Pixels blank{width, height,
                     std::vector<win::COLORREF>(static_cast<std::size_t>(width * height),
                                                win::RGB(255, 255, 255))};
  const std::optional<win::RECT> ink =
      DifferenceBox(DrawnOn(blank, font, win::RGB(0, 0, 0), text, {kMargin, kMargin}), blank);
  if (!changed || !ink)
    return false;
  for (int dy = -2; dy <= 2; ++dy) {
    for (int dx = -2; dx <= 2; ++dx) {
      const win::POINT origin{changed->left - ink->left + kMargin + dx,
                              changed->top - ink->top + kMargin + dy};
      if (SameInsideFrame(DrawnOn(body, font, color, text, origin), shown))
        return true;
    }
  }
  return false;
}

class ButtonCaptionTest : public MainWindowTest, public ::testing::WithParamInterface<int> {};

TEST_P(ButtonCaptionTest, EveryButtonDrawsItsWholeCaption) {
  const int language = GetParam();
  SaveSetting(core::kSetupSection, core::kLanguageKey, Wide(std::to_string(language)));
  FormMian& form = Start();
  struct Case {
    const char* name;
    button::ZelButton& button;
    int text;  // the caption's number in the string table
  };
  const Case cases[] = {
      {"Translate", form.zelbutton(0), 25}, {"Swap", form.zelbutton(1), 109},
      {"Back", form.zelbutton(2), 26},      {"Copy", form.zelbutton(3), 27},
      {"Paste", form.zelbutton(4), 28},     {"Clear", form.zelbutton(5), 29},
      {"Goto", form.zelButton1(), 121},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::u16string caption =
        framework::LoadResString(static_cast<std::uint32_t>(language * 1000 + c.text));
    ASSERT_FALSE(caption.empty());
    ASSERT_EQ(c.button.Caption(), caption);
    const Pixels shown = ClientPixels(c.button.hWnd());
    c.button.SetCaption(u"");
    win::testing::PumpMessages();
    const Pixels body = ClientPixels(c.button.hWnd());
    c.button.SetCaption(caption);
    win::testing::PumpMessages();
    const win::COLORREF color = c.button.Enabled() ? framework::TranslateColor(c.button.Forecolor())
                                                   : win::GetSysColor(win::COLOR_GRAYTEXT);
    EXPECT_TRUE(ShowsWholeText(shown, body, c.button.Font()->Handle(), color, caption));
    EXPECT_EQ(ClientPixels(c.button.hWnd()), shown) << "the caption drawn again looks the same";
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, ButtonCaptionTest, ::testing::Values(1, 2, 3, 4, 5, 6),
                         [](const auto& info) { return "Language" + std::to_string(info.param); });

}  // namespace
}  // namespace app::testing
