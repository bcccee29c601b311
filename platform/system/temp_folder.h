// The temporary folder: a private folder of the user under the system's temporary folder
// ($TMPDIR), or when none can be had there, under the user's runtime folder ($XDG_RUNTIME_DIR) or
// /tmp; created with mode 0700 and checked to be a real folder (not a symbolic link) owned by the
// user with no access for others, so no other account can plant or read files in it. The files
// the layer writes into it are the user's alone (mode 0600 or narrower). When a process first
// finds it, the files that writes killed midway left in it are removed
// (platform/system/leftover_files.h).
#pragma once

#include <string>

#include "platform/base/win_types.h"

namespace win {

// The folder's path with a final '/', NUL-terminated. Returns its length without the NUL; when
// the buffer is too small, the size needed including the NUL (and nothing is written). 0 when no
// private folder can be had (the last error tells why).
DWORD GetTempPathW(DWORD nBufferLength, LPWSTR lpBuffer);
DWORD GetTempPathA(DWORD nBufferLength, LPSTR lpBuffer);

namespace detail {

// Takes every right of group and others away from the open file `fd` when `path` names a file of
// the temporary folder (as GetTempPathW last reported it, reached by any path); other files are
// left as they are.
void KeepPrivateInTempFolder(int fd, const std::string& path);
// The same for a file of the folder `folder`, held open.
void KeepPrivateInTempFolder(int fd, int folder);

}  // namespace detail

}  // namespace win
