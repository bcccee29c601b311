// What a control answers to WM_GETDLGCODE: the keys it handles itself, so that the dialog manager
// (IsDialogMessageW) leaves them to it, and what kind of control it is.
#pragma once

#include "platform/base/win_types.h"

namespace win {

inline constexpr LRESULT DLGC_WANTARROWS = 0x0001;  // arrow keys
inline constexpr LRESULT DLGC_WANTTAB = 0x0002;
inline constexpr LRESULT DLGC_WANTALLKEYS = 0x0004;
inline constexpr LRESULT DLGC_WANTMESSAGE = 0x0004;  // the key in the MSG passed in lParam
inline constexpr LRESULT DLGC_HASSETSEL = 0x0008;    // EM_SETSEL selects its text
inline constexpr LRESULT DLGC_DEFPUSHBUTTON = 0x0010;
inline constexpr LRESULT DLGC_UNDEFPUSHBUTTON = 0x0020;
inline constexpr LRESULT DLGC_RADIOBUTTON = 0x0040;
inline constexpr LRESULT DLGC_WANTCHARS = 0x0080;  // WM_CHAR (no access keys without Alt)
inline constexpr LRESULT DLGC_STATIC = 0x0100;
inline constexpr LRESULT DLGC_BUTTON = 0x2000;

}  // namespace win
