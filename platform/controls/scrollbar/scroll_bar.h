// Scroll bars of windows with WS_VSCROLL / WS_HSCROLL: their range, page and position, and the
// WM_VSCROLL requests that clicking and dragging the vertical bar sends to its window.
//
// A window's scroll bar lives in the window's non-client area beside the client rectangle (on the
// right, or on the left when the window procedure places the client rectangle so). The bar is
// shown while the window has WS_VSCROLL; when its range cannot scroll it is drawn disabled.
//
// Values are kept consistent on every change: nMax is at least nMin, nPage at most the range's
// size (nMax - nMin + 1), and nPos within [nMin, nMax - max(nPage - 1, 0)].
#pragma once

#include "platform/base/win_types.h"

namespace win {

inline constexpr int SB_HORZ = 0;
inline constexpr int SB_VERT = 1;
inline constexpr int SB_CTL = 2;
inline constexpr int SB_BOTH = 3;

// WM_VSCROLL / WM_HSCROLL requests (LOWORD of wParam).
inline constexpr WORD SB_LINEUP = 0;
inline constexpr WORD SB_LINELEFT = 0;
inline constexpr WORD SB_LINEDOWN = 1;
inline constexpr WORD SB_LINERIGHT = 1;
inline constexpr WORD SB_PAGEUP = 2;
inline constexpr WORD SB_PAGELEFT = 2;
inline constexpr WORD SB_PAGEDOWN = 3;
inline constexpr WORD SB_PAGERIGHT = 3;
inline constexpr WORD SB_THUMBPOSITION = 4;
inline constexpr WORD SB_THUMBTRACK = 5;
inline constexpr WORD SB_TOP = 6;
inline constexpr WORD SB_LEFT = 6;
inline constexpr WORD SB_BOTTOM = 7;
inline constexpr WORD SB_RIGHT = 7;
inline constexpr WORD SB_ENDSCROLL = 8;

inline constexpr UINT SIF_RANGE = 0x0001;
inline constexpr UINT SIF_PAGE = 0x0002;
inline constexpr UINT SIF_POS = 0x0004;
inline constexpr UINT SIF_DISABLENOSCROLL = 0x0008;
inline constexpr UINT SIF_TRACKPOS = 0x0010;
inline constexpr UINT SIF_ALL = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;

struct SCROLLINFO {
  UINT cbSize = sizeof(SCROLLINFO);
  UINT fMask = 0;
  int nMin = 0;
  int nMax = 0;
  UINT nPage = 0;
  int nPos = 0;
  int nTrackPos = 0;
};
using LPSCROLLINFO = SCROLLINFO*;
using LPCSCROLLINFO = const SCROLLINFO*;

// SB_HORZ and SB_VERT of a window; SB_CTL and a bad handle fail (0 / FALSE). SetScrollInfo
// returns the new position; with `redraw` a visible bar is drawn again at once.
int SetScrollInfo(HWND hwnd, int bar, LPCSCROLLINFO info, BOOL redraw);
BOOL GetScrollInfo(HWND hwnd, int bar, LPSCROLLINFO info);
int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw);  // returns the previous position
int GetScrollPos(HWND hwnd, int bar);
BOOL SetScrollRange(HWND hwnd, int bar, int min_pos, int max_pos, BOOL redraw);
BOOL GetScrollRange(HWND hwnd, int bar, int* min_pos, int* max_pos);

}  // namespace win

namespace win::detail {

// The vertical bar's rectangle in window coordinates (GetWindowRect's origin), beside the client
// rectangle on the side given by WS_EX_LEFTSCROLLBAR; empty without WS_VSCROLL.
RECT VerticalScrollBarRect(HWND hwnd);

// Draws the window's vertical bar (arrows, track, thumb) through a window DC.
void DrawScrollBars(HWND hwnd);
// As DrawScrollBars, into a DC whose origin is the window's top-left corner.
void DrawScrollBarsInto(HWND hwnd, HDC window_dc);

// Handles the scroll bar's part of a window's messages: a press on the vertical bar
// (WM_NCLBUTTONDOWN / WM_NCLBUTTONDBLCLK with HTVSCROLL) and, while a press is being tracked, the
// captured mouse messages and WM_CAPTURECHANGED. Returns true when the message was the bar's;
// `result` then holds the answer. A window procedure calls it before handling mouse messages.
//
// A press on an arrow sends SB_LINEUP / SB_LINEDOWN, on the track SB_PAGEUP / SB_PAGEDOWN, each
// followed by SB_ENDSCROLL on release. Dragging the thumb sends SB_THUMBTRACK with the position
// under the pointer (also readable as nTrackPos), and on release SB_THUMBPOSITION, then
// SB_ENDSCROLL. The window's procedure moves the bar with SetScrollInfo as usual.
bool HandleScrollBarMessage(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam, LRESULT* result);

// Hit test of the vertical bar at a screen point: HTVSCROLL inside the bar, HTNOWHERE elsewhere.
LRESULT ScrollBarHitTest(HWND hwnd, POINT screen);

}  // namespace win::detail
