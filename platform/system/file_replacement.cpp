#include "platform/system/file_replacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/system/file_faults.h"
#include "platform/system/file_steps.h"
#include "platform/system/files.h"
#include "platform/system/guarded_links.h"
#include "platform/system/in_place_write.h"
#include "platform/system/last_error.h"
#include "platform/system/path_text.h"
#include "platform/system/running_executable.h"
#include "platform/system/temp_folder.h"

namespace win::detail {

namespace {

// Read-only files are refused even where the system would let the user write them (the
// superuser may write every file): no write permission for anyone is what makes a file read-only.
bool MayChange(const std::string& path, const struct stat& file) {
  return (file.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0 && ::access(path.c_str(), W_OK) == 0;
}

DWORD Rename(const std::string& from, const std::string& to) {
  if (FileOperationFails(testing::FileOperation::kMove, from))
    return LastErrorOr(ERROR_CANTWRITE);
  return ::rename(from.c_str(), to.c_str()) == 0 ? ERROR_SUCCESS : ErrnoError(ERROR_CANTWRITE);
}

DWORD WriteAndRename(const std::string& target, std::string_view content,
                     std::optional<unsigned> permissions) {
  std::string temporary;
  DWORD error = ERROR_SUCCESS;
  const int fd = CreateWorkFileBeside(target, WorkFileKind::kReplacement, temporary, &error);
  if (fd < 0)
    return error;
  if (permissions && ::fchmod(fd, *permissions) != 0)
    error = ErrnoError(ERROR_ACCESS_DENIED);
  KeepPrivateInTempFolder(fd, target);
  if (error == ERROR_SUCCESS)
    error = WriteAll(fd, temporary, content);
  if (error == ERROR_SUCCESS)
    error = Flush(fd, temporary);
  // Renamed while still open, so the lock keeps it from being taken for a leftover until then;
  // flushed already, so closing it loses nothing.
  if (error == ERROR_SUCCESS)
    error = Rename(temporary, target);
  if (error != ERROR_SUCCESS)
    ::unlink(temporary.c_str());
  ::close(fd);
  if (error == ERROR_SUCCESS)
    SyncFolder(FolderOf(target));
  return error;
}

// The file a path names once symbolic links are followed, whether it exists or not: through a
// link to a missing file the write creates that file, and the link stays. A link another user
// planted in a shared sticky folder is refused (ERROR_ACCESS_DENIED).
std::optional<std::string> FollowLinks(const std::string& path, DWORD* error) {
  std::optional<std::string> file = FollowLinksGuarded(path);
  if (!file) {
    *error = errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND
             : errno == ELOOP                    ? ERROR_CANTOPEN
                                                 : ErrnoError(ERROR_CANTOPEN);
  }
  return file;
}

}  // namespace

DWORD ReplaceFileAtomically(const std::string& path, std::string_view content,
                            std::optional<unsigned> mode) {
  DWORD error = ERROR_SUCCESS;
  const std::optional<std::string> target = FollowLinks(path, &error);
  if (!target)
    return error;
  struct stat old_file;
  const bool exists = ::lstat(target->c_str(), &old_file) == 0;
  if (exists && (!S_ISREG(old_file.st_mode) || !MayChange(*target, old_file)))
    return ERROR_ACCESS_DENIED;  // a folder, a device, or a file the user may not change
  if (exists && old_file.st_nlink > 1)
    return WriteInPlace(*target, content, mode);
  return WriteAndRename(
      *target, content,
      mode ? mode : (exists ? std::optional<unsigned>(old_file.st_mode & 07777) : std::nullopt));
}

}  // namespace win::detail

namespace win {

BOOL ReplaceFileContentW(LPCWSTR lpFileName, LPCVOID lpBuffer, DWORD nNumberOfBytes) {
  if (!lpFileName || !*lpFileName || (!lpBuffer && nNumberOfBytes)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const std::string path = detail::PathFromWide(lpFileName);
  if (detail::IsRunningExecutable(path)) {  // through a link too
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  const DWORD error = detail::ReplaceFileAtomically(
      path, std::string_view(static_cast<const char*>(lpBuffer), nNumberOfBytes));
  SetLastError(error);
  return error == ERROR_SUCCESS ? TRUE : FALSE;
}

}  // namespace win
