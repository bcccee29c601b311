// Whether this process, and whether other users, may change what a folder holds.
#pragma once

#include <sys/stat.h>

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

// TRUE when no user but this process's effective user (and the superuser) may change what the
// folder lpPathName holds: it belongs to that user, and neither its group nor everyone else has
// the write right. FALSE when another user may: the folder belongs to someone else (who may give
// themselves any right), or its group or everyone may write it, with the sticky bit or without
// (the bit keeps others from removing files they do not own, not from adding their own); the last
// error is then ERROR_SUCCESS. FALSE with ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND or
// ERROR_DIRECTORY when there is no such folder. Reads the folder's mode bits only, in which an
// access list that grants others the write right shows as the group's write right.
BOOL OnlyUserCanChangeFolderW(LPCWSTR lpPathName);

}  // namespace win

namespace win::detail {

// The rule OnlyUserCanChangeFolderW applies, on a status already read: it belongs to this
// process's effective user, and neither its group nor everyone may write it.
bool OnlyUserMayChange(const struct stat& status);

}  // namespace win::detail
