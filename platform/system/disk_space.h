// The free space of a file system, asked through one of its folders.
#pragma once

#include <cstdint>

#include "platform/base/win_types.h"

namespace win {

struct ULARGE_INTEGER {
  std::uint64_t QuadPart = 0;
};

// The bytes of the file system that holds `lpDirectoryName` (an existing folder or file): free to
// this user, in all, and free in all. Any of the results may be null. FALSE with the last error
// set (ERROR_PATH_NOT_FOUND, ERROR_ACCESS_DENIED...) when the file system cannot be asked.
BOOL GetDiskFreeSpaceExW(LPCWSTR lpDirectoryName, ULARGE_INTEGER* lpFreeBytesAvailableToCaller,
                         ULARGE_INTEGER* lpTotalNumberOfBytes,
                         ULARGE_INTEGER* lpTotalNumberOfFreeBytes);

}  // namespace win
