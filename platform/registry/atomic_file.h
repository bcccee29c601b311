// The registry's private files: read whole, and replaced atomically, in folders that are the
// user's own (platform/registry/private_folder.h).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/base/win_types.h"

namespace win::detail {

// Replaces the file's content atomically (platform/system/file_replacement.h) with mode 0600,
// creating its folder (mode 0700) when missing. A folder that is not the user's own, or that others
// may write, is refused (ERROR_ACCESS_DENIED) and nothing is written there. Returns a Windows error
// number.
DWORD ReplacePrivateFile(const std::string& path, std::string_view content);

// The whole content of a file, never half-written: read under the shared lock that a write in
// place holds exclusively (platform/system/in_place_write.h). Symbolic links are followed under
// the guard of platform/system/guarded_links.h: a link another user planted in a shared sticky
// folder is refused (EACCES), so that its target is never taken for the file. Only a regular file
// is read, and nothing else of that name is opened (a FIFO would block): EISDIR for a folder,
// EACCES for anything else. nullopt when the file cannot be read (errno tells why): EACCES too for
// a folder that is not the user's own or that others may write, EWOULDBLOCK when another process
// keeps the file's lock (platform/system/file_steps.h).
std::optional<std::string> ReadWholeFile(const std::string& path);

// Removes the file's name (a symbolic link of that name goes, not the file it names) when its
// folder is the user's own and others may not write it, else ERROR_ACCESS_DENIED;
// ERROR_FILE_NOT_FOUND when there is no such file. Returns a Windows error number.
DWORD DeletePrivateFile(const std::string& path);

// Creates a folder and its missing parents with mode 0700; false when that fails.
bool MakeFolders(const std::string& path);

}  // namespace win::detail
