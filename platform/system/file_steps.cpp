#include "platform/system/file_steps.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "platform/system/file_faults.h"
#include "platform/system/last_error.h"

namespace win::detail {

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos)
    return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

DWORD LastErrorOr(DWORD fallback) {
  const DWORD error = GetLastError();
  return error == ERROR_SUCCESS ? fallback : error;
}

DWORD ErrnoError(DWORD fallback) {
  const DWORD error = ErrorFromErrno(errno);
  return error == ERROR_SUCCESS ? fallback : error;
}

int CreateWorkFileBeside(const std::string& target, WorkFileKind kind, std::string& name,
                         DWORD* error) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = WorkFileBeside(target, kind);
    if (FileOperationFails(testing::FileOperation::kCreate, name)) {
      *error = LastErrorOr(ERROR_CANTWRITE);
      return -1;
    }
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 && HoldNewFile(fd))
      return fd;
    if (fd >= 0) {
      ::close(fd);
      continue;
    }
    if (errno != EEXIST) {
      *error = errno == ENOENT ? ERROR_PATH_NOT_FOUND : ErrnoError(ERROR_CANTWRITE);
      return -1;
    }
  }
  *error = ERROR_ALREADY_EXISTS;
  return -1;
}

DWORD WriteAll(int fd, const std::string& name, std::string_view content) {
  if (FileOperationFails(testing::FileOperation::kWrite, name))
    return LastErrorOr(ERROR_WRITE_FAULT);
  DWORD cut_error = ERROR_SUCCESS;
  const std::string_view part =
      content.substr(0, BytesBeforeWriteFails(content.size(), &cut_error));
  std::string_view left = part;
  while (!left.empty()) {
    const off_t offset = static_cast<off_t>(part.size() - left.size());
    const ssize_t n = ::pwrite(fd, left.data(), left.size(), offset);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      return n == 0 ? ERROR_DISK_FULL : ErrnoError(ERROR_WRITE_FAULT);
    left.remove_prefix(static_cast<std::size_t>(n));
  }
  return cut_error;
}

DWORD Flush(int fd, const std::string& name) {
  if (FileOperationFails(testing::FileOperation::kFlush, name))
    return LastErrorOr(ERROR_WRITE_FAULT);
  return ::fsync(fd) == 0 ? ERROR_SUCCESS : ErrnoError(ERROR_WRITE_FAULT);
}

void SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

void LockWholeFile(int fd, bool exclusive) {
  while (::flock(fd, exclusive ? LOCK_EX : LOCK_SH) != 0 && errno == EINTR) {
  }
}

}  // namespace win::detail
