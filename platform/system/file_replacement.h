// Replacing a file's whole content so that readers and crashes see the old or the new content,
// never a mix: the bytes go to a temporary file beside it, are flushed to disk, and the temporary
// file is renamed over the old one. A file with more than one name (hard links) is the exception:
// a rename would give only the one name the new content, so the new content is written into the
// file itself, as careful editors do (see ReplaceFileAtomically).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/base/win_types.h"

namespace win::detail {

// `mode` gives the new file's permissions; without it the file keeps the permissions of the
// file it replaces (a new file gets the usual ones, 0666 less the umask). Symbolic links are
// followed, so the file they name is replaced, or created when it does not exist yet, and the
// links stay. The folder must exist; a target that exists and is not a regular file, or has no
// write permission for anyone (even for the superuser), or that the user may not change, is
// refused (ERROR_ACCESS_DENIED). Returns a Windows error number; on failure the file is as it was
// and no temporary file is left behind.
//
// A file with several hard links is written in place: the content, complete in memory, goes into
// the file from its start after space for it was reserved (where the file system can), then the
// file is cut to its length and flushed. Every name then sees the new content and the file keeps
// its identity, owner and permissions; but a crash or a failing disk during the write can leave
// that file partly written, which the rename never does.
//
// The temporary file is locked while it is written (platform/system/leftover_files.h), so the
// one a killed process left behind can be told from one being written.
DWORD ReplaceFileAtomically(const std::string& path, std::string_view content,
                            std::optional<unsigned> mode = std::nullopt);

}  // namespace win::detail
