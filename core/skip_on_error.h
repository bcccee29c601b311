// Runs one step of a long operation that must go on when a step fails: an exception thrown by
// the step (a run-time error of a lower layer) ends that step only.
#pragma once

#include <utility>

namespace core {

template <typename Step>
void SkipOnError(Step&& step) noexcept {
  try {
    std::forward<Step>(step)();
  } catch (...) {
  }
}

}  // namespace core
