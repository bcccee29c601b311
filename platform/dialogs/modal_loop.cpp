/*
 * Pumps the calling thread's queue while a modal window is up, taking one message per turn and
 * asking for the end condition between turns.
 */
#include "platform/dialogs/modal_loop.h"

#include "platform/window/window.h"

namespace win::detail {

void RunModalLoop(const std::function<bool()>& done, const std::function<bool(MSG&)>& filter) {
  MSG msg;
  while (!done()) {
    if (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        PostQuitMessage(static_cast<int>(msg.wParam));  // for the loop that owns the program
        return;
      }
      if (filter && filter(msg))
        continue;
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
      continue;
    }
    // A failed wait must end the loop, or it would spin.
    if (!WaitMessage())
      return;
  }
}

}  // namespace win::detail
