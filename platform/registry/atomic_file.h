// The registry's private files: read whole, and replaced atomically, in folders that are the
// user's own (platform/registry/private_folder.h).
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/win_types.h"
#include "platform/system/guarded_links.h"
#include "platform/system/unique_fd.h"

namespace win::detail {

// The most bytes a private file may hold: far above any file the programs write (all their
// settings together take a few KiB). A larger file is neither read nor written.
inline constexpr std::size_t kLargestPrivateFile = 16 << 20;

// Replaces the file's content atomically (platform/system/file_replacement.h) with mode 0600,
// creating its folder (mode 0700) when missing. A folder that is not the user's own, or that others
// may write, is refused (ERROR_ACCESS_DENIED) and nothing is written there; so is content larger
// than kLargestPrivateFile (ERROR_FILE_TOO_LARGE), which would not be read back. Returns a Windows
// error number.
DWORD ReplacePrivateFile(const std::string& path, std::string_view content);

// A private file opened for reading.
struct OpenedPrivateFile {
  HeldPath file;       // its name in its held folder, links followed
  UniqueFd fd;         // open for reading, under the shared lock
  struct stat status;  // the file opened
};

// Opens the file for reading, under the shared lock that a write in place holds exclusively
// (platform/system/in_place_write.h), so that its content is never seen half-written. Symbolic
// links are followed under the guard of platform/system/guarded_links.h: a link another user
// planted in a shared sticky folder is refused (EACCES), so that its target is never taken for the
// file. Only a regular file is opened, and nothing else of that name is (a FIFO would block):
// EISDIR for a folder, EACCES for anything else. nullopt when the file cannot be opened (errno
// tells why): EACCES too for a folder that is not the user's own or that others may write,
// EWOULDBLOCK when another process keeps the file's lock (platform/system/file_steps.h).
std::optional<OpenedPrivateFile> OpenPrivateFile(const std::string& path);

// The whole content of an opened private file. nullopt with errno set when a read fails, and with
// EFBIG, without reading a byte, when the file is larger than kLargestPrivateFile.
//
// Left undone: the size is the one the file had when it was opened. The layer's own writes never
// change an opened file's length while it is read (they rename a new file into place, or hold the
// lock), but another program that keeps appending to it makes the read go on as long as it grows.
std::optional<std::string> ReadPrivateContent(const OpenedPrivateFile& file);

// The whole content of a file, never half-written: OpenPrivateFile, then ReadPrivateContent.
std::optional<std::string> ReadWholeFile(const std::string& path);

// Removes the file's name (a symbolic link of that name goes, not the file it names) when its
// folder is the user's own and others may not write it, else ERROR_ACCESS_DENIED;
// ERROR_FILE_NOT_FOUND when there is no such file. Returns a Windows error number.
DWORD DeletePrivateFile(const std::string& path);

// Creates a folder and its missing parents with mode 0700; false when that fails.
bool MakeFolders(const std::string& path);

}  // namespace win::detail
