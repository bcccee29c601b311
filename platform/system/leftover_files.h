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
};

// A new name beside `target` for a write of that kind: the target's name (shortened so that the
// suffix still fits a file name's length limit) with the kind's suffix.
std::string WorkFileBeside(const std::string& target, WorkFileKind kind);

// The name of the file whose write `name` belongs to (shortened as WorkFileBeside shortens it);
// nullopt for a name that no write gives.
std::optional<std::string_view> WorkedOnName(std::string_view name);

// Locks a file the caller has just created exclusively, for as long as `fd` stays open. False
// when the file was removed (as a leftover, by another process) between its creation and the
// lock: the caller then closes it and makes another. On a file system without locks the file
// stays unlocked, and such files are never taken for leftovers.
bool HoldNewFile(int fd);
// The same for a file opened by CreateFileW.
bool HoldNewFile(HANDLE file);

// Removes the files of `folder` whose names `is_leftover` accepts and that no write holds; a
// symbolic link or a folder of such a name stays. Returns how many were removed.
std::size_t RemoveLeftoverFiles(const std::string& folder,
                                const std::function<bool(std::string_view name)>& is_leftover);

}  // namespace win::detail

namespace win {

// Deletes what writes of lpFileName left beside it when their process ended midway: the new files
// of its replacements (ReplaceFileContentW) and the partial files of its downloads
// (BeginAsyncDownloadToFile). A write still running, in this process or another, is left alone,
// and so is lpFileName itself. Returns how many files were deleted.
DWORD DeleteAbandonedFilesW(LPCWSTR lpFileName);

}  // namespace win
