/*
 * Computes the expected place of a window on the root as a position and a size; edges 100 and 300
 * give a width of 200.
 */
#include "tests/support/x11/desktop.h"

#include "platform/window/geometry.h"
#include "platform/window/styles.h"
#include "platform/window/window_api.h"

namespace lingvaro::testing {

X11Peer::Bounds ExpectedXBounds(win::HWND hwnd, Desktop desktop) {
  win::RECT r{};
  // WS_CAPTION combines two style bits, so a window with just one of them does not count as
  // framed.
  const bool framed =
      desktop == Desktop::kOpenbox &&
      (win::GetWindowLongPtrW(hwnd, win::GWL_STYLE) & win::WS_CAPTION) == win::WS_CAPTION;
  if (framed) {
    win::GetClientRect(hwnd, &r);
    win::MapWindowPoints(hwnd, nullptr, reinterpret_cast<win::POINT*>(&r), 2);
  } else {
    win::GetWindowRect(hwnd, &r);
  }
  return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

}  // namespace lingvaro::testing
