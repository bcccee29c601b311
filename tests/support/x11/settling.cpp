/*
 * Judges whether the desktop is at rest by counting window events instead of time. StructureEvents
 * collects them on its own X connection, and Settle repeats rounds through the program and the
 * manager, adding up what Take brings, until enough quiet rounds follow each other.
 */
#include "tests/support/x11/settling.h"

#include "platform/window/message_api.h"

// The X headers come last: their macros clash with other names.
#include <X11/Xlib.h>

namespace lingvaro::testing {

StructureEvents::StructureEvents(const std::string& display_name)
    : display_(XOpenDisplay(display_name.c_str())) {}

StructureEvents::~StructureEvents() {
  if (display_)
    XCloseDisplay(display_);
}

void StructureEvents::Watch(XId window) {
  XSelectInput(display_, window, StructureNotifyMask);
  XSync(display_, False);
}

StructureEvents::Counts StructureEvents::Take() {
  XSync(display_, False);
  Counts counts;
  while (XPending(display_) > 0) {
    XEvent event;
    XNextEvent(display_, &event);
    counts.configures += event.type == ConfigureNotify;
    counts.maps += event.type == MapNotify;
    counts.unmaps += event.type == UnmapNotify;
  }
  return counts;
}

void PumpSome(int limit) {
  win::MSG msg;
  for (int i = 0; i < limit && win::PeekMessageW(&msg, nullptr, 0, 0, win::PM_REMOVE); ++i) {
    win::TranslateMessage(&msg);
    win::DispatchMessageW(&msg);
  }
}

Settling Settle(StructureEvents& events, Openbox* manager,
                const std::function<void()>& layer_round) {
  Settling settling;
  int quiet = 0;
  while (quiet < kQuietRounds && settling.rounds < kMaxSettlingRounds) {
    ++settling.rounds;
    layer_round();
    if (manager)
      manager->RoundTrip();
    // The second call lets the program react to what the manager has just done, before the events
    // are counted.
    layer_round();
    const StructureEvents::Counts counts = events.Take();
    settling.events.configures += counts.configures;
    settling.events.maps += counts.maps;
    settling.events.unmaps += counts.unmaps;
    // Any event starts the count again: rounds with 2, 0, 1, 0, 0, 0 events give quiet 0, 1, 0, 1,
    // 2, 3 and end settled after six.
    quiet = counts.total() == 0 ? quiet + 1 : 0;
  }
  settling.settled = quiet == kQuietRounds;
  return settling;
}

}  // namespace lingvaro::testing
