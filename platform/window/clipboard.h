// The clipboard and its viewer chain.
//
// Data is handed over in global memory handles (global_memory.h); after SetClipboardData the
// clipboard owns the handle. CF_TEXT and CF_UNICODETEXT are synthesised from each other.
// Viewers form a chain kept by the viewers themselves: the layer knows its head and sends
// WM_DRAWCLIPBOARD (after every change, the program's own and another program's) and
// WM_CHANGECBCHAIN to it synchronously; each viewer forwards to the next one.
#pragma once

#include "platform/base/win_types.h"

namespace win {

inline constexpr UINT CF_TEXT = 1;
inline constexpr UINT CF_BITMAP = 2;
inline constexpr UINT CF_OEMTEXT = 7;
inline constexpr UINT CF_UNICODETEXT = 13;

BOOL OpenClipboard(HWND owner);
BOOL CloseClipboard();
BOOL EmptyClipboard();
HANDLE SetClipboardData(UINT format, HANDLE data);
HANDLE GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);
HWND GetClipboardOwner();
HWND GetOpenClipboardWindow();
DWORD GetClipboardSequenceNumber();
HWND SetClipboardViewer(HWND viewer);
HWND GetClipboardViewer();
BOOL ChangeClipboardChain(HWND remove, HWND next);

}  // namespace win
