// The dialog manager: the keyboard of a window that holds controls, as dialogs have it.
//
// IsDialogMessageW takes a message retrieved for the dialog or one of its controls and handles
// the dialog's keys, leaving a control the keys it claims in its answer to WM_GETDLGCODE:
//   Tab / Shift+Tab    the next / previous control with WS_TABSTOP (visible and enabled),
//                      wrapping round; an edit field reached this way has its text selected
//   arrow keys         the next / previous control of the focused control's group (a group
//                      starts at a control with WS_GROUP)
//   Enter              clicks the focused push button, else the default button (DM_GETDEFID,
//                      IDOK without one): WM_COMMAND with BN_CLICKED to the dialog
//   Esc                WM_COMMAND with IDCANCEL to the dialog
//   Alt+letter         the control whose text marks that letter with "&": a button is clicked,
//                      a label or group box moves the focus to the control after it; without
//                      Alt too when the focused control takes no characters
// Other messages of the dialog are translated and dispatched. Returns TRUE when the message
// belonged to the dialog (it has then been handled), FALSE otherwise.
//
// The controls are the dialog's children, in their z-order (GW_HWNDNEXT), as they are when each
// new control is placed at the bottom; a control's own children (a combo's field) count as it.
#pragma once

#include "platform/base/win_types.h"
#include "platform/window/message_ids.h"
#include "platform/window/window_structs.h"

namespace win {

inline constexpr UINT DM_GETDEFID = WM_USER + 0;  // answer MAKELONG(id, DC_HASDEFID)
inline constexpr UINT DM_SETDEFID = WM_USER + 1;
inline constexpr WORD DC_HASDEFID = 0x534B;

BOOL IsDialogMessageW(HWND dialog, MSG* msg);

// The next (or with `previous` the preceding) control with WS_TABSTOP after `control`, wrapping
// round; null `control` starts at the first (or the last). `control` itself when no other
// qualifies; null when none does.
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
// The same within the group of `control`, over every visible and enabled control.
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);

}  // namespace win
