// The files that the layer's writes keep beside their target while they run (the new file of a
// replacement, the partial file of a download) and their removal once the process that wrote
// them ended midway (killed, a power cut). A write holds its file locked (flock) from just after
// creating it until it has renamed or removed it, so a file of such a name that nobody holds is a
// leftover, whichever process wrote it.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/win_types.h"

namespace win::detail {

enum class WorkFileKind {
  kReplacement,  // "<name>.tmp-" and six random letters or digits
  kDownload,     // "<name>.partial-" and sixteen random hexadecimal digits
  // "<name>.old-" and six random letters or digits: the copy of a file's old content that a
  // write in place keeps until the new content is on disk. Never a leftover: after a crash
  // during such a write it is the only whole copy of the file.
  kOldContent,
};

// A new name beside `target` for a write of that kind: the target's name (shortened so that the
// suffix still fits a file name's length limit) with the kind's suffix.
std::string WorkFileBeside(const std::string& target, WorkFileKind kind);

// The name of the file whose write `name` belongs to (shortened as WorkFileBeside shortens it);
// nullopt for a name that no write gives, and for a copy of old content.
std::optional<std::string_view> WorkedOnName(std::string_view name);

// Locks a file the caller has just created exclusively, for as long as `fd` stays open. False
// when the file was removed (as a leftover, by another process) between its creation and the
// lock, or when another process took its lock first and kept it: the caller then closes it and
// makes another. On a file system without locks the file stays unlocked, and such files are never
// taken for leftovers.
bool HoldNewFile(int fd);
// The same for a file opened by CreateFileW.
bool HoldNewFile(HANDLE file);

// Removes `name` of the open folder `folder_fd` when it is a regular file of the user's that no
// write holds; anything else of that name stays and is not opened. True when it was removed.
bool RemoveIfAbandoned(int folder_fd, const char* name);

// Removes the files of `folder` whose names `is_leftover` accepts and that no write holds. Only
// regular files that belong to the user go; anything else of such a name (a symbolic link, a
// folder, a FIFO, a device, another user's file) stays and is not opened. Returns how many were
// removed.
std::size_t RemoveLeftoverFiles(const std::string& folder,
                                const std::function<bool(std::string_view name)>& is_leftover);

}  // namespace win::detail

namespace win {

// Deletes what writes of lpFileName left beside it when their process ended midway: the new files
// of its replacements (ReplaceFileContentW) and the partial files of its downloads
// (BeginAsyncDownloadToFile), as RemoveLeftoverFiles removes them: regular files of the user's
// only. A write still running, in this process or another, is left alone, and so is lpFileName
// itself. Returns how many files were deleted.
DWORD DeleteAbandonedFilesW(LPCWSTR lpFileName);

// Deletes lpFileName itself by the same rules: only when it is a regular file of the user's that
// no write holds (a FIFO, a device or a link of that name is not even opened) and not the
// executable of a running program. TRUE when it was deleted, FALSE otherwise (also when there is
// no such file).
BOOL DeleteAbandonedFileW(LPCWSTR lpFileName);

}  // namespace win
