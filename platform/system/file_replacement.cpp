#include "platform/system/file_replacement.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <random>

#include "platform/system/file_writes.h"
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

// Opens a new file named after the target in its folder; -1 with errno set.
int CreateTemporaryBeside(const std::string& target, std::string& name) {
  static constexpr char kLetters[] =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  // The target's name, shortened so that the suffix still fits a file name's length limit.
  constexpr std::size_t kLongestStem = 200;
  const std::size_t name_start = target.find_last_of('/') + 1;  // 0 without a folder
  const std::string stem = target.substr(0, name_start + kLongestStem);
  thread_local std::mt19937 random{std::random_device{}()};
  std::uniform_int_distribution<std::size_t> pick(0, sizeof(kLetters) - 2);
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = stem + ".tmp-";
    for (int i = 0; i < 6; ++i)
      name += kLetters[pick(random)];
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST)
      return fd;
  }
  errno = EEXIST;
  return -1;
}

DWORD ErrorOr(int error_number, DWORD fallback) {
  const DWORD error = detail::ErrorFromErrno(error_number);
  return error == ERROR_SUCCESS ? fallback : error;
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
  const int fd = CreateTemporaryBeside(target, temporary);
  if (fd < 0)
    return errno == ENOENT ? ERROR_PATH_NOT_FOUND : ErrorOr(errno, ERROR_CANTWRITE);
  bool ok = true;
  if (mode)
    ok = ::fchmod(fd, *mode) == 0;
  else if (exists)
    ok = ::fchmod(fd, old_file.st_mode & 07777) == 0;
  ok = ok && WriteAllBytes(fd, content.data(), content.size(), nullptr) && FlushToDisk(fd);
  int saved = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    saved = errno;
  }
  if (ok && ::rename(temporary.c_str(), target.c_str()) != 0) {
    ok = false;
    saved = errno;
  }
  if (!ok) {
    ::unlink(temporary.c_str());
    return ErrorOr(saved, ERROR_CANTWRITE);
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
