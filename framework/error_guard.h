// "Skip the failing step and go on": procedures that must run every step whatever fails guard
// each step with ResumeNext, which traps the step's error and remembers it.
#pragma once

#include <optional>
#include <utility>

#include "framework/runtime_error.h"

namespace framework {

// The exception in flight, as a run-time error; call only inside a catch block. Errors of the
// standard library map to "Out of memory" (7) or "Internal error" (51) with their message.
RuntimeError CurrentError();

class ResumeNext {
 public:
  // Runs one step. Returns true when it completed; when it raised, the error is kept as
  // LastError() and false is returned, so the procedure can go on with its next step.
  template <class Step>
  bool Run(Step&& step) {
    try {
      std::forward<Step>(step)();
      return true;
    } catch (const std::exception&) {
      last_error_ = CurrentError();
      return false;
    }
  }

  // The error of the latest step that failed, if any (kept until Clear).
  const std::optional<RuntimeError>& LastError() const { return last_error_; }
  void Clear() { last_error_.reset(); }

 private:
  std::optional<RuntimeError> last_error_;
};

// Runs a step and returns its result, or `fallback` when it raised a run-time error.
template <class Step, class T>
auto ValueOr(Step&& step, T fallback) -> decltype(std::forward<Step>(step)()) {
  try {
    return std::forward<Step>(step)();
  } catch (const std::exception&) {
    return fallback;
  }
}

}  // namespace framework
