// Waiting for another X client (a window manager, a tray) to do something, on a connection of
// the test's own: bounded by real time only as a guard against a program that never answers.
#pragma once

#include <functional>

struct _XDisplay;
union _XEvent;

namespace lingvaro::testing {

inline constexpr int kOtherClientTimeoutMs = 20000;

// Rounds of `done` (true ends the wait) and a wait for events on `display`, each event handed to
// `on_event`; false when `ended` says the awaited program has ended, or kOtherClientTimeoutMs
// have passed.
bool WaitOnDisplay(_XDisplay* display, const std::function<bool()>& done,
                   const std::function<void(const _XEvent&)>& on_event,
                   const std::function<bool()>& ended);

}  // namespace lingvaro::testing
