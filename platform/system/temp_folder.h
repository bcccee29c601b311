// The temporary folder: a private folder of the user under the system's temporary folder,
// created with mode 0700 and checked to be a real folder (not a symbolic link) owned by the user
// with no access for others, so no other account can plant or read files in it. When a process
// first finds it, the files that writes killed midway left in it are removed
// (platform/system/leftover_files.h).
#pragma once

#include "platform/base/win_types.h"

namespace win {

// The folder's path with a final '/', NUL-terminated. Returns its length without the NUL; when
// the buffer is too small, the size needed including the NUL (and nothing is written). 0 when no
// private folder can be had (the last error tells why).
DWORD GetTempPathW(DWORD nBufferLength, LPWSTR lpBuffer);
DWORD GetTempPathA(DWORD nBufferLength, LPSTR lpBuffer);

}  // namespace win
