// "Skip the failing step and go on": procedures that must run every step whatever fails guard
// each step with SkipOnError.
#pragma once

#include <utility>

#include "framework/runtime_error.h"

namespace framework {

// The exception in flight, as a run-time error; call only inside a catch block. Errors of the
// standard library map to "Out of memory" (7) or "Internal error" (51) with their message.
RuntimeError CurrentError();

// Whether skipped steps are recorded: in debug builds only, where a developer wants to see
// what a procedure passed over; a release build skips silently.
#ifdef NDEBUG
inline constexpr bool kRecordSkippedSteps = false;
#else
inline constexpr bool kRecordSkippedSteps = true;
#endif

// Records a step that failed with `error` and was skipped: a warning entry in the application
// event log when kRecordSkippedSteps, nothing otherwise. Never throws.
void RecordSkippedStep(const RuntimeError& error) noexcept;

// Runs one step of a procedure that goes on when a step fails: an error the step raises ends
// that step only, is recorded (RecordSkippedStep) and makes the result false. Nothing the step
// did before it raised is undone.
template <class Step>
bool SkipOnError(Step&& step) noexcept {
  try {
    std::forward<Step>(step)();
    return true;
  } catch (...) {
    RecordSkippedStep(CurrentError());
    return false;
  }
}

}  // namespace framework
