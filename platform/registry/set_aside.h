// A settings file that cannot be read (damaged, cut short, larger than any the programs write) is
// set aside under a new name beside it, so that the settings it may still hold are kept for the
// user while its own name starts anew.
#pragma once

#include <sys/stat.h>

#include <string>

#include "platform/system/guarded_links.h"

namespace win::detail {

enum class SetAsideResult {
  kSetAside,     // the file read now has the new name
  kNameChanged,  // the name no longer holds the file read (another program put a file there or
                 // removed it): nothing was renamed, and the name is worth reading again
  kFailed,       // nothing was renamed: the rename failed (errno), or no free name was found
};

// Renames `file` in its held folder (never by its path again, which another user could send
// elsewhere meanwhile) to its name with `suffix` appended, or, when a file of that name exists,
// with "-2", "-3"... after the suffix: the first free name, so that no file is ever replaced. Only
// the file `read` (the same device and inode) is renamed. *aside receives the new name's path. The
// rename passes the layer's fault hook as a kMove of the file's path.
//
// Left undone: the name is looked at just before the rename, so a file another program renames
// into place between the two is set aside in place of the file read (its content is kept under the
// new name).
SetAsideResult SetAsideFile(const HeldPath& file, const struct stat& read,
                            const std::string& suffix, std::string* aside);

}  // namespace win::detail
