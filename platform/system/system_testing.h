// Test API of the system services (code pages, locale, temporary folder, event log, files).
// Everything set here is undone by the layer's reset (platform/base/reset.h).
#pragma once

#include <cstddef>
#include <functional>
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

// Event-log entries: kept in memory (and not sent to syslog) while recording is on.
struct EventLogEntry {
  WORD type = 0;
  std::u16string source;
  std::u16string text;
};
void RecordEventLog(bool on);
std::vector<EventLogEntry> RecordedEventLog();

// The file operations of the layer (files.h) that tests can watch and make fail.
enum class FileOperation {
  kCreate,          // CreateFileW/A creating or opening a file; a replacement's new file
  kWrite,           // WriteFile; writing a replacement's new file
  kFlush,           // FlushFileBuffers; flushing a replacement's new file
  kMove,            // MoveFileW/A, MoveFileExW; renaming a replacement's new file over the old
  kCopy,            // CopyFileW/A
  kDelete,          // DeleteFileW/A
  kSetPermissions,  // CopyFilePermissionsW
  kReserve,         // reserving disk space for a file written in place (ERROR_NOT_SUPPORTED:
                    // a file system that cannot reserve space)
};

// Makes the next call of that operation, on any thread, fail with `error` (ERROR_DISK_FULL,
// ERROR_ACCESS_DENIED...) without touching the file system.
void FailNextFileOperation(FileOperation operation, DWORD error);

// Makes the next write (WriteFile, a write of a replacement) put only the first `bytes` of its
// bytes into the file and then fail with `error`, as a disk that fills up midway does.
void FailNextWriteAfter(std::size_t bytes, DWORD error);

// Called before every file operation of the layer, on the thread that makes it, with the path it
// works on (the file's path for kWrite and kFlush, the source for kMove and kCopy): what the
// file system holds then is what a process killed at that moment leaves behind. The observer may
// call FailNextFileOperation to make the very call it is told about fail (to pick one file's
// step); it must not call the layer's file functions. Null removes it.
using FileOperationObserver = std::function<void(FileOperation, const std::u16string& path)>;
void SetFileOperationObserver(FileOperationObserver observer);

}  // namespace win::testing
