// Replacing a file's whole content so that readers and crashes see the old or the new content,
// never a mix: write a temporary file beside it, flush it to disk, rename it over the old one.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/base/win_types.h"

namespace win::detail {

// Creates the folder (mode 0700) when missing. Returns a Windows error number.
DWORD ReplaceFileAtomically(const std::string& path, std::string_view content, unsigned mode);

// The whole content of a file; nullopt when it cannot be read (errno tells why).
std::optional<std::string> ReadWholeFile(const std::string& path);

// Creates a folder and its missing parents with mode 0700; false when that fails.
bool MakeFolders(const std::string& path);

}  // namespace win::detail
