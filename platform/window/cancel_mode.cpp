#include "platform/window/cancel_mode.h"

#include "platform/window/window.h"

namespace win::detail {

void CancelActiveWindowMode() {
  if (const HWND active = GetActiveWindow())
    SendMessageW(active, WM_CANCELMODE, 0, 0);
}

}  // namespace win::detail
