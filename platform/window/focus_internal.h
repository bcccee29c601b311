// Activation, focus and capture state shared inside the window core.
#pragma once

#include "platform/window/window_internal.h"

namespace win::detail {

// Activates a top-level window (null: the program loses activation to another program).
// Sends WM_NCACTIVATE / WM_ACTIVATE to the old and new windows and WM_ACTIVATEAPP when the
// program gains or loses activation; DefWindowProcW(WM_ACTIVATE) then sets the focus.
void ActivateWindow(const WindowPtr& w, WORD how);
// Activates another window after `leaving` was hidden, minimised or destroyed while active:
// its owner if it can be, else the highest visible, enabled top-level window.
void ActivateNextAfter(const WindowPtr& leaving);
// Focus, capture and mouse tracking leave a window and its children that are being destroyed.
void ReleaseInputBeforeDestroy(const WindowPtr& w);
void ForgetInputOf(const WindowPtr& w);

WindowPtr ActiveWindowObject();
WindowPtr FocusWindowObject();
WindowPtr CaptureWindowObject();
bool ProgramIsForeground();

}  // namespace win::detail
