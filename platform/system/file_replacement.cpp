#include "platform/system/file_replacement.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <random>

#include "platform/system/file_faults.h"
#include "platform/system/files.h"
#include "platform/system/last_error.h"
#include "platform/system/path_text.h"
#include "platform/system/running_executable.h"

namespace win {

namespace {

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos)
    return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a symbolic link names; the path itself for anything else (a dangling link too).
std::string FollowLink(const std::string& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
    return path;
  char resolved[PATH_MAX];
  return ::realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

// A name for a new file beside the target, made of the target's name (shortened so that the
// suffix still fits a file name's length limit) and a random suffix.
std::string TemporaryNameBeside(const std::string& target) {
  static constexpr char kLetters[] =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  constexpr std::size_t kLongestStem = 200;
  const std::size_t name_start = target.find_last_of('/') + 1;  // 0 without a folder
  thread_local std::mt19937 random{std::random_device{}()};
  std::uniform_int_distribution<std::size_t> pick(0, sizeof(kLetters) - 2);
  std::string name = target.substr(0, name_start + kLongestStem) + ".tmp-";
  for (int i = 0; i < 6; ++i)
    name += kLetters[pick(random)];
  return name;
}

DWORD LastErrorOr(DWORD fallback) {
  const DWORD error = GetLastError();
  return error == ERROR_SUCCESS ? fallback : error;
}

DWORD ErrnoError(DWORD fallback) {
  const DWORD error = detail::ErrorFromErrno(errno);
  return error == ERROR_SUCCESS ? fallback : error;
}

// Creates a new file beside the target; -1 with *error set.
int CreateTemporaryBeside(const std::string& target, std::string& name, DWORD* error) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = TemporaryNameBeside(target);
    if (detail::FileOperationFails(testing::FileOperation::kCreate, name)) {
      *error = LastErrorOr(ERROR_CANTWRITE);
      return -1;
    }
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0)
      return fd;
    if (errno != EEXIST) {
      *error = errno == ENOENT ? ERROR_PATH_NOT_FOUND : ErrnoError(ERROR_CANTWRITE);
      return -1;
    }
  }
  *error = ERROR_ALREADY_EXISTS;
  return -1;
}

DWORD WriteAll(int fd, const std::string& name, std::string_view content) {
  if (detail::FileOperationFails(testing::FileOperation::kWrite, name))
    return LastErrorOr(ERROR_WRITE_FAULT);
  while (!content.empty()) {
    const ssize_t n = ::write(fd, content.data(), content.size());
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      return n == 0 ? ERROR_DISK_FULL : ErrnoError(ERROR_WRITE_FAULT);
    content.remove_prefix(static_cast<std::size_t>(n));
  }
  return ERROR_SUCCESS;
}

DWORD Flush(int fd, const std::string& name) {
  if (detail::FileOperationFails(testing::FileOperation::kFlush, name))
    return LastErrorOr(ERROR_WRITE_FAULT);
  return ::fsync(fd) == 0 ? ERROR_SUCCESS : ErrnoError(ERROR_WRITE_FAULT);
}

DWORD Rename(const std::string& from, const std::string& to) {
  if (detail::FileOperationFails(testing::FileOperation::kMove, from))
    return LastErrorOr(ERROR_CANTWRITE);
  return ::rename(from.c_str(), to.c_str()) == 0 ? ERROR_SUCCESS : ErrnoError(ERROR_CANTWRITE);
}

void SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

}  // namespace

namespace detail {

DWORD ReplaceFileAtomically(const std::string& path, std::string_view content,
                            std::optional<unsigned> mode) {
  const std::string target = FollowLink(path);
  struct stat old_file;
  const bool exists = ::stat(target.c_str(), &old_file) == 0;
  if (exists && (!S_ISREG(old_file.st_mode) || ::access(target.c_str(), W_OK) != 0))
    return ERROR_ACCESS_DENIED;  // a folder, a device, or a file the user may not change

  std::string temporary;
  DWORD error = ERROR_SUCCESS;
  const int fd = CreateTemporaryBeside(target, temporary, &error);
  if (fd < 0)
    return error;
  const std::optional<unsigned> permissions =
      mode ? mode : (exists ? std::optional<unsigned>(old_file.st_mode & 07777) : std::nullopt);
  if (permissions && ::fchmod(fd, *permissions) != 0)
    error = ErrnoError(ERROR_ACCESS_DENIED);
  if (error == ERROR_SUCCESS)
    error = WriteAll(fd, temporary, content);
  if (error == ERROR_SUCCESS)
    error = Flush(fd, temporary);
  if (::close(fd) != 0 && error == ERROR_SUCCESS)
    error = ErrnoError(ERROR_WRITE_FAULT);
  if (error == ERROR_SUCCESS)
    error = Rename(temporary, target);
  if (error != ERROR_SUCCESS) {
    ::unlink(temporary.c_str());
    return error;
  }
  SyncFolder(FolderOf(target));
  return ERROR_SUCCESS;
}

}  // namespace detail

BOOL ReplaceFileContentW(LPCWSTR lpFileName, LPCVOID lpBuffer, DWORD nNumberOfBytes) {
  if (!lpFileName || !*lpFileName || (!lpBuffer && nNumberOfBytes)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const std::string path = detail::PathFromWide(lpFileName);
  if (detail::IsRunningExecutable(FollowLink(path))) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  const DWORD error = detail::ReplaceFileAtomically(
      path, std::string_view(static_cast<const char*>(lpBuffer), nNumberOfBytes));
  SetLastError(error);
  return error == ERROR_SUCCESS ? TRUE : FALSE;
}

}  // namespace win
