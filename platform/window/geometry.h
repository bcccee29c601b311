// Position, size, visibility, z-order, coordinates, window regions and layered windows.
//
// Top-level windows are placed in screen pixels, child windows in their parent's client
// coordinates. The z-order of top-level windows has a topmost band above the others; an owned
// window stays above its owner.
#pragma once

#include "platform/base/win_types.h"
#include "platform/window/styles.h"
#include "platform/window/window_structs.h"

namespace win {

BOOL SetWindowPos(HWND hwnd, HWND insert_after, int x, int y, int cx, int cy, UINT flags);
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
BOOL BringWindowToTop(HWND hwnd);
BOOL ShowWindow(HWND hwnd, int command);
BOOL IsWindowVisible(HWND hwnd);
BOOL IsIconic(HWND hwnd);
BOOL IsZoomed(HWND hwnd);
BOOL OpenIcon(HWND hwnd);
BOOL CloseWindow(HWND hwnd);  // minimises, as on Windows

BOOL GetWindowRect(HWND hwnd, RECT* rect);
BOOL GetClientRect(HWND hwnd, RECT* rect);
BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD ex_style);
inline BOOL AdjustWindowRect(RECT* rect, DWORD style, BOOL menu) {
  return AdjustWindowRectEx(rect, style, menu, 0);
}

struct WINDOWPLACEMENT {
  UINT length = sizeof(WINDOWPLACEMENT);
  UINT flags = 0;
  UINT showCmd = 0;
  POINT ptMinPosition;
  POINT ptMaxPosition;
  RECT rcNormalPosition;
};
BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* placement);

BOOL ClientToScreen(HWND hwnd, POINT* point);
BOOL ScreenToClient(HWND hwnd, POINT* point);
// Returns the offset as MAKELONG(dx, dy) (may be 0 for no offset); 0 with a bad handle too.
int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count);

// Hit testing in screen coordinates; hidden and disabled windows are skipped, transparent
// layered windows click through, window regions are honoured.
HWND WindowFromPoint(POINT point);
HWND ChildWindowFromPoint(HWND parent, POINT client_point);
HWND ChildWindowFromPointEx(HWND parent, POINT client_point, UINT flags);
HWND RealChildWindowFromPoint(HWND parent, POINT client_point);

// Window regions, in window coordinates. SetWindowRgn takes ownership of the region handle (it
// is deleted by the layer); GetWindowRgn copies into a region the caller owns and returns its
// complexity (NULLREGION, SIMPLEREGION, COMPLEXREGION) or ERROR (0).
int SetWindowRgn(HWND hwnd, HRGN region, BOOL redraw);
int GetWindowRgn(HWND hwnd, HRGN region);

// Layered windows (WS_EX_LAYERED).
BOOL SetLayeredWindowAttributes(HWND hwnd, COLORREF key, BYTE alpha, DWORD flags);
BOOL GetLayeredWindowAttributes(HWND hwnd, COLORREF* key, BYTE* alpha, DWORD* flags);
// `blend` points to a BLENDFUNCTION {BlendOp, BlendFlags, SourceConstantAlpha, AlphaFormat}; with
// AlphaFormat == AC_SRC_ALPHA the source pixels carry premultiplied alpha.
BOOL UpdateLayeredWindow(HWND hwnd, HDC screen_dc, const POINT* dst, const SIZE* size, HDC src,
                         const POINT* src_point, COLORREF key, const void* blend, DWORD flags);
// Whether the desktop blends layered windows over what lies behind them (per-pixel and constant
// alpha); where it does not, such windows show opaque. Asked anew on each call: on a display
// it follows the compositing manager. Returns S_OK (0), or E_POINTER (0x80004003) for null.
LONG DwmIsCompositionEnabled(BOOL* enabled);

}  // namespace win
