// The message loop of a modal window or dialog that the layer runs itself.
#pragma once

#include <functional>

#include "platform/base/win_types.h"
#include "platform/window/window_structs.h"

namespace win::detail {

// Dispatches the thread's messages until `done` says so, the program quits (WM_QUIT is posted
// again for the loop that owns the program) or nothing is left to wait for. `done` is asked
// before each message; whatever makes it true must also post a message (or be a message), as
// the loop sleeps until one arrives. `filter`, when given, sees each message first and returns
// true when it has handled it (the dialog manager's keys); the loop then neither translates nor
// dispatches it.
void RunModalLoop(const std::function<bool()>& done,
                  const std::function<bool(MSG&)>& filter = nullptr);

}  // namespace win::detail
