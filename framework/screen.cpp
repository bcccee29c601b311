/*
 * Answers screen size from the system metrics and holds one pointer value for the whole program.
 */
#include "framework/screen.h"

#include "framework/forms/control.h"
#include "framework/twips.h"
#include "platform/base/reset.h"
#include "platform/gdi/icon.h"

namespace framework {

namespace {

int& Pointer() {
  static int pointer = 0;
  // The static initialiser registers the hook once, on first use; a reset then puts the pointer
  // back to 0.
  static const bool hooked = [] {
    win::detail::RegisterResetHook([] { Pointer() = 0; });
    return true;
  }();
  (void)hooked;
  return pointer;
}

}  // namespace

double Screen::Width() {
  return TwipsFromPixels(win::GetSystemMetrics(win::SM_CXSCREEN));
}

double Screen::Height() {
  return TwipsFromPixels(win::GetSystemMetrics(win::SM_CYSCREEN));
}

int Screen::MousePointer() {
  return Pointer();
}

void Screen::SetMousePointer(int pointer) {
  Pointer() = pointer;
  const win::HCURSOR cursor = CursorOfMousePointer(pointer);
  // SetCursor with null would hide the cursor, so the system arrow is shown when the value has no
  // cursor of its own.
  win::SetCursor(cursor ? cursor
                        : win::LoadCursorW(nullptr, win::MAKEINTRESOURCEW(win::IDC_ARROW)));
}

}  // namespace framework
