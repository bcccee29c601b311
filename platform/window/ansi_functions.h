// The ANSI forms the program calls: text converted through the ANSI code page.
#pragma once

#include "platform/base/win_types.h"
#include "platform/window/window_structs.h"

namespace win {

// Derives from MONITORINFO so that GetMonitorInfoA can take either structure through one pointer
// type. The constructor sets cbSize to the larger size, which is how the function knows there is
// room for szDevice.
struct MONITORINFOEXA : MONITORINFO {
  CHAR szDevice[32] = {};
  MONITORINFOEXA() { cbSize = sizeof(MONITORINFOEXA); }
};

HWND CreateWindowExA(DWORD ex_style, LPCSTR class_name, LPCSTR window_name, DWORD style, int x,
                     int y, int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                     LPVOID param);
BOOL SetWindowTextA(HWND hwnd, LPCSTR text);
int GetWindowTextA(HWND hwnd, LPSTR buffer, int max_count);
// Counts bytes in the ANSI code page without the terminator, so a buffer for the whole text needs
// one byte more.
int GetWindowTextLengthA(HWND hwnd);
UINT RegisterWindowMessageA(LPCSTR name);
BOOL GetMonitorInfoA(HMONITOR monitor, MONITORINFO* info);
DWORD GetClassLongW(HWND hwnd, int index);
DWORD SetClassLongW(HWND hwnd, int index, LONG value);
// Nothing is converted, since the value is a number and not text.
inline DWORD GetClassLongA(HWND hwnd, int index) {
  return GetClassLongW(hwnd, index);
}
inline DWORD SetClassLongA(HWND hwnd, int index, LONG value) {
  return SetClassLongW(hwnd, index, value);
}

}  // namespace win
