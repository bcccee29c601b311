// The system "Edit" window class: single- and multi-line text fields.
//
// Text is UTF-16; positions count UTF-16 units. In a multi-line Edit, lines end with CR LF: a lone
// LF in a text set, replaced or pasted (as this system's programs and files end their lines) is
// kept as CR LF, so the text read back and every position count CR LF wherever a line ends; a lone
// CR stays text. Long lines wrap at word boundaries unless the Edit scrolls horizontally
// (ES_AUTOHSCROLL or WS_HSCROLL). A vertical scroll bar (WS_VSCROLL) follows the lines, on the
// left with WS_EX_LEFTSCROLLBAR. WS_EX_RIGHT aligns the text to the right and WS_EX_RTLREADING
// lays it out right to left; extended styles take effect as soon as GWL_EXSTYLE changes.
//
// The parent hears WM_COMMAND with EN_SETFOCUS, EN_KILLFOCUS, EN_UPDATE then EN_CHANGE after each
// change of the text (a multi-line Edit does not report WM_SETTEXT), and EN_MAXTEXT when input
// was cut at the text limit. Colours come from the parent's answer to WM_CTLCOLOREDIT
// (WM_CTLCOLORSTATIC for read-only and disabled Edits).
//
// Users type and paste at most EM_LIMITTEXT units (32767 until set; 0 sets the largest limit);
// WM_SETTEXT and EM_REPLACESEL are not limited. Undo keeps one step: consecutive typing counts as
// one step, and undoing twice redoes. Keys: arrows, Ctrl+arrows by word, Home/End (with Ctrl: the
// whole text), PageUp/Down, Shift to extend the selection, Backspace/Delete, Ctrl+A, Ctrl+C/X/V/Z,
// Shift+Delete, Ctrl+Insert, Shift+Insert. Mouse: press to place the caret, drag or Shift+press to
// select, double-click to select a word.
#pragma once

#include "platform/base/win_types.h"

namespace win {

inline constexpr char16_t kEditClassName[] = u"Edit";

// Edit styles (low word of GWL_STYLE).
inline constexpr DWORD ES_LEFT = 0x0000;
inline constexpr DWORD ES_CENTER = 0x0001;
inline constexpr DWORD ES_RIGHT = 0x0002;
inline constexpr DWORD ES_MULTILINE = 0x0004;
inline constexpr DWORD ES_UPPERCASE = 0x0008;
inline constexpr DWORD ES_LOWERCASE = 0x0010;
inline constexpr DWORD ES_PASSWORD = 0x0020;
inline constexpr DWORD ES_AUTOVSCROLL = 0x0040;
inline constexpr DWORD ES_AUTOHSCROLL = 0x0080;
inline constexpr DWORD ES_NOHIDESEL = 0x0100;
inline constexpr DWORD ES_OEMCONVERT = 0x0400;
inline constexpr DWORD ES_READONLY = 0x0800;
inline constexpr DWORD ES_WANTRETURN = 0x1000;
inline constexpr DWORD ES_NUMBER = 0x2000;

// Edit messages.
// EM_GETSEL: wParam/lParam DWORD* (optional); MAKELONG(start, end), -1 beyond 16 bits.
inline constexpr UINT EM_GETSEL = 0x00B0;
inline constexpr UINT EM_SETSEL = 0x00B1;  // start, end; reversed values are swapped; -1 end = end
                                           // of text; start -1 removes the selection
inline constexpr UINT EM_GETRECT = 0x00B2;
inline constexpr UINT EM_LINESCROLL = 0x00B6;  // lParam: lines to scroll
inline constexpr UINT EM_SCROLLCARET = 0x00B7;
inline constexpr UINT EM_GETMODIFY = 0x00B8;
inline constexpr UINT EM_SETMODIFY = 0x00B9;
inline constexpr UINT EM_GETLINECOUNT = 0x00BA;  // lines as shown (wrapped lines count)
inline constexpr UINT EM_LINEINDEX = 0x00BB;     // first position of a line (-1: the caret's)
inline constexpr UINT EM_LINELENGTH = 0x00C1;    // length of the line holding a position
inline constexpr UINT EM_REPLACESEL = 0x00C2;    // wParam: can undo; lParam: text
inline constexpr UINT EM_LIMITTEXT = 0x00C5;
inline constexpr UINT EM_SETLIMITTEXT = EM_LIMITTEXT;
inline constexpr UINT EM_CANUNDO = 0x00C6;
inline constexpr UINT EM_UNDO = 0x00C7;
inline constexpr UINT EM_LINEFROMCHAR = 0x00C9;  // line of a position (-1: the caret's)
inline constexpr UINT EM_EMPTYUNDOBUFFER = 0x00CD;
inline constexpr UINT EM_GETFIRSTVISIBLELINE = 0x00CE;
inline constexpr UINT EM_SETREADONLY = 0x00CF;
inline constexpr UINT EM_GETLIMITTEXT = 0x00D5;

// Edit notifications (high word of WM_COMMAND's wParam).
inline constexpr WORD EN_SETFOCUS = 0x0100;
inline constexpr WORD EN_KILLFOCUS = 0x0200;
inline constexpr WORD EN_CHANGE = 0x0300;
inline constexpr WORD EN_UPDATE = 0x0400;
inline constexpr WORD EN_ERRSPACE = 0x0500;
inline constexpr WORD EN_MAXTEXT = 0x0501;
inline constexpr WORD EN_HSCROLL = 0x0601;
inline constexpr WORD EN_VSCROLL = 0x0602;

}  // namespace win

namespace win::detail {

// Registers "Edit" as a global class (kept across the test API's reset); harmless when it is
// registered already. RegisterSystemControlClasses (system_classes.h) calls it.
void RegisterEditClass();

}  // namespace win::detail
