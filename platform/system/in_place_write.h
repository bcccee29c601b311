// Writing new content into a file itself rather than replacing it by a rename: what a file with
// several names (hard links) needs, since a rename would give the new content to one name only.
#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>
#include <string_view>

#include "platform/base/win_types.h"
#include "platform/system/guarded_links.h"

namespace win::detail {

// Makes `content` the whole content of the regular file `target` names in its held folder, which
// keeps its identity, owner and names; `checked` is its status as the caller looked at it (the file
// opened must be that very file), and `mode` gives it new permissions. Only the user's own file is
// written in place: the file opened must be a regular file that the user owns (another user's file
// that the user may write is refused with ERROR_ACCESS_DENIED, so its owner never reads the user's
// content back through another name). The user must be able to read it as well as write it.
// Returns a Windows error number; whatever fails, the file holds its old content or its new one,
// never a mix:
//
// - The file is locked exclusively (LockWholeFile) from before its first byte changes until it is
//   whole again, so readers that take the shared lock never see it half-written. When another
//   process keeps the file's lock, the write fails with ERROR_SHARING_VIOLATION before anything
//   changed.
// - Space for the new content is reserved first where the file system can (a full disk then fails
//   with the file untouched), and a flushed copy of the old content is kept beside the file
//   (a work file of kind kOldContent) until the new content is written and flushed: a copy-on-write
//   file system may run out of space after a reservation, and some file systems cannot reserve.
// - When a step fails once the file began to change, the old content and permissions are written
//   back and the step's error is returned. When even that fails (a failing disk), the copy is
//   renamed over `target`: that name holds the old content again, but the file's other names keep
//   the broken file and no longer share it. When that rename fails as well, the copy stays.
//
// Left undone: a crash (a kill, a power cut) during the write can still leave the file partly
// written; its copy of the old content then stays beside it, and is never removed as a leftover.
DWORD WriteInPlace(const HeldPath& target, const struct stat& checked, std::string_view content,
                   std::optional<unsigned> mode);

}  // namespace win::detail
