#include "platform/system/disk_space.h"

#include <sys/statvfs.h>

#include <cerrno>

#include "platform/system/last_error.h"
#include "platform/system/path_text.h"

namespace win {

BOOL GetDiskFreeSpaceExW(LPCWSTR lpDirectoryName, ULARGE_INTEGER* lpFreeBytesAvailableToCaller,
                         ULARGE_INTEGER* lpTotalNumberOfBytes,
                         ULARGE_INTEGER* lpTotalNumberOfFreeBytes) {
  if (!lpDirectoryName || !*lpDirectoryName) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return FALSE;
  }
  struct statvfs info {};
  if (::statvfs(detail::PathFromWide(lpDirectoryName).c_str(), &info) != 0) {
    const int error = errno;
    SetLastError(error == ENOENT ? ERROR_PATH_NOT_FOUND : detail::ErrorFromErrno(error));
    return FALSE;
  }
  const std::uint64_t unit = info.f_frsize ? info.f_frsize : info.f_bsize;
  if (lpFreeBytesAvailableToCaller)
    lpFreeBytesAvailableToCaller->QuadPart = unit * info.f_bavail;
  if (lpTotalNumberOfBytes)
    lpTotalNumberOfBytes->QuadPart = unit * info.f_blocks;
  if (lpTotalNumberOfFreeBytes)
    lpTotalNumberOfFreeBytes->QuadPart = unit * info.f_bfree;
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

}  // namespace win
