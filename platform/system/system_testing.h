// Test API of the system services (code pages, locale, temporary folder, file faults, event log).
// Everything set here is undone by the layer's reset (platform/base/reset.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/win_types.h"

namespace win::testing {

// Makes CP_ACP mean this code page (e.g. 1252, 936, 65001) instead of the locale's.
void SetAnsiCodePage(UINT code_page);

// Makes the layer's locale this POSIX locale name ("zh_CN.UTF-8", "th_TH", "es_ES", "C"...):
// the LCIDs, date and time formats and the decimal separator follow it. The ANSI code page is
// not changed by this; use SetAnsiCodePage for that.
void SetSystemLocale(const std::string& posix_locale);

// Makes GetTempPathW use a private folder under this folder instead of under $TMPDIR or /tmp.
void SetTempFolderBase(const std::string& folder);

// A full disk: the layer's file writes (WriteFile, ReplaceFileContentW, the registry store) take
// this many more bytes in all, then fail with ERROR_DISK_FULL after writing what fitted.
// nullopt gives the disk its room back.
void SetDiskSpaceLeft(std::optional<std::uint64_t> bytes);

// While set, flushing a file to disk (FlushFileBuffers, the flush before a file is replaced)
// fails with ERROR_WRITE_FAULT.
void SetFileFlushesFail(bool fail);

// Event-log entries: kept in memory (and not sent to syslog) while recording is on.
struct EventLogEntry {
  WORD type = 0;
  std::u16string source;
  std::u16string text;
};
void RecordEventLog(bool on);
std::vector<EventLogEntry> RecordedEventLog();

}  // namespace win::testing
