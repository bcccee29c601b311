// Replacing a file's whole content so that readers and crashes see the old or the new content,
// never a mix: the bytes go to a temporary file beside it, are flushed to disk, and the temporary
// file is renamed over the old one.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/base/win_types.h"

namespace win::detail {

// `mode` gives the new file's permissions; without it the file keeps the permissions of the
// file it replaces (a new file gets the usual ones, 0666 less the umask). A symbolic link is
// followed, so the file it names is replaced and the link stays. The folder must exist; a target
// that exists and is not a regular file is refused (ERROR_ACCESS_DENIED). Returns a Windows error
// number; on failure the file is as it was and no temporary file is left behind.
DWORD ReplaceFileAtomically(const std::string& path, std::string_view content,
                            std::optional<unsigned> mode = std::nullopt);

}  // namespace win::detail
