// Painting: update regions, WM_PAINT, window device contexts.
//
// Every top-level window owns a 32-bit surface; its children draw into that surface clipped to
// their visible region (client area inside the ancestors, minus WS_CLIPCHILDREN children and
// WS_CLIPSIBLINGS siblings above, inside window regions). WM_PAINT is generated while a visible
// window has a non-empty update region; BeginPaint erases with the class brush
// (WM_ERASEBKGND) and validates.
#pragma once

#include "platform/base/win_types.h"
#include "platform/window/window_structs.h"

namespace win {

inline constexpr UINT RDW_INVALIDATE = 0x0001;
inline constexpr UINT RDW_INTERNALPAINT = 0x0002;
inline constexpr UINT RDW_ERASE = 0x0004;
inline constexpr UINT RDW_VALIDATE = 0x0008;
inline constexpr UINT RDW_NOINTERNALPAINT = 0x0010;
inline constexpr UINT RDW_NOERASE = 0x0020;
inline constexpr UINT RDW_NOCHILDREN = 0x0040;
inline constexpr UINT RDW_ALLCHILDREN = 0x0080;
inline constexpr UINT RDW_UPDATENOW = 0x0100;
inline constexpr UINT RDW_ERASENOW = 0x0200;
inline constexpr UINT RDW_FRAME = 0x0400;
inline constexpr UINT RDW_NOFRAME = 0x0800;

inline constexpr DWORD DCX_WINDOW = 0x00000001;
inline constexpr DWORD DCX_CACHE = 0x00000002;
inline constexpr DWORD DCX_CLIPCHILDREN = 0x00000008;
inline constexpr DWORD DCX_CLIPSIBLINGS = 0x00000010;
inline constexpr DWORD DCX_PARENTCLIP = 0x00000020;
inline constexpr DWORD DCX_EXCLUDERGN = 0x00000040;
inline constexpr DWORD DCX_INTERSECTRGN = 0x00000080;

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
BOOL InvalidateRgn(HWND hwnd, HRGN region, BOOL erase);
BOOL ValidateRect(HWND hwnd, const RECT* rect);
BOOL ValidateRgn(HWND hwnd, HRGN region);
BOOL UpdateWindow(HWND hwnd);
BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN region, UINT flags);
BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL erase);
int GetUpdateRgn(HWND hwnd, HRGN region, BOOL erase);

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint);
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint);

// A DC on the client area (GetDC) or the whole window (GetWindowDC); GetDC(nullptr) draws on the
// screen (nothing there is kept in the headless backend beyond the composed image).
HDC GetDC(HWND hwnd);
HDC GetDCEx(HWND hwnd, HRGN clip, DWORD flags);
HDC GetWindowDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC dc);

// Locks a window against painting, as WM_SETREDRAW FALSE does, with its children: it gets no
// WM_PAINT and its DCs draw nothing until LockWindowUpdate(nullptr) unlocks it and invalidates it
// whole (with children and frame), so that it repaints what it could not draw. One window at a
// time: locking another while one is locked fails (FALSE), as does a stale handle. The lock
// does not remember where drawing was refused; the whole window repaints.
BOOL LockWindowUpdate(HWND hwnd);

}  // namespace win
