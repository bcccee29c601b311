// The system "ListBox" window class: a list of text rows with one selected row.
//
// Rows are kept in insertion order, or sorted by their text without letter case with LBS_SORT.
// Each row holds its text and a LPARAM of data. The selected row is drawn highlighted; the row
// with the focus frame (the caret) is the selected one. The list scrolls by whole rows; with
// WS_VSCROLL it shows a vertical scroll bar (drawn disabled while everything fits).
//
// Input: a press selects the row under the mouse (dragging moves the selection), a double click
// also sends LBN_DBLCLK; the wheel scrolls three rows a notch; Up, Down, Page Up, Page Down, Home
// and End move the selection; typed characters select the next row whose text begins with them
// (characters typed within a second of each other make one prefix). With LBS_NOTIFY the parent
// hears WM_COMMAND with LBN_SELCHANGE for changes the user makes, LBN_DBLCLK, LBN_SETFOCUS and
// LBN_KILLFOCUS. With LBS_WANTKEYBOARDINPUT every key press is first offered to the parent as
// WM_VKEYTOITEM (wParam: the key and the caret row; lParam: the list): -2 means the parent handled
// it, -1 asks for the usual handling, a row index selects that row.
//
// LBS_OWNERDRAWFIXED rows are drawn by the parent on WM_DRAWITEM (ODT_LISTBOX, one row a message,
// the item state with ODS_SELECTED, ODS_FOCUS and ODS_DISABLED); rows keep their texts with
// LBS_HASSTRINGS. Row height: the font's height until LB_SETITEMHEIGHT sets one. Colours: the
// parent's answer to WM_CTLCOLORLISTBOX for the background; the system highlight colours for the
// selection.
//
// Left undone: several selected rows (LBS_MULTIPLESEL, LBS_EXTENDEDSEL), several columns, rows of
// different heights, horizontal scrolling, tab stops in rows, LBS_NODATA, and the hiding of the
// scroll bar when everything fits (the bar stays, disabled); the height is not rounded to rows.
#pragma once

#include "platform/base/win_types.h"

namespace win {

inline constexpr char16_t kListBoxClassName[] = u"ListBox";

inline constexpr DWORD LBS_NOTIFY = 0x0001;
inline constexpr DWORD LBS_SORT = 0x0002;
inline constexpr DWORD LBS_OWNERDRAWFIXED = 0x0010;
inline constexpr DWORD LBS_HASSTRINGS = 0x0040;
inline constexpr DWORD LBS_NOINTEGRALHEIGHT = 0x0100;
inline constexpr DWORD LBS_WANTKEYBOARDINPUT = 0x0400;
inline constexpr DWORD LBS_DISABLENOSCROLL = 0x1000;

inline constexpr LRESULT LB_OKAY = 0;
inline constexpr LRESULT LB_ERR = -1;

inline constexpr UINT LB_ADDSTRING = 0x0180;     // lParam text; returns the new row
inline constexpr UINT LB_INSERTSTRING = 0x0181;  // wParam row (-1 the end), lParam text
inline constexpr UINT LB_DELETESTRING = 0x0182;  // returns the rows left
inline constexpr UINT LB_RESETCONTENT = 0x0184;
inline constexpr UINT LB_SETCURSEL = 0x0186;  // -1 clears; LB_ERR for -1 or a bad row
inline constexpr UINT LB_GETSEL = 0x0187;
inline constexpr UINT LB_GETCURSEL = 0x0188;
inline constexpr UINT LB_GETTEXT = 0x0189;  // wParam row, lParam a buffer large enough
inline constexpr UINT LB_GETTEXTLEN = 0x018A;
inline constexpr UINT LB_GETCOUNT = 0x018B;
inline constexpr UINT LB_SELECTSTRING = 0x018C;  // as LB_FINDSTRING, then selects the row
inline constexpr UINT LB_GETTOPINDEX = 0x018E;
inline constexpr UINT LB_FINDSTRING = 0x018F;  // wParam the row before the search (-1: all)
inline constexpr UINT LB_SETTOPINDEX = 0x0197;
inline constexpr UINT LB_GETITEMRECT = 0x0198;
inline constexpr UINT LB_GETITEMDATA = 0x0199;
inline constexpr UINT LB_SETITEMDATA = 0x019A;
inline constexpr UINT LB_SETCARETINDEX = 0x019E;
inline constexpr UINT LB_GETCARETINDEX = 0x019F;
inline constexpr UINT LB_SETITEMHEIGHT = 0x01A0;  // lParam the height in pixels
inline constexpr UINT LB_GETITEMHEIGHT = 0x01A1;
inline constexpr UINT LB_FINDSTRINGEXACT = 0x01A2;
inline constexpr UINT LB_ITEMFROMPOINT = 0x01A9;  // MAKELONG(row, 1 when below the last row)

inline constexpr WORD LBN_SELCHANGE = 1;
inline constexpr WORD LBN_DBLCLK = 2;
inline constexpr WORD LBN_SETFOCUS = 4;
inline constexpr WORD LBN_KILLFOCUS = 5;

inline constexpr UINT WM_VKEYTOITEM = 0x002E;

}  // namespace win

namespace win::detail {

// Registers "ListBox" as a global class; harmless when it is registered already.
void RegisterListBoxClass();

}  // namespace win::detail
