// The caption bar of framed windows: its buttons are found by hit testing and carry out their
// commands on a press, and the window's text is drawn on the bar.
#include "tests/platform/window/recording_window.h"

namespace win::testing {
namespace {

class CaptionTest : public RecordingWindowTest {
 protected:
  HWND Framed(DWORD style) {
    HWND w = CreateWindowExW(0, u"STATIC_PLAIN_FRAME", u"Caption text", style | WS_VISIBLE, 100,
                             100, 300, 200, nullptr, nullptr, nullptr, nullptr);
    PumpMessages();
    return w;
  }
  void SetUp() override {
    RecordingWindowTest::SetUp();
    WNDCLASSEXW wc;
    wc.lpfnWndProc = &DefWindowProcW;
    wc.lpszClassName = u"STATIC_PLAIN_FRAME";
    ASSERT_NE(RegisterClassExW(&wc), 0);
  }
  // Screen point of the centre of the caption button that `hit` names, found by hit testing
  // along the caption bar from the right.
  POINT ButtonPoint(HWND w, LRESULT hit) {
    RECT r;
    GetWindowRect(w, &r);
    const int y = r.top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2;
    for (int x = r.right - 1; x > r.left; --x) {
      if (SendMessageW(w, WM_NCHITTEST, 0, MAKELPARAM(x, y)) == hit)
        return {x - 4, y};
    }
    ADD_FAILURE() << "no button " << hit;
    return {r.left, r.top};
  }
};

TEST_F(CaptionTest, ButtonsOfAnOverlappedWindowAreHitTestedRightToLeft) {
  HWND w = Framed(WS_OVERLAPPEDWINDOW);
  const POINT close = ButtonPoint(w, HTCLOSE);
  const POINT max = ButtonPoint(w, HTMAXBUTTON);
  const POINT min = ButtonPoint(w, HTMINBUTTON);
  EXPECT_GT(close.x, max.x);
  EXPECT_GT(max.x, min.x);
  RECT r;
  GetWindowRect(w, &r);
  EXPECT_EQ(SendMessageW(w, WM_NCHITTEST, 0, MAKELPARAM(r.left + 60, close.y)), HTCAPTION);
}

TEST_F(CaptionTest, AWindowWithoutSystemMenuHasNoButtons) {
  HWND w = Framed(WS_CAPTION | WS_THICKFRAME);
  RECT r;
  GetWindowRect(w, &r);
  const int y = r.top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2;
  for (int x = r.left + GetSystemMetrics(SM_CXFRAME); x < r.right - GetSystemMetrics(SM_CXFRAME);
       ++x) {
    ASSERT_EQ(SendMessageW(w, WM_NCHITTEST, 0, MAKELPARAM(x, y)), HTCAPTION) << x;
  }
}

TEST_F(CaptionTest, PressesOnTheButtonsMinimiseMaximiseRestoreAndClose) {
  HWND w = Framed(WS_OVERLAPPEDWINDOW);
  Click(ButtonPoint(w, HTMAXBUTTON));
  EXPECT_TRUE(IsZoomed(w));
  Click(ButtonPoint(w, HTMAXBUTTON));  // now the restore button
  EXPECT_FALSE(IsZoomed(w));
  Click(ButtonPoint(w, HTMINBUTTON));
  EXPECT_TRUE(IsIconic(w));
  ShowWindow(w, SW_RESTORE);
  PumpMessages();
  Click(ButtonPoint(w, HTCLOSE));
  EXPECT_FALSE(IsWindow(w));
}

TEST_F(CaptionTest, TheWindowTextIsDrawnOnTheCaptionBar) {
  HWND w = Framed(WS_OVERLAPPEDWINDOW);
  RECT r;
  GetWindowRect(w, &r);
  const int top = r.top + GetSystemMetrics(SM_CYFRAME);
  const COLORREF bar = ScreenPixel(r.left + 200, top + 3);  // between text and buttons
  int text_pixels = 0;
  for (int y = top; y < top + GetSystemMetrics(SM_CYCAPTION) - 1; ++y) {
    for (int x = r.left + 4; x < r.left + 90; ++x)
      text_pixels += ScreenPixel(x, y) != bar;
  }
  EXPECT_GT(text_pixels, 20);
}

}  // namespace
}  // namespace win::testing
