#include "framework/error_reporting.h"

#include <iostream>
#include <mutex>

#include "platform/base/reset.h"

namespace framework {

namespace {

void WriteToStandardError(const RuntimeError& error) {
  std::cerr << error.what() << '\n';
}

struct ReporterState {
  std::mutex mutex;
  ErrorReporter reporter = WriteToStandardError;
};

ReporterState& State() {
  static ReporterState state;
  static const bool hooked = [] {
    win::detail::RegisterResetHook([] { SetErrorReporter(nullptr); });
    return true;
  }();
  (void)hooked;
  return state;
}

}  // namespace

void SetErrorReporter(ErrorReporter reporter) {
  ReporterState& state = State();
  std::lock_guard lock(state.mutex);
  state.reporter = reporter ? std::move(reporter) : ErrorReporter(WriteToStandardError);
}

void ReportUnhandledError(const RuntimeError& error) noexcept {
  ErrorReporter reporter;
  {
    ReporterState& state = State();
    std::lock_guard lock(state.mutex);
    reporter = state.reporter;
  }
  try {
    reporter(error);
  } catch (...) {
    // Reporting must never end the program.
  }
}

}  // namespace framework
