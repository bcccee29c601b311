// The application event log, written to the system log (syslog) under the source's name.
#pragma once

#include <string_view>

#include "platform/base/win_types.h"

namespace win {

inline constexpr WORD EVENTLOG_SUCCESS = 0x0000;
inline constexpr WORD EVENTLOG_ERROR_TYPE = 0x0001;
inline constexpr WORD EVENTLOG_WARNING_TYPE = 0x0002;
inline constexpr WORD EVENTLOG_INFORMATION_TYPE = 0x0004;
inline constexpr WORD EVENTLOG_AUDIT_SUCCESS = 0x0008;
inline constexpr WORD EVENTLOG_AUDIT_FAILURE = 0x0010;

using PSID = void*;

// lpUNCServerName must be null (the local log). Returns null on failure.
HANDLE RegisterEventSourceW(LPCWSTR lpUNCServerName, LPCWSTR lpSourceName);
BOOL DeregisterEventSource(HANDLE hEventLog);

// Writes one entry: the strings joined by line breaks; raw data is not logged.
BOOL ReportEventW(HANDLE hEventLog, WORD wType, WORD wCategory, DWORD dwEventID, PSID lpUserSid,
                  WORD wNumStrings, DWORD dwDataSize, LPCWSTR* lpStrings, LPVOID lpRawData);

namespace detail {
// One entry from the layer itself (for instance a settings store that had to be set aside).
void WriteEventLog(WORD type, std::u16string_view source, std::u16string_view text);
}  // namespace detail

}  // namespace win
