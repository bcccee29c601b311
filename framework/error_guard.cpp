/*
 * Turns whatever exception is in flight into a RuntimeError, and writes skipped steps to the event
 * log as warnings when recording is compiled in.
 */
#include "framework/error_guard.h"

#include <new>

#include "framework/error_reporting.h"
#include "framework/utf8.h"
#include "platform/system/event_log.h"

namespace framework {

RuntimeError CurrentError() {
  try {
    throw;
  } catch (const RuntimeError& error) {
    return error;
  } catch (const std::bad_alloc&) {
    // Must stand before the std::exception handler, which would otherwise catch it as an internal
    // error.
    return RuntimeError(kErrOutOfMemory);
  } catch (const std::exception& error) {
    return RuntimeError(kErrInternal, {}, FromUtf8(error.what()));
  } catch (...) {
    return RuntimeError(kErrInternal);
  }
}

void RecordSkippedStep(const RuntimeError& error) noexcept {
  if (!kRecordSkippedSteps)
    return;
  try {
    WriteProgramEvent(win::EVENTLOG_WARNING_TYPE, u"Step skipped: " + ErrorText(error));
  } catch (...) {
    // Recording must never end the procedure it serves.
  }
}

}  // namespace framework
