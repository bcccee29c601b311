#include "platform/system/event_log.h"

#include <syslog.h>

#include <mutex>
#include <string>
#include <vector>

#include "platform/base/reset.h"
#include "platform/system/code_pages.h"
#include "platform/system/kernel_objects.h"
#include "platform/system/last_error.h"
#include "platform/system/system_testing.h"

namespace win {

namespace {

class EventSource : public detail::KernelObject {
 public:
  explicit EventSource(std::u16string name) : name_(std::move(name)) {}
  const std::u16string& name() const { return name_; }

 private:
  std::u16string name_;
};

struct EventLogState {
  std::mutex mutex;
  bool recording = false;
  std::vector<testing::EventLogEntry> recorded;

  EventLogState() {
    detail::RegisterResetHook([this] {
      std::lock_guard lock(mutex);
      recording = false;
      recorded.clear();
    });
  }
};

EventLogState& State() {
  static EventLogState state;
  return state;
}

int SyslogPriority(WORD type) {
  switch (type) {
    case EVENTLOG_ERROR_TYPE:
    case EVENTLOG_AUDIT_FAILURE:
      return LOG_ERR;
    case EVENTLOG_WARNING_TYPE:
      return LOG_WARNING;
    case EVENTLOG_AUDIT_SUCCESS:
      return LOG_NOTICE;
    default:
      return LOG_INFO;
  }
}

}  // namespace

namespace detail {

void WriteEventLog(WORD type, std::u16string_view source, std::u16string_view text) {
  EventLogState& state = State();
  {
    std::lock_guard lock(state.mutex);
    if (state.recording) {
      state.recorded.push_back({type, std::u16string(source), std::u16string(text)});
      return;
    }
  }
  const std::string source_bytes = WideToMultiByte(source, CP_UTF8);
  const std::string text_bytes = WideToMultiByte(text, CP_UTF8);
  // The text is an argument, never the format: it may hold any character.
  ::syslog(LOG_USER | SyslogPriority(type), "%s: %s", source_bytes.c_str(), text_bytes.c_str());
}

}  // namespace detail

HANDLE RegisterEventSourceW(LPCWSTR lpUNCServerName, LPCWSTR lpSourceName) {
  if ((lpUNCServerName && *lpUNCServerName) || !lpSourceName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return detail::AddKernelObject(std::make_shared<EventSource>(lpSourceName));
}

BOOL DeregisterEventSource(HANDLE hEventLog) {
  if (!detail::GetKernelObjectAs<EventSource>(hEventLog)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return CloseHandle(hEventLog);
}

BOOL ReportEventW(HANDLE hEventLog, WORD wType, WORD, DWORD, PSID, WORD wNumStrings, DWORD,
                  LPCWSTR* lpStrings, LPVOID) {
  auto source = detail::GetKernelObjectAs<EventSource>(hEventLog);
  if (!source) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (wNumStrings && !lpStrings) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::u16string text;
  for (WORD i = 0; i < wNumStrings; ++i) {
    if (i)
      text += u"\n";
    if (lpStrings[i])
      text += lpStrings[i];
  }
  detail::WriteEventLog(wType, source->name(), text);
  return TRUE;
}

namespace testing {

void RecordEventLog(bool on) {
  EventLogState& state = State();
  std::lock_guard lock(state.mutex);
  state.recording = on;
}

std::vector<EventLogEntry> RecordedEventLog() {
  EventLogState& state = State();
  std::lock_guard lock(state.mutex);
  return state.recorded;
}

}  // namespace testing

}  // namespace win
