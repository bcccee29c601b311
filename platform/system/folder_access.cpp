#include "platform/system/folder_access.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/system/last_error.h"
#include "platform/system/path_text.h"

namespace win {

BOOL CanChangeFolderContentsW(LPCWSTR lpPathName) {
  const std::string path = detail::PathFromWide(lpPathName);
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) {
    detail::SetLastErrorFromErrno();
    return FALSE;
  }
  if (!S_ISDIR(status.st_mode)) {
    SetLastError(ERROR_DIRECTORY);
    return FALSE;
  }
  // Creating, renaming and deleting a folder's files take both its write and its search right;
  // AT_EACCESS asks for the effective user, who does the work, not the real one.
  if (::faccessat(AT_FDCWD, path.c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
    detail::SetLastErrorFromErrno();
    return FALSE;
  }
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

}  // namespace win
