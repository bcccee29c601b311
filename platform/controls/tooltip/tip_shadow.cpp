/*
 * Keeps a translucent black window just behind a tip as its shadow. ShowShadow creates the window
 * on demand, copies the tip's region and places it; HideShadow leaves it in being for the next
 * use. The class must be registered before the first ShowShadow.
 */
#include "platform/controls/tooltip/tip_shadow.h"

#include "platform/gdi/gdi.h"
#include "platform/window/window.h"

namespace win::detail::tooltip {

namespace {

constexpr const char16_t* kShadowClass = u"TipShadow";
constexpr BYTE kShadowAlpha = 64;

LRESULT ShadowProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case WM_NCCALCSIZE:
      return 0;  // no frame: the client area is the whole window
    case WM_NCHITTEST:
      return HTTRANSPARENT;
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
    default:
      return DefWindowProcW(hwnd, msg, wparam, lparam);
  }
}

}  // namespace

void RegisterShadowClass() {
  WNDCLASSEXW wc;
  // A second call finds the class and returns, so registering repeatedly does no harm.
  if (GetClassInfoExW(nullptr, kShadowClass, &wc))
    return;
  wc = WNDCLASSEXW{};
  wc.style = CS_GLOBALCLASS;
  wc.lpfnWndProc = ShadowProc;
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  wc.lpszClassName = kShadowClass;
  RegisterClassExW(&wc);
}

// The tip must already have its final place and region, as both are read here. Callers keep the
// returned handle; a stale one fails IsWindow and is replaced.
HWND ShowShadow(HWND shadow, HWND tip, HWND owner) {
  RECT r{};
  GetWindowRect(tip, &r);
  if (!IsWindow(shadow)) {
    shadow = CreateWindowExW(
        WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE | WS_EX_TOPMOST,
        kShadowClass, u"", WS_POPUP, 0, 0, 0, 0, owner, nullptr, nullptr, nullptr);
    if (!shadow)
      return nullptr;
    // A layered window stays invisible until its attributes are set.
    SetLayeredWindowAttributes(shadow, 0, kShadowAlpha, LWA_ALPHA);
  }
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  if (GetWindowRgn(tip, region) != 0) {
    SetWindowRgn(shadow, region, FALSE);  // the shadow owns the copy now
  } else {
    DeleteObject(region);
    // Clears the region left from an earlier balloon, so a rectangular tip gets a full shadow.
    SetWindowRgn(shadow, nullptr, FALSE);
  }
  // Inserting after the tip puts the shadow directly beneath it.
  SetWindowPos(shadow, tip, r.left + kShadowOffset, r.top + kShadowOffset, r.right - r.left,
               r.bottom - r.top, SWP_SHOWWINDOW | SWP_NOACTIVATE);
  InvalidateRect(shadow, nullptr, TRUE);
  return shadow;
}

void HideShadow(HWND shadow) {
  if (IsWindow(shadow))
    ShowWindow(shadow, SW_HIDE);
}

}  // namespace win::detail::tooltip
