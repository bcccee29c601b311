// Started by the desktop start benchmark, as the translator starts: a captioned main window is
// shown, then the tray icon is added. Writes "mapped" to its standard output once the window is
// on the screen (viewable) and ends.
#include <X11/Xlib.h>
#include <poll.h>

#include <cstdio>

#include "platform/backend/x11/display_backend.h"
#include "platform/backend/x11/x11_backend.h"
#include "platform/shell/notify_icon.h"
#include "platform/window/backend.h"
#include "platform/window/window.h"

using namespace win;

namespace {

constexpr UINT kTrayMessage = WM_APP + 1;

bool Viewable(detail::X11Backend& backend, HWND hwnd) {
  const ::Window xid = backend.XWindowOf(hwnd);
  XWindowAttributes attributes{};
  return xid && XGetWindowAttributes(backend.display(), xid, &attributes) &&
         attributes.map_state == IsViewable;
}

}  // namespace

int main() {
  if (!InstallDisplayBackend())
    return 1;
  auto& backend = static_cast<detail::X11Backend&>(detail::CurrentBackend());
  WNDCLASSW wc{};
  wc.lpfnWndProc = DefWindowProcW;
  wc.lpszClassName = u"StartProbe";
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
  RegisterClassW(&wc);
  HWND hwnd = CreateWindowExW(0, u"StartProbe", u"Start probe", WS_OVERLAPPEDWINDOW, 100, 100, 640,
                              480, nullptr, nullptr, nullptr, nullptr);
  ShowWindow(hwnd, SW_SHOW);
  UpdateWindow(hwnd);
  NOTIFYICONDATAW tray{};
  tray.cbSize = sizeof tray;
  tray.hWnd = hwnd;
  tray.uFlags = NIF_MESSAGE | NIF_TIP;
  tray.uCallbackMessage = kTrayMessage;
  Shell_NotifyIconW(NIM_ADD, &tray);
  MSG msg;
  for (;;) {
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
      DispatchMessageW(&msg);
    if (Viewable(backend, hwnd))
      break;
    pollfd fd{ConnectionNumber(backend.display()), POLLIN, 0};
    poll(&fd, 1, 5);
  }
  std::fputs("mapped\n", stdout);
  std::fflush(stdout);
  return 0;
}
