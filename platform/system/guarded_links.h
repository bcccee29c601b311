// Following symbolic links as the system does when it guards links in shared folders, whatever
// the machine's own setting for that guard: a link that lies in a folder that everyone may write
// and that has the sticky bit (/tmp) is followed only when it belongs to the user or to the
// folder's owner. Another user cannot plant a link there that sends the program's reads and
// writes into a file of their choosing (the user's ~/.profile, another user's files).
#pragma once

#include <optional>
#include <string>

namespace win::detail {

// The file `path` names once every symbolic link on its way has been followed: an absolute path
// without links, whether its last part exists or not (the folder holding it must). nullopt with
// errno set otherwise: EACCES for a link the guard refuses (or a folder that cannot be searched),
// ENOENT or ENOTDIR for a folder on the way that is missing or is none, ELOOP for more links in a
// row than the system follows, and what reading a link failed with.
//
// The answer holds at the moment of the call only: open the file it names with O_NOFOLLOW (or
// rename onto it, which never follows a link) so that a link put there meanwhile is not followed.
std::optional<std::string> FollowLinksGuarded(const std::string& path);

}  // namespace win::detail
