// The system "Button" window class: push buttons, check boxes and group boxes.
//
// A push button (BS_PUSHBUTTON, BS_DEFPUSHBUTTON) is clicked by the left mouse button released
// over it after a press on it, by the space bar while it has the focus, or by BM_CLICK; a click
// sends WM_COMMAND with BN_CLICKED to the parent. BS_DEFPUSHBUTTON draws the dark frame of the
// button that Enter presses; while another push button has the focus, that one wears the frame.
// A check box (BS_CHECKBOX, BS_AUTOCHECKBOX) shows a box left of its text; the automatic kind
// toggles itself on a click before it notifies. A group box (BS_GROUPBOX) is an etched frame with
// its text at the top left; it takes neither focus nor mouse clicks.
//
// "&" in the text marks the access key (the dialog manager presses the button or, for a group
// box, moves to the control after it). Colours come from the parent's answer to WM_CTLCOLORBTN
// (push buttons) or WM_CTLCOLORSTATIC (the others). With BS_NOTIFY the parent also hears
// BN_SETFOCUS and BN_KILLFOCUS.
//
// Left undone: radio buttons, three-state boxes, owner-drawn buttons, images, BS_FLAT and the
// text alignment styles (text is centred on push buttons, left-aligned elsewhere).
#pragma once

#include "platform/base/win_types.h"

namespace win {

inline constexpr char16_t kButtonClassName[] = u"Button";

inline constexpr DWORD BS_PUSHBUTTON = 0x0000;
inline constexpr DWORD BS_DEFPUSHBUTTON = 0x0001;
inline constexpr DWORD BS_CHECKBOX = 0x0002;
inline constexpr DWORD BS_AUTOCHECKBOX = 0x0003;
inline constexpr DWORD BS_GROUPBOX = 0x0007;
inline constexpr DWORD BS_TYPEMASK = 0x000F;
inline constexpr DWORD BS_NOTIFY = 0x4000;

inline constexpr UINT BM_GETCHECK = 0x00F0;
inline constexpr UINT BM_SETCHECK = 0x00F1;
inline constexpr UINT BM_GETSTATE = 0x00F2;
inline constexpr UINT BM_SETSTATE = 0x00F3;  // wParam TRUE draws the button pressed
inline constexpr UINT BM_SETSTYLE = 0x00F4;  // wParam the new BS_ type, lParam TRUE redraws
inline constexpr UINT BM_CLICK = 0x00F5;

inline constexpr WPARAM BST_UNCHECKED = 0x0000;
inline constexpr WPARAM BST_CHECKED = 0x0001;
inline constexpr LRESULT BST_PUSHED = 0x0004;
inline constexpr LRESULT BST_FOCUS = 0x0008;

inline constexpr WORD BN_CLICKED = 0;
inline constexpr WORD BN_SETFOCUS = 6;
inline constexpr WORD BN_KILLFOCUS = 7;

}  // namespace win

namespace win::detail {

// Registers "Button" as a global class; harmless when it is registered already.
void RegisterButtonClass();

}  // namespace win::detail
