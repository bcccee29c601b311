// Sending, posting and retrieving messages.
//
// SendMessageW calls the window procedure directly (re-entrant). Sent from another thread, it
// waits while the window's thread answers it at its next message retrieval (InSendMessage is
// TRUE meanwhile); while it waits, the sending thread answers what other threads send to it, so
// two threads sending to each other do not block each other. A send to a window whose thread has
// ended fails at once (0). PostMessageW and PostThreadMessageW may be called from any thread;
// they wake a GetMessageW that is waiting.
// Retrieval order: posted messages, input, WM_QUIT, WM_PAINT, WM_TIMER.
//
// When nothing is queued GetMessageW and WaitMessage do, in this order:
//   1. run the idle callbacks installed through the test API (a dialog responder, a script);
//   2. while another thread has announced work (BeginCrossThreadWork), wait for its posts;
//   3. with a virtual clock, move the clock forward to the next due timer;
//   4. otherwise nothing can ever arrive: report a stall (the test API's stall handler) and
//      return -1 from GetMessageW (FALSE from WaitMessage) instead of blocking for ever. A second
//      stall in a row without a message between them returns FALSE with WM_QUIT, so that a
//      loop testing GetMessageW for non-zero ends too.
#pragma once

#include "platform/base/win_types.h"
#include "platform/window/message_ids.h"
#include "platform/window/window_structs.h"

namespace win {

inline constexpr UINT PM_NOREMOVE = 0x0000;
inline constexpr UINT PM_REMOVE = 0x0001;
inline constexpr UINT PM_NOYIELD = 0x0002;

inline constexpr UINT SMTO_NORMAL = 0x0000;
inline constexpr UINT SMTO_BLOCK = 0x0001;
inline constexpr UINT SMTO_ABORTIFHUNG = 0x0002;

LRESULT SendMessageW(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
inline LRESULT SendMessageA(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  return SendMessageW(hwnd, msg, wparam, lparam);
}
// As SendMessageW, returning 0 (and *result 0) on failure. For a window of another thread the
// time-out runs on the layer's clock (a virtual clock moves only when told to) and ends the wait
// with ERROR_TIMEOUT while the receiving thread has not begun to answer; once it has, the answer
// is waited for, since the message's arguments may point into the sender's memory.
// SMTO_ABORTIFHUNG fails at once (ERROR_TIMEOUT) when the receiving thread is hung: a message
// has waited in its queue for 5 seconds while the thread was not waiting for messages. SMTO_BLOCK
// leaves messages sent to the calling thread unanswered while it waits. A window of the calling
// thread is called directly, without a time-out. HWND_BROADCAST sends to every top-level window so.
LRESULT SendMessageTimeoutW(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam, UINT flags,
                            UINT timeout, DWORD_PTR* result);
BOOL SendNotifyMessageW(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
BOOL PostMessageW(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
inline BOOL PostMessageA(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  return PostMessageW(hwnd, msg, wparam, lparam);
}
BOOL PostThreadMessageW(DWORD thread_id, UINT msg, WPARAM wparam, LPARAM lparam);
void PostQuitMessage(int exit_code);

BOOL GetMessageW(MSG* msg, HWND hwnd, UINT filter_min, UINT filter_max);
BOOL PeekMessageW(MSG* msg, HWND hwnd, UINT filter_min, UINT filter_max, UINT remove);
BOOL WaitMessage();
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessageW(const MSG* msg);
inline BOOL GetMessageA(MSG* msg, HWND hwnd, UINT mn, UINT mx) {
  return GetMessageW(msg, hwnd, mn, mx);
}
inline BOOL PeekMessageA(MSG* msg, HWND hwnd, UINT mn, UINT mx, UINT remove) {
  return PeekMessageW(msg, hwnd, mn, mx, remove);
}
inline LRESULT DispatchMessageA(const MSG* msg) {
  return DispatchMessageW(msg);
}
DWORD GetMessageTime();
DWORD GetMessagePos();
BOOL InSendMessage();

// Message numbers unique to a name (without letter case), in 0xC000..0xFFFF.
UINT RegisterWindowMessageW(LPCWSTR name);

}  // namespace win

namespace win::detail {

// A thread that will post to the UI thread later (a download, a process watcher) announces its
// work so that a GetMessageW with an empty queue waits for it instead of reporting a stall.
void BeginCrossThreadWork();
void EndCrossThreadWork();

}  // namespace win::detail
