// Replacing a file's whole content so that readers and crashes see the old or the new content,
// never a mix: the bytes go to a temporary file beside it, are flushed to disk, and the temporary
// file is renamed over the old one. A file with more than one name (hard links) is the exception:
// a rename would give only the one name the new content, so the new content is written into the
// file itself, as careful editors do, keeping a copy of the old content until the new one is on
// disk (platform/system/in_place_write.h).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/base/win_types.h"
#include "platform/system/guarded_links.h"

namespace win::detail {

// `mode` gives the new file's permissions; without it the file keeps the permissions of the
// file it replaces (a new file gets the usual ones, 0666 less the umask). Symbolic links are
// followed, so the file they name is replaced, or created when it does not exist yet, and the
// links stay; a link that another user planted in a shared sticky folder is not followed
// (platform/system/guarded_links.h) and the write is refused (ERROR_ACCESS_DENIED). The folders
// on the way are held once reached, so the new file is created, renamed and written in the folder
// that was checked, whatever is swapped on the way meanwhile. The folder must exist; a path that
// goes through a file ("file/", "x/file/../y") is ERROR_PATH_NOT_FOUND; a target that exists and
// is not a regular file, or has no write permission for anyone (even for the superuser), or that
// the user may not change, is refused (ERROR_ACCESS_DENIED). Returns a Windows error number; on
// failure the file is as it was and no temporary file is left behind.
//
// A file with several hard links is written in place (WriteInPlace): every name then sees the new
// content and the file keeps its identity and owner; a failure leaves its old content, but a crash
// during the write can leave it partly written, which the rename never does. Only the user's own
// files are written in place: another user's file with several names is refused
// (ERROR_ACCESS_DENIED), and one whose lock another process keeps counts as in use
// (ERROR_SHARING_VIOLATION).
//
// The temporary file is locked while it is written (platform/system/leftover_files.h), so the
// one a killed process left behind can be told from one being written.
DWORD ReplaceFileAtomically(const std::string& path, std::string_view content,
                            std::optional<unsigned> mode = std::nullopt);

// The same for a file already held (the caller followed its links and checked its folder).
DWORD ReplaceHeldFile(const HeldPath& file, std::string_view content, std::optional<unsigned> mode);

}  // namespace win::detail
