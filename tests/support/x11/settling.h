// Whether the desktop has come to rest after a step: round trips through the program, the X
// server and the window manager are counted instead of time, so that a slow machine waits
// longer in real time but never judges differently. An event storm (the program and the
// manager answering each other for ever) brings events in every round.
#pragma once

#include <functional>
#include <string>

#include "tests/support/x11/openbox.h"
#include "tests/support/x11/x11_peer.h"

namespace lingvaro::testing {

// Counts the structure events (ConfigureNotify, MapNotify, UnmapNotify) of chosen windows, as
// another X client sees them, on a connection of its own.
class StructureEvents {
 public:
  explicit StructureEvents(const std::string& display_name);
  ~StructureEvents();
  StructureEvents(const StructureEvents&) = delete;
  StructureEvents& operator=(const StructureEvents&) = delete;

  bool ok() const { return display_ != nullptr; }
  void Watch(XId window);
  // The events that the server sent for the watched windows up to now (a round trip), since the
  // last call.
  struct Counts {
    int configures = 0;
    int maps = 0;
    int unmaps = 0;
    int total() const { return configures + maps + unmaps; }
  };
  Counts Take();

 private:
  _XDisplay* display_ = nullptr;
};

// Dispatches what the layer has ready, at most `limit` messages: a storm (a window painted
// again at each event) cannot keep a round going.
void PumpSome(int limit = 1000);

struct Settling {
  bool settled = false;  // a few rounds in a row brought no event
  int rounds = 0;
  StructureEvents::Counts events;  // over all the rounds
};

inline constexpr int kQuietRounds = 3;
inline constexpr int kMaxSettlingRounds = 40;

// Rounds of `layer_round` (the program handles what has arrived and sends what it has to say,
// then waits for the server), a round trip through `manager` when there is one, and a look at
// `events`; until kQuietRounds in a row bring none, or kMaxSettlingRounds have passed.
Settling Settle(StructureEvents& events, Openbox* manager,
                const std::function<void()>& layer_round);

}  // namespace lingvaro::testing
