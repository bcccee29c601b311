#include "platform/system/folder_access.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "platform/system/last_error.h"
#include "platform/system/path_text.h"

namespace win {

namespace {

// The status of the folder `path`; nullopt with the last error set when it is none.
std::optional<struct stat> FolderStatus(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) {
    detail::SetLastErrorFromErrno();
    return std::nullopt;
  }
  if (!S_ISDIR(status.st_mode)) {
    SetLastError(ERROR_DIRECTORY);
    return std::nullopt;
  }
  return status;
}

}  // namespace

BOOL CanChangeFolderContentsW(LPCWSTR lpPathName) {
  const std::string path = detail::PathFromWide(lpPathName);
  if (!FolderStatus(path))
    return FALSE;
  // Creating, renaming and deleting a folder's files take both its write and its search right;
  // AT_EACCESS asks for the effective user, who does the work, not the real one.
  if (::faccessat(AT_FDCWD, path.c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
    detail::SetLastErrorFromErrno();
    return FALSE;
  }
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

BOOL OnlyUserCanChangeFolderW(LPCWSTR lpPathName) {
  const std::optional<struct stat> status = FolderStatus(detail::PathFromWide(lpPathName));
  if (!status)
    return FALSE;
  SetLastError(ERROR_SUCCESS);
  return detail::OnlyUserMayChange(*status);
}

}  // namespace win

namespace win::detail {

bool OnlyUserMayChange(const struct stat& status) {
  return status.st_uid == ::geteuid() && (status.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

}  // namespace win::detail
