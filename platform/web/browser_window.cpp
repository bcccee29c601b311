// The window procedure and class registration of "WebBrowser".
#include <memory>

#include "platform/controls/scrollbar/scroll_bar.h"
#include "platform/web/browser_control.h"
#include "platform/web/web_browser.h"
#include "platform/window/register_class.h"
#include "platform/window/window.h"
#include "platform/window/window_state.h"

namespace win {

namespace {

using detail::web::BrowserControl;

POINT PointOf(LPARAM lparam) {
  return {GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
}

LRESULT HitTest(HWND hwnd, LPARAM lparam) {
  const LRESULT hit = DefWindowProcW(hwnd, WM_NCHITTEST, 0, lparam);
  if (hit == HTCLIENT || hit == HTNOWHERE)
    return hit;
  return detail::ScrollBarHitTest(hwnd, PointOf(lparam)) == HTVSCROLL ? HTVSCROLL : hit;
}

LRESULT BrowserMessage(HWND hwnd, BrowserControl& browser, UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case WBM_NAVIGATE:
      return browser.Navigate(reinterpret_cast<LPCWSTR>(lparam));
    case WBM_SETSILENT:
      return browser.SetSilent(static_cast<BOOL>(wparam));
    case WBM_GETSILENT:
      return browser.Silent();
    case BrowserControl::kDownloadMessage:
      browser.DownloadEvent(lparam);
      return 0;
    case BrowserControl::kSoundEndMessage:
      browser.SoundEnded(wparam);
      return 0;
    case WM_PAINT:
      browser.Paint();
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_NCPAINT:
      DefWindowProcW(hwnd, msg, wparam, lparam);
      detail::DrawScrollBars(hwnd);
      return 0;
    case WM_NCHITTEST:
      return HitTest(hwnd, lparam);
    case WM_SIZE:
      browser.Resized();
      return 0;
    case WM_MOUSEMOVE:
      browser.MouseMove(PointOf(lparam));
      return 0;
    case WM_MOUSELEAVE:
      browser.MouseLeave();
      return 0;
    case WM_LBUTTONDOWN:
      browser.MouseDown(PointOf(lparam));
      return 0;
    case WM_LBUTTONUP:
      browser.MouseUp(PointOf(lparam));
      return 0;
    case WM_SETCURSOR:
      if (reinterpret_cast<HWND>(wparam) == hwnd && LOWORD(lparam) == HTCLIENT &&
          browser.SetPointer())
        return TRUE;
      return DefWindowProcW(hwnd, msg, wparam, lparam);
    case WM_MOUSEWHEEL:
      // With Shift the wheel scrolls sideways: away from the user to the left.
      browser.Wheel(
          (wparam & MK_SHIFT) ? -GET_WHEEL_DELTA_WPARAM(wparam) : GET_WHEEL_DELTA_WPARAM(wparam),
          (wparam & MK_SHIFT) != 0);
      return 0;
    case WM_MOUSEHWHEEL:
      browser.Wheel(GET_WHEEL_DELTA_WPARAM(wparam), true);
      return 0;
    case WM_VSCROLL:
      browser.ScrollRequest(LOWORD(wparam), true);
      return 0;
    case WM_KEYDOWN:
      browser.KeyDown(static_cast<int>(wparam));
      return 0;
    default:
      return DefWindowProcW(hwnd, msg, wparam, lparam);
  }
}

// The control is the window's state; each message holds a reference, so a browser destroyed
// while one of its messages runs stays valid until that message returns.
LRESULT WebBrowserProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_NCCREATE)
    detail::AttachWindowState(hwnd, std::make_shared<BrowserControl>(hwnd));
  const std::shared_ptr<BrowserControl> browser = detail::WindowState<BrowserControl>(hwnd);
  if (!browser || msg == WM_NCCREATE)
    return DefWindowProcW(hwnd, msg, wparam, lparam);
  if (msg == WM_NCDESTROY) {
    browser->WindowGoing();
    return DefWindowProcW(hwnd, msg, wparam, lparam);
  }
  LRESULT result = 0;
  if (detail::HandleScrollBarMessage(hwnd, msg, wparam, lparam, &result))
    return result;
  try {
    return BrowserMessage(hwnd, *browser, msg, wparam, lparam);
  } catch (...) {
    // Something failed while a page was loaded, built, laid out or drawn (memory ran out, a
    // container outgrew its limits, the renderer gave up): that page is not shown, and the
    // program goes on. The page is dropped once the failure is over and its frames are gone.
  }
  browser->DropPage();
  return msg == WBM_NAVIGATE ? TRUE : 0;  // a navigation was taken; it failed
}

}  // namespace

void RegisterWebBrowserClass() {
  RegisterClassOnce(WC_WEBBROWSERW, &WebBrowserProc, CS_GLOBALCLASS);
}

}  // namespace win
