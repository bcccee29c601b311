// The folders that hold the user's settings (the registry store, the start-at-logon entries) are
// used only when they are the user's own and no other user may write them. A folder that another
// user made first, or that others may change (a configuration folder in a shared place), could
// hand the programs that user's settings or take the user's writes elsewhere: its settings are
// neither read nor written, the programs run on their defaults, and standard error says so once.
#pragma once

#include <string>

namespace win::detail {

// True when the held folder `folder` (a descriptor) belongs to the user and is neither group- nor
// world-writable. Otherwise false, and `folder_path` is named on standard error, once per folder
// for the life of the process (the layer's reset forgets which were named).
bool IsPrivateFolder(int folder, const std::string& folder_path);

// The same for a folder named by its path, its links followed under the guard
// (platform/system/guarded_links.h). A missing folder counts as private: the programs create it
// the user's own, with no rights for others, when they first write there.
bool IsPrivateFolderOrMissing(const std::string& folder_path);

}  // namespace win::detail
