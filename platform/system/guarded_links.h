// Reaching a file through folders held open, following symbolic links as the system does when it
// guards links in shared folders, whatever the machine's own setting for that guard: a link that
// lies in a folder that everyone may write and that has the sticky bit (/tmp) is followed only when
// it belongs to the user or to the folder's owner. Another user cannot plant a link there that
// sends the program's reads and writes into a file of their choosing (the user's ~/.profile,
// another user's files).
//
// Every folder on the way is opened (O_PATH, never following a link by itself) and held, and the
// guard looks at the folder held, so the answer is a folder descriptor and a name in it: later
// steps open, create, rename and remove relative to that folder and never walk the path again. A
// folder on the way that is swapped for a link once it was passed cannot send them elsewhere.
#pragma once

#include <optional>
#include <string>

#include "platform/system/unique_fd.h"

namespace win::detail {

// A file reached through held folders.
struct HeldPath {
  UniqueFd folder;          // the folder that holds the file (an O_PATH descriptor)
  std::string name;         // the file's name in it: one part, never empty or ".."; "." when the
                            // path names a folder itself ("/", "a/..")
  std::string folder_path;  // the folder's path as text, without links: for messages, the layer's
                            // test observer and the checks that go by path, never for acting

  // folder_path and name joined: the file's path as text.
  std::string Path() const;
};

// Whether the last part of a path is followed when it is a symbolic link.
enum class LastPart {
  kFollowed,  // the file a link names is the one reached (the link stays)
  kAsNamed,   // the name itself is reached, whatever it holds (a link is not followed)
};

// The file `path` names, every symbolic link on its way followed under the guard, its folder held.
// The last part may be missing (the file a write creates); the folders on the way must exist.
// nullopt with errno set otherwise: EACCES for a link the guard refuses (or a folder that cannot be
// searched), ENOENT for a folder on the way that is missing, ENOTDIR for a part that must be a
// folder and is none ("x/file/../y", "file/"), ELOOP for more links in a row than the system
// follows, and what reading a link failed with. A final slash asks for a folder, as the system
// does: a missing last part then gives ENOENT.
//
// Left undone: the file itself is only named, not checked or opened; its name may hold anything
// by the time it is opened (open it with O_NOFOLLOW and check what was opened).
std::optional<HeldPath> HoldPathGuarded(const std::string& path, LastPart last);

// Goes on from a file held with LastPart::kAsNamed: when its name is a symbolic link, follows it
// (and the links it leads to) under the guard, as HoldPathGuarded with LastPart::kFollowed would
// have. Fails as HoldPathGuarded does.
std::optional<HeldPath> FollowHeldLinks(HeldPath held);

}  // namespace win::detail
