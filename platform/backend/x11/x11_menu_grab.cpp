// While a menu window of the program shows (WS_EX_MENUGRAB), the program holds the pointer and
// the keyboard, as X11 menus do: presses outside the program's windows come to it (the layer
// offers them to the mouse hooks, and the menu closes), and keys reach the menu wherever the
// pointer is. The grab goes with the last such window however it goes (hidden, restyled,
// destroyed, the layer reset, the backend closed).
#include "platform/backend/x11/x11_backend.h"
#include "platform/window/styles.h"
#include "platform/window/window_internal.h"

namespace win::detail {

namespace {

constexpr unsigned kGrabbedPointerEvents = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;

}  // namespace

void X11Backend::UpdateMenuGrab() {
  ::Window wanted = 0;
  for (const auto& [hwnd, mirror] : mirrors_) {
    if (!mirror.xid || !mirror.mapped)
      continue;
    const WindowPtr w = FindWindowObject(hwnd);
    if (w && !w->destroyed && (w->ex_style & WS_EX_MENUGRAB) && (w->style & WS_VISIBLE)) {
      wanted = mirror.xid;
      break;
    }
  }
  if (wanted == menu_grab_)
    return;
  ReleaseMenuGrab();
  if (wanted == 0)
    return;
  // Events over the program's own windows still go to them (owner events).
  const int pointer = XGrabPointer(display_, wanted, True, kGrabbedPointerEvents, GrabModeAsync,
                                   GrabModeAsync, None, None, CurrentTime);
  const int keyboard =
      XGrabKeyboard(display_, wanted, True, GrabModeAsync, GrabModeAsync, CurrentTime);
  if (pointer == GrabSuccess && keyboard == GrabSuccess) {
    menu_grab_ = wanted;
    return;
  }
  // Another client holds a grab: the menu goes without one (it still works over the program's
  // windows), and the next change of the windows tries again.
  if (pointer == GrabSuccess)
    XUngrabPointer(display_, CurrentTime);
  if (keyboard == GrabSuccess)
    XUngrabKeyboard(display_, CurrentTime);
}

void X11Backend::ReleaseMenuGrab() {
  if (menu_grab_ == 0)
    return;
  XUngrabPointer(display_, CurrentTime);
  XUngrabKeyboard(display_, CurrentTime);
  menu_grab_ = 0;
  XFlush(display_);
}

}  // namespace win::detail
