// The registry's private files: read whole, and replaced atomically in a private folder.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/base/win_types.h"

namespace win::detail {

// Replaces the file's content atomically (platform/system/file_replacement.h) with mode 0600,
// creating its folder (mode 0700) when missing. Returns a Windows error number.
DWORD ReplacePrivateFile(const std::string& path, std::string_view content);

// The whole content of a file, never half-written: read under the shared lock that a write in
// place holds exclusively (platform/system/in_place_write.h). Symbolic links are followed under
// the guard of platform/system/guarded_links.h: a link another user planted in a shared sticky
// folder is refused (EACCES), so that its target is never taken for the file. nullopt when the
// file cannot be read (errno tells why).
std::optional<std::string> ReadWholeFile(const std::string& path);

// Creates a folder and its missing parents with mode 0700; false when that fails.
bool MakeFolders(const std::string& path);

}  // namespace win::detail
