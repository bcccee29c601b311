// The steps of reading and writing a whole file that the layer's file functions share. They act
// relative to a folder held open (platform/system/guarded_links.h). Each write step passes the
// layer's fault hook (file_faults.h) first, so tests can watch the file system at that step and
// make it fail.
#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>
#include <string_view>

#include "platform/base/win_types.h"
#include "platform/system/guarded_links.h"
#include "platform/system/leftover_files.h"
#include "platform/system/unique_fd.h"

namespace win::detail {

// Whether two statuses are of one file (the same device and inode).
bool SameFile(const struct stat& a, const struct stat& b);

// The folder part of a path ("." without one, "/" for a file of the root).
std::string FolderOf(const std::string& path);

// The last error, or `fallback` when none is set; the same for errno.
DWORD LastErrorOr(DWORD fallback);
DWORD ErrnoError(DWORD fallback);

// The error of a path that HoldPathGuarded could not hold (from its errno): a missing folder or a
// part that is no folder is ERROR_PATH_NOT_FOUND, a link the guard refuses ERROR_ACCESS_DENIED.
DWORD HeldPathError(int error_number);

// Opens the regular file `file` names with `flags` (O_NOFOLLOW, O_NONBLOCK and O_CLOEXEC added).
// What the name holds is looked at first, so that a FIFO or a device is never opened (opening one
// can block or act on it), and the file opened must be the one looked at (the same device and
// inode), so a file swapped in meanwhile is not taken for it. *opened receives its status. An empty
// descriptor with errno set otherwise: ENOENT, EISDIR for a folder, ELOOP for a symbolic link,
// EACCES for anything else that is not a regular file or a file swapped meanwhile, and what opening
// failed with.
UniqueFd OpenRegularFile(const HeldPath& file, int flags, struct stat* opened);

// Opens the regular file a path names, to read it: the links on its way and at its end are
// followed under the guard (HoldPathGuarded), and only a regular file is opened (OpenRegularFile),
// so a FIFO, a socket or a device is refused without being opened and the open never waits.
// *opened receives its status. An empty descriptor with the last error set otherwise:
// ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND for a missing folder on the way, ERROR_ACCESS_DENIED
// for a folder, for anything else that is not a regular file and for a link the guard refuses.
UniqueFd OpenRegularFileToRead(const std::string& path, struct stat* opened);

// The whole content of an open file, read from its start whatever the descriptor's position;
// nullopt with errno set when a read fails.
std::optional<std::string> ReadWholeContent(int fd);

// A work file made beside a held file, in the same held folder.
struct WorkFile {
  UniqueFd fd;
  std::string name;  // its name in the folder
  std::string path;  // its path as text, for the fault hook
};

// Creates a new work file of that kind beside `target` (leftover_files.h), writable, anew and
// exclusively (never through a link), and locks it for as long as its descriptor stays open, so
// that it is never taken for a leftover meanwhile. nullopt with *error set.
std::optional<WorkFile> CreateWorkFileBeside(const HeldPath& target, WorkFileKind kind,
                                             DWORD* error);

// Writes all of `content` from the file's start, as one write step. The file is not cut to the
// content's length. A full disk gives ERROR_DISK_FULL; the bytes written before a failure stay.
DWORD WriteAll(int fd, const std::string& name, std::string_view content);

// Flushes the file to disk, as one flush step.
DWORD Flush(int fd, const std::string& name);

// Renames `from` in the folder `from_folder` to `to` in `to_folder` (descriptors, or AT_FDCWD),
// never over a file that `to` names: -1 with errno EEXIST then, as renameat2 with RENAME_NOREPLACE
// fails. A file system without such renames gets a look at `to` and then a plain rename, so a file
// made there between the two is replaced. 0 on success, else -1 with errno set.
int RenameWithoutReplacing(int from_folder, const char* from, int to_folder, const char* to);

// Flushes a folder's entries (a rename into it) to disk; a failure is not reported.
void SyncFolder(int folder);
void SyncFolder(const std::string& folder);

// Takes the whole-file lock (flock) on this descriptor's file, held until the descriptor closes:
// shared for a reader, exclusive for a writer. Readers and writers in place of a file that the
// layer replaces agree through it. Another process's lock is never waited for without end: the
// lock is tried again after short pauses on the layer's clock (layer_sleep.h), about two seconds in
// all, and then the file counts as in use (ERROR_SHARING_VIOLATION). A file system without locks
// leaves the file unlocked (ERROR_SUCCESS).
DWORD LockWholeFile(int fd, bool exclusive);

}  // namespace win::detail
