#include "platform/window/cancel_mode.h"

#include "platform/window/window.h"

namespace win::detail {

void CancelActiveWindowMode() {
  const HWND active = GetActiveWindow();
  // Only a window of the calling thread: another thread may be waiting for this one, and would
  // never answer the message.
  if (active && GetWindowThreadProcessId(active, nullptr) == GetCurrentThreadId())
    SendMessageW(active, WM_CANCELMODE, 0, 0);
}

}  // namespace win::detail
