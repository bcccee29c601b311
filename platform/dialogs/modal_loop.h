// The message loop of a modal window or dialog that the layer runs itself.
#pragma once

#include <functional>

namespace win::detail {

// Dispatches the thread's messages until `done` says so, the program quits (WM_QUIT is posted
// again for the loop that owns the program) or nothing is left to wait for. `done` is asked
// before each message; whatever makes it true must also post a message (or be a message), as
// the loop sleeps until one arrives.
void RunModalLoop(const std::function<bool()>& done);

}  // namespace win::detail
