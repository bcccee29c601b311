// Whether this process may change what a folder holds.
#pragma once

#include "platform/base/win_types.h"

namespace win {

// TRUE when lpPathName is a folder in which this process may create, rename and delete files, as
// the system decides for its effective user and groups: the folder's permissions and access
// lists, and a file system mounted read-only. A privileged process may change any folder of a
// writable file system. FALSE otherwise, with ERROR_ACCESS_DENIED (no right, or a read-only
// file system), ERROR_FILE_NOT_FOUND or ERROR_PATH_NOT_FOUND (no such folder), or
// ERROR_DIRECTORY (a file, not a folder). Only asks: the answer may change before the process
// acts on it.
BOOL CanChangeFolderContentsW(LPCWSTR lpPathName);

}  // namespace win
