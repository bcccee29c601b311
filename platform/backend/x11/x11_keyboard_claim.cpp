// Whether a window the program opens or activates takes the keyboard. The user may be typing in
// another program while the program opens a window on its own (a clipboard change, a timer): such
// a window must not take the keys, or the user's next words go into it and a space presses its
// button. A window the user asked for (a key or a click in the program, its hot key, its tray
// icon) takes the keyboard as before.
#include "platform/backend/x11/x11_backend.h"

namespace win::detail {

bool X11Backend::KeyboardStaysElsewhere() const {
  if (starting_ || !user_elsewhere_ || keyboard_window_)
    return false;
  return AnotherClientHasTheKeyboard();
}

bool X11Backend::AnotherClientHasTheKeyboard() const {
  ::Window focus = None;
  int revert = 0;
  XGetInputFocus(display_, &focus, &revert);
  if (focus == PointerRoot || focus == root_)
    focus = WindowUnderPointer();
  return focus != None && !WindowOfX(focus) && focus != ManagerCheckWindow();
}

::Window X11Backend::WindowUnderPointer() const {
  ::Window window = root_;
  for (;;) {
    ::Window root = 0, child = 0;
    int root_x = 0, root_y = 0, x = 0, y = 0;
    unsigned mask = 0;
    if (!XQueryPointer(display_, window, &root, &child, &root_x, &root_y, &x, &y, &mask) || !child)
      return window == root_ ? None : window;
    if (WindowOfX(child))
      return child;
    window = child;
  }
}

}  // namespace win::detail
