// The clipboard and its viewer chain.
//
// Data is handed over in global memory handles (global_memory.h); after SetClipboardData the
// clipboard owns the handle. CF_TEXT and CF_UNICODETEXT are synthesised from each other.
// Registered formats share their numbers with registered window messages (one table of names).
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

// The registered format that a program puts beside a copy which clipboard monitors and histories
// should leave alone, such as a password manager's. With X11, another program's copy that carries
// the password managers' mark (the target x-kde-passwordManagerHint holding "secret") comes with
// it.
inline constexpr char16_t kExcludeClipboardContentFromMonitorProcessing[] =
    u"ExcludeClipboardContentFromMonitorProcessing";

BOOL OpenClipboard(HWND owner);
BOOL CloseClipboard();
BOOL EmptyClipboard();
HANDLE SetClipboardData(UINT format, HANDLE data);
HANDLE GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);
// A number from 0xC000 on for the name (letter case aside), the same for every caller; 0 for an
// empty name or when the numbers ran out.
UINT RegisterClipboardFormatW(LPCWSTR name);
HWND GetClipboardOwner();
HWND GetOpenClipboardWindow();
DWORD GetClipboardSequenceNumber();
HWND SetClipboardViewer(HWND viewer);
HWND GetClipboardViewer();
BOOL ChangeClipboardChain(HWND remove, HWND next);

}  // namespace win
