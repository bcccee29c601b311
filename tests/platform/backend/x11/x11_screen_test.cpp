// A picture of the X screen: a layer window with text in several scripts and an open tool tip,
// saved as a PNG ($LINGVARO_X11_SCREENSHOT, else as tests/support/screenshot_file.h says).
#include <cstdlib>
#include <string>

#include "platform/controls/combobox/commctrl.h"
#include "platform/controls/tooltip/tooltip.h"
#include "platform/gdi/gdi.h"
#include "platform/text/text.h"
#include "tests/platform/backend/x11/x11_fixture.h"
#include "tests/support/screenshot_file.h"

// The X headers come after the test framework's: their macros (None, Status) clash with its names.
#include <X11/Xlib.h>

namespace win::testing {
namespace {

// Thai stacks marks above its letters and Arabic runs right to left with joined letters, so the
// picture shows text shaping as well as the choice of glyphs.
constexpr const char16_t* kLines[] = {
    u"English: Translate the selection",
    u"中文：翻译所选文字",
    u"ไทย: แปลข้อความที่เลือก",
    u"Slovenčina: Preložiť výber",
    u"Русский: Перевести выделенное",
    u"العربية: ترجمة النص المحدد",
};

LRESULT PaintScripts(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg != WM_PAINT)
    return DefWindowProcW(hwnd, msg, wparam, lparam);
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  // A negative height asks for characters 20 pixels high, where a positive one would count the
  // whole line cell.
  HFONT font = CreateFontW(-20, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, u"Sans");
  HGDIOBJ old = SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0x10, 0x20, 0x40));
  int y = 16;
  for (const char16_t* line : kLines) {
    // Rows are 32 pixels high and start 40 apart, which leaves a gap of 8. The six lines start at
    // 16, 56 and so on to 216, and the last row ends at 248.
    RECT row{16, y, 620, y + 32};
    DrawTextW(dc, line, -1, &row, DT_SINGLELINE);
    y += 40;
  }
  // The font must leave the device context before it is deleted, since a GDI object may not be
  // deleted while it is selected.
  SelectObject(dc, old);
  DeleteObject(font);
  EndPaint(hwnd, &ps);
  return 0;
}

TEST_F(X11BackendTest, ScreenShowsAWindowWithSeveralScriptsAndAnOpenToolTip) {
  INITCOMMONCONTROLSEX init{sizeof(INITCOMMONCONTROLSEX), ICC_BAR_CLASSES};
  ASSERT_TRUE(InitCommonControlsEx(&init));
  WNDCLASSW wc{};
  wc.lpfnWndProc = &PaintScripts;
  wc.lpszClassName = u"ScriptsWindow";
  wc.hbrBackground = CreateSolidBrush(RGB(0xF4, 0xF4, 0xEE));
  ASSERT_TRUE(RegisterClassW(&wc));
  HWND main =
      CreateWindowExW(0, u"ScriptsWindow", u"Lingvaro — 翻译 · แปล · Preklad", WS_OVERLAPPEDWINDOW,
                      80, 60, 660, 360, nullptr, nullptr, nullptr, nullptr);
  ShowWindow(main, SW_SHOW);
  HWND tip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, 0,
                             0, 0, 0, main, nullptr, nullptr, nullptr);
  ASSERT_TRUE(tip);
  // With an initial delay of one millisecond the tip opens almost as soon as the pointer rests on
  // the window.
  SendMessageW(tip, TTM_SETDELAYTIME, TTDT_INITIAL, 1);
  std::u16string tip_text = u"提示: แปลทันที — translate now";
  TOOLINFOW tool{};
  // TTF_IDISHWND makes uId a window handle, so the whole main window is the tool. TTF_SUBCLASS
  // lets the tip watch that window's mouse messages itself, so nothing here has to relay them.
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = main;
  tool.uId = reinterpret_cast<UINT_PTR>(main);
  tool.lpszText = tip_text.data();
  ASSERT_TRUE(SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool)));
  // The main window has to be on the X screen before the pointer moves, or the motion would not
  // reach it.
  PumpMessages();
  FlushBackend();

  // Both points lie inside the window, which is created at 80, 60 with a size of 660 x 360. The
  // first move brings the pointer there and the second, two pixels on, is motion within it.
  peer_->MoveTo(300, 330);
  peer_->MoveTo(302, 332);
  ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(tip) != FALSE; })) << "the tip opens";
  // IsWindowVisible tells the layer's own state. Pumping and flushing sends what is still pending
  // to the X server before the peer asks about the window there.
  PumpMessages();
  FlushBackend();
  const lingvaro::testing::XId tip_window = XWindowOf(tip);
  ASSERT_NE(tip_window, 0u);
  EXPECT_TRUE(peer_->IsMapped(tip_window));
  // An override-redirect window is left alone by the window manager, which would otherwise place
  // and decorate the tip.
  EXPECT_TRUE(peer_->IsOverrideRedirect(tip_window));
  EXPECT_EQ(peer_->AtomList(tip_window, "_NET_WM_WINDOW_TYPE"),
            std::vector<lingvaro::testing::XId>{peer_->atom("_NET_WM_WINDOW_TYPE_TOOLTIP")});

  const char* chosen = std::getenv("LINGVARO_X11_SCREENSHOT");
  const test_support::ScreenshotFile file("x11_screen.png");
  ASSERT_TRUE(SavePng(peer_->Screenshot(), chosen ? chosen : file.path()));
}

}  // namespace
}  // namespace win::testing
