// Errors that escape an event handler are reported and do not end the program: the raiser of
// the event goes on as if the handler had returned. The default reporter writes an error entry
// to the application event log; the reporter is injectable, so the program can add its message
// box and tests can record.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "framework/error_guard.h"
#include "framework/runtime_error.h"
#include "platform/base/win_types.h"

namespace framework {

using ErrorReporter = std::function<void(const RuntimeError&)>;

// Replaces the reporter; an empty one restores the default (the event-log entry). The layer's
// reset restores the default too.
void SetErrorReporter(ErrorReporter reporter);

// The default report: an error entry in the application event log under the program's name.
void WriteErrorToEventLog(const RuntimeError& error);

// "Run-time error <number>[ in <source>]: <description>".
std::u16string ErrorText(const RuntimeError& error);

// One entry of `type` (EVENTLOG_ERROR_TYPE, ...) in the application event log under the
// program's name; nothing when the log cannot be opened.
void WriteProgramEvent(win::WORD type, const std::u16string& text);

// Hands an escaped error to the reporter. Never throws: a failing reporter is ignored.
void ReportUnhandledError(const RuntimeError& error) noexcept;

// Calls an event handler; an error it raises is reported and false is returned.
template <class Handler, class... Args>
bool CallHandler(Handler&& handler, Args&&... args) noexcept {
  try {
    std::invoke(std::forward<Handler>(handler), std::forward<Args>(args)...);
    return true;
  } catch (...) {
    ReportUnhandledError(CurrentError());
    return false;
  }
}

}  // namespace framework
