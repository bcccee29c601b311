/*
 * Waits on one X connection in a loop, testing the condition before each wait, so it can depend on
 * state that on_event changes.
 */
#include "tests/support/x11/display_wait.h"

#include <X11/Xlib.h>
#include <poll.h>

#include <algorithm>
#include <chrono>

namespace lingvaro::testing {

bool WaitOnDisplay(Display* display, const std::function<bool()>& done,
                   const std::function<void(const XEvent&)>& on_event,
                   const std::function<bool()>& ended) {
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(kOtherClientTimeoutMs);
  for (;;) {
    // Tested ahead of the deadline, so success brought by the last events still counts.
    if (done())
      return true;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 || ended())
      return false;
    // Bounded, so that a program that ends is noticed.
    pollfd fd{ConnectionNumber(display), POLLIN, 0};
    // With 20000 ms left this waits at most 100 ms, with 40 left at most 40.
    poll(&fd, 1, static_cast<int>(std::min<long>(left.count(), 100)));
    // XPending also sends buffered requests and counts events already queued in Xlib, which poll
    // cannot see.
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (on_event)
        on_event(event);
    }
  }
}

}  // namespace lingvaro::testing
