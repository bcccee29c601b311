// A picture of a left-to-right pane, two right-to-left panes (Arabic, Hebrew), a scrolled pane
// and a label drawn with the installed fonts, saved as edit_panes.png for a look by eye
// (tests/support/screenshot_file.h). This test depends on installed fonts with Arabic and Hebrew
// letters.
#include <string>

#include "platform/controls/edit/edit.h"
#include "platform/controls/scrollbar/scroll_bar.h"
#include "platform/controls/static/static_control.h"
#include "tests/platform/controls/edit/control_host.h"
#include "tests/support/screenshot_file.h"

namespace win::testing {
namespace {

constexpr DWORD kPaneStyle = WS_VSCROLL | WS_TABSTOP | ES_AUTOVSCROLL | ES_MULTILINE;
constexpr DWORD kRtlExStyle =
    WS_EX_LEFTSCROLLBAR | WS_EX_RTLREADING | WS_EX_RIGHT | WS_EX_CLIENTEDGE;

class EditScreenshotTest : public ControlHostTest {
 protected:
  // Counts dark pixels in the left and right halves of a pane's first text line.
  static std::pair<int, int> InkByHalf(HWND pane) {
    RECT client{};
    GetClientRect(pane, &client);
    int left = 0;
    int right = 0;
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < client.right; ++x) {
        const COLORREF c = WindowPixel(pane, x, y);
        if (GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 128)
          (x < client.right / 2 ? left : right) += 1;
      }
    }
    return {left, right};
  }
};

TEST_F(EditScreenshotTest, LeftToRightAndRightToLeftPanes) {
  HFONT font =
      CreateFontW(-15, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, u"Tahoma");
  auto make = [&](int top, DWORD ex_style, const char16_t* text) {
    HWND pane = CreateWindowExW(ex_style, kEditClassName, u"", WS_CHILD | WS_VISIBLE | kPaneStyle,
                                10, top, 500, 70, host_, nullptr, nullptr, nullptr);
    SendMessageW(pane, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    SetWindowTextW(pane, text);
    return pane;
  };
  HWND ltr = make(10, WS_EX_CLIENTEDGE,
                  u"Hello, world! A left-to-right pane with a line long enough to wrap "
                  u"onto the next line of the pane.\r\nSecond paragraph.");
  HWND arabic = make(90, kRtlExStyle,
                     u"\u0645\u0631\u062D\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645"
                     u" \u2014 \u0647\u0630\u0627 \u0646\u0635 \u0639\u0631\u0628\u064A 123");
  HWND hebrew = make(170, kRtlExStyle,
                     u"\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD, \u05D6\u05D4 "
                     u"\u05D8\u05E7\u05E1\u05D8 \u05D1\u05E2\u05D1\u05E8\u05D9\u05EA ABC");
  std::u16string lines;
  for (int i = 1; i <= 30; ++i)
    lines += u"Line " + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)) + u"\r\n";
  HWND scrolled = make(250, WS_EX_CLIENTEDGE, lines.c_str());
  SendMessageW(scrolled, WM_VSCROLL, SB_PAGEDOWN, 0);
  HWND label =
      CreateWindowExW(0, kStaticClassName, u"A centred &label", WS_CHILD | WS_VISIBLE | SS_CENTER,
                      520, 10, 200, 40, host_, nullptr, nullptr, nullptr);
  SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  SetFocus(arabic);
  SendMessageW(arabic, EM_SETSEL, 0, 5);
  PumpMessages();
  const test_support::ScreenshotFile file("edit_panes.png");
  EXPECT_TRUE(SaveWindowPng(host_, file.path())) << file.path();

  const auto ltr_ink = InkByHalf(ltr);
  EXPECT_GT(ltr_ink.first, ltr_ink.second);  // a short left-aligned line of text...
  const auto hebrew_ink = InkByHalf(hebrew);
  EXPECT_GT(hebrew_ink.second, hebrew_ink.first);  // ...and right-aligned ones
  EXPECT_GT(hebrew_ink.second, 0);
  DeleteObject(font);
}

}  // namespace
}  // namespace win::testing
