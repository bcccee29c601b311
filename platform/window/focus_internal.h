// Activation, focus and capture state shared inside the window core.
#pragma once

#include "platform/window/window_internal.h"

namespace win::detail {

// Activates a top-level window (null: the program loses activation to another program).
// Sends WM_NCACTIVATE / WM_ACTIVATE to the old and new windows and WM_ACTIVATEAPP when the
// program gains or loses activation; DefWindowProcW(WM_ACTIVATE) then sets the focus.
// A disabled top-level window is not activated: while a modal window keeps it disabled, that
// window is activated in its place (restored first when it is minimised), as a click on a
// disabled owner brings its dialog; without one nothing changes.
void ActivateWindow(const WindowPtr& w, WORD how);
// The window that takes the activation in place of the disabled window `w`: the highest shown,
// enabled window with a caption that `w` owns, found through owned windows that are disabled
// themselves (a message box over a dialog over the main window). Null when there is none.
WindowPtr EnabledPopupOf(const WindowPtr& w);
// Activates another window after `leaving` was hidden, minimised or destroyed while active:
// its owner if it can be, else the window it took the activation from, else the highest
// visible, enabled top-level window that may be activated.
void ActivateNextAfter(const WindowPtr& leaving);
// Focus, capture and mouse tracking leave a window and its children that are being destroyed.
void ReleaseInputBeforeDestroy(const WindowPtr& w);
void ForgetInputOf(const WindowPtr& w);

WindowPtr ActiveWindowObject();
WindowPtr FocusWindowObject();
WindowPtr CaptureWindowObject();
bool ProgramIsForeground();

}  // namespace win::detail
