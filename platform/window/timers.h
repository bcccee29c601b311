// Timers and the layer's clock. The clock is virtual in the headless backend (tests move it
// through the test API; Sleep moves it too) and monotonic with a display. A timer's period is at
// least USER_TIMER_MINIMUM; WM_TIMER is generated when the UI thread retrieves messages, once per
// due timer, in order of due time.
#pragma once

#include "platform/base/win_types.h"

namespace win {

inline constexpr UINT USER_TIMER_MINIMUM = 10;
inline constexpr UINT USER_TIMER_MAXIMUM = 0x7FFFFFFF;

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse_ms, TIMERPROC proc);
BOOL KillTimer(HWND hwnd, UINT_PTR id);
DWORD GetTickCount();
std::uint64_t GetTickCount64();
void Sleep(DWORD ms);

}  // namespace win
