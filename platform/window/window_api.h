// Window classes, windows, their relations, procedures and per-window data.
//
// Windows live in a handle table: a destroyed window's handle never finds another window, and
// every function given a stale handle fails (0 / FALSE) without touching anything. Window text is
// UTF-16. All functions here belong to the UI thread.
#pragma once

#include "platform/base/win_types.h"
#include "platform/window/message_ids.h"
#include "platform/window/styles.h"
#include "platform/window/window_structs.h"

namespace win {

// Classes. A class is found by name without letter case or by its atom (MAKEINTATOM).
ATOM RegisterClassExW(const WNDCLASSEXW* wc);
ATOM RegisterClassW(const WNDCLASSW* wc);
BOOL UnregisterClassW(LPCWSTR class_name, HINSTANCE instance);
BOOL GetClassInfoExW(HINSTANCE instance, LPCWSTR class_name, WNDCLASSEXW* out);
int GetClassNameW(HWND hwnd, LPWSTR buffer, int max_count);
ULONG_PTR GetClassLongPtrW(HWND hwnd, int index);
ULONG_PTR SetClassLongPtrW(HWND hwnd, int index, LONG_PTR value);
inline LPCWSTR MAKEINTATOM(ATOM atom) {
  return reinterpret_cast<LPCWSTR>(static_cast<ULONG_PTR>(atom));
}

// Creation and destruction.
HWND CreateWindowExW(DWORD ex_style, LPCWSTR class_name, LPCWSTR window_name, DWORD style, int x,
                     int y, int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                     LPVOID param);
inline HWND CreateWindowW(LPCWSTR class_name, LPCWSTR window_name, DWORD style, int x, int y,
                          int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                          LPVOID param) {
  return CreateWindowExW(0, class_name, window_name, style, x, y, width, height, parent, menu,
                         instance, param);
}
BOOL DestroyWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);
BOOL IsWindowUnicode(HWND hwnd);

// Relations.
HWND GetDesktopWindow();
HWND GetParent(HWND hwnd);
HWND SetParent(HWND child, HWND new_parent);
HWND GetAncestor(HWND hwnd, UINT flags);
HWND GetWindow(HWND hwnd, UINT relation);
HWND GetTopWindow(HWND hwnd);
BOOL IsChild(HWND parent, HWND hwnd);
HWND GetDlgItem(HWND dialog, int id);
int GetDlgCtrlID(HWND hwnd);
using WNDENUMPROC = BOOL (*)(HWND, LPARAM);
BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM param);
BOOL EnumWindows(WNDENUMPROC proc, LPARAM param);
BOOL EnumThreadWindows(DWORD thread_id, WNDENUMPROC proc, LPARAM param);
HWND FindWindowW(LPCWSTR class_name, LPCWSTR window_name);
HWND FindWindowExW(HWND parent, HWND child_after, LPCWSTR class_name, LPCWSTR window_name);

// Procedures. SetWindowLongPtrW(GWLP_WNDPROC) installs a procedure and returns the one it
// replaces. Subclassers may remove themselves in any order by putting back the procedure they
// received: the layer keeps the chain intact, and CallWindowProcW with a removed procedure
// forwards to the procedure that now stands in its place. That rule reads a procedure address as
// the subclasser's identity, so an address must not be installed twice on one window: owners
// that hook windows per instance use SetWindowSubclass (subclass.h), which keeps entries apart
// by procedure and id.
LRESULT DefWindowProcW(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
LRESULT CallWindowProcW(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
inline LRESULT CallWindowProcA(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  return CallWindowProcW(proc, hwnd, msg, wparam, lparam);
}
inline LRESULT DefWindowProcA(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  return DefWindowProcW(hwnd, msg, wparam, lparam);
}

// Window data: GWL_STYLE, GWL_EXSTYLE, GWLP_ID, GWLP_USERDATA, GWLP_WNDPROC, GWLP_HINSTANCE,
// GWLP_HWNDPARENT and the class's extra bytes (index >= 0).
LONG_PTR GetWindowLongPtrW(HWND hwnd, int index);
LONG_PTR SetWindowLongPtrW(HWND hwnd, int index, LONG_PTR value);
// The 32-bit forms refuse GWLP_WNDPROC (0): a procedure address does not fit.
LONG GetWindowLongW(HWND hwnd, int index);
LONG SetWindowLongW(HWND hwnd, int index, LONG value);
inline LONG_PTR GetWindowLongPtrA(HWND hwnd, int index) {
  return GetWindowLongPtrW(hwnd, index);
}
inline LONG_PTR SetWindowLongPtrA(HWND hwnd, int index, LONG_PTR value) {
  return SetWindowLongPtrW(hwnd, index, value);
}
inline LONG GetWindowLongA(HWND hwnd, int index) {
  return GetWindowLongW(hwnd, index);
}
inline LONG SetWindowLongA(HWND hwnd, int index, LONG value) {
  return SetWindowLongW(hwnd, index, value);
}
WORD GetWindowWord(HWND hwnd, int index);
WORD SetWindowWord(HWND hwnd, int index, WORD value);

// Text (sent as WM_SETTEXT / WM_GETTEXT / WM_GETTEXTLENGTH).
BOOL SetWindowTextW(HWND hwnd, LPCWSTR text);
int GetWindowTextW(HWND hwnd, LPWSTR buffer, int max_count);
int GetWindowTextLengthW(HWND hwnd);

// Properties: named handles kept per window; removed automatically when the window goes.
BOOL SetPropW(HWND hwnd, LPCWSTR name, HANDLE data);
HANDLE GetPropW(HWND hwnd, LPCWSTR name);
HANDLE RemovePropW(HWND hwnd, LPCWSTR name);
using PROPENUMPROCW = BOOL (*)(HWND, LPCWSTR, HANDLE);
int EnumPropsW(HWND hwnd, PROPENUMPROCW proc);

// Threads and processes.
DWORD GetWindowThreadProcessId(HWND hwnd, DWORD* process_id);
DWORD GetCurrentProcessId();
DWORD GetCurrentThreadId();

}  // namespace win
