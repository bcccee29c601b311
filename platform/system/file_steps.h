// The steps of writing a whole file that the replacements share. Each step passes the layer's
// fault hook (file_faults.h) first, so tests can watch the file system at that step and make it
// fail.
#pragma once

#include <string>
#include <string_view>

#include "platform/base/win_types.h"
#include "platform/system/leftover_files.h"

namespace win::detail {

// The folder part of a path ("." without one, "/" for a file of the root).
std::string FolderOf(const std::string& path);

// The last error, or `fallback` when none is set; the same for errno.
DWORD LastErrorOr(DWORD fallback);
DWORD ErrnoError(DWORD fallback);

// Creates a new work file of that kind beside `target` (leftover_files.h), writable, and locks it
// for as long as the descriptor stays open, so that it is never taken for a leftover meanwhile.
// -1 with *error set.
int CreateWorkFileBeside(const std::string& target, WorkFileKind kind, std::string& name,
                         DWORD* error);

// Writes all of `content` from the file's start, as one write step. The file is not cut to the
// content's length. A full disk gives ERROR_DISK_FULL; the bytes written before a failure stay.
DWORD WriteAll(int fd, const std::string& name, std::string_view content);

// Flushes the file to disk, as one flush step.
DWORD Flush(int fd, const std::string& name);

// Flushes a folder's entries (a rename into it) to disk; a failure is not reported.
void SyncFolder(const std::string& folder);

// Waits until this descriptor holds the whole-file lock (flock) on its file: shared for a reader,
// exclusive for a writer. Readers and writers in place of a file that the layer replaces agree
// through it; a file system without locks leaves the file unlocked.
void LockWholeFile(int fd, bool exclusive);

}  // namespace win::detail
