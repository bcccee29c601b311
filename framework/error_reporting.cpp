/*
 * Keeps the one process-wide error reporter and supplies the event-log report it starts with.
 * Setting and reading the reporter go through the same mutex, and an escaped error is handed to a
 * copy of it.
 */
#include "framework/error_reporting.h"

#include <mutex>
#include <string>

#include "framework/executable_name.h"
#include "platform/base/reset.h"
#include "platform/system/event_log.h"
#include "platform/system/kernel_objects.h"

namespace framework {

void WriteErrorToEventLog(const RuntimeError& error) {
  const std::u16string program = ExecutableName();
  const win::OwnedHandle log(win::RegisterEventSourceW(nullptr, program.c_str()));
  if (!log)
    return;
  const std::string number = std::to_string(error.Number());
  std::u16string text = u"Run-time error " + std::u16string(number.begin(), number.end());
  if (!error.Source().empty())
    text += u" in " + error.Source();
  text += u": " + error.Description();
  win::LPCWSTR strings[] = {text.c_str()};
  win::ReportEventW(log.get(), win::EVENTLOG_ERROR_TYPE, 0, 0, nullptr, 1, 0, strings, nullptr);
}

namespace {

struct ReporterState {
  std::mutex mutex;
  ErrorReporter reporter = WriteErrorToEventLog;
};

ReporterState& State() {
  static ReporterState state;
  // Runs once, on first use of the state, so the reset hook is registered a single time however
  // often the reporter is replaced.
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
  // An empty reporter is replaced here, so the stored one can be called without a check.
  state.reporter = reporter ? std::move(reporter) : ErrorReporter(WriteErrorToEventLog);
}

void ReportUnhandledError(const RuntimeError& error) noexcept {
  ErrorReporter reporter;
  {
    // The lock covers only the copying. A reporter may therefore call SetErrorReporter itself
    // without deadlock.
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
