// The layer's pauses (platform/system/layer_sleep.h) counted instead of spent, for as long as the
// object lives: a test of a bounded wait sees how often and how long the layer would have paused,
// and can act at a pause as another process would meanwhile (let go of a lock). One at a time.
#pragma once

#include <functional>
#include <utility>

#include "platform/system/layer_sleep.h"

namespace test_support {

class CountedPauses {
 public:
  CountedPauses() : before_(win::detail::SetLayerSleep(&Pause)) { State() = Counts(); }
  ~CountedPauses() {
    win::detail::SetLayerSleep(before_);
    State() = Counts();
  }
  CountedPauses(const CountedPauses&) = delete;
  CountedPauses& operator=(const CountedPauses&) = delete;

  int count() const { return State().count; }
  win::DWORD total_ms() const { return State().total_ms; }
  // Runs at every pause, with the pause's number counted from 1.
  void OnPause(std::function<void(int pause)> action) { State().on_pause = std::move(action); }

 private:
  struct Counts {
    int count = 0;
    win::DWORD total_ms = 0;
    std::function<void(int pause)> on_pause;
  };
  static Counts& State() {
    static Counts counts;
    return counts;
  }
  static void Pause(win::DWORD ms) {
    Counts& counts = State();
    counts.total_ms += ms;
    ++counts.count;
    if (counts.on_pause)
      counts.on_pause(counts.count);
  }

  win::detail::SleepFunction before_;
};

}  // namespace test_support
