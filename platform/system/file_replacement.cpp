#include "platform/system/file_replacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <vector>

#include "platform/system/file_faults.h"
#include "platform/system/files.h"
#include "platform/system/last_error.h"
#include "platform/system/leftover_files.h"
#include "platform/system/path_text.h"
#include "platform/system/running_executable.h"

namespace win {

namespace {

// As many links in a row as the system itself follows.
constexpr int kMostLinks = 40;

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos)
    return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// What a symbolic link holds; nullopt (errno set) when it cannot be read.
std::optional<std::string> ReadLink(const std::string& link) {
  std::vector<char> target(PATH_MAX);
  const ssize_t length = ::readlink(link.c_str(), target.data(), target.size());
  if (length < 0)
    return std::nullopt;
  if (static_cast<std::size_t>(length) >= target.size()) {
    errno = ENAMETOOLONG;
    return std::nullopt;
  }
  return std::string(target.data(), static_cast<std::size_t>(length));
}

DWORD LastErrorOr(DWORD fallback) {
  const DWORD error = GetLastError();
  return error == ERROR_SUCCESS ? fallback : error;
}

DWORD ErrnoError(DWORD fallback) {
  const DWORD error = detail::ErrorFromErrno(errno);
  return error == ERROR_SUCCESS ? fallback : error;
}

// Read-only files are refused even where the system would let the user write them (the
// superuser may write every file): no write permission for anyone is what makes a file read-only.
bool MayChange(const std::string& path, const struct stat& file) {
  return (file.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0 && ::access(path.c_str(), W_OK) == 0;
}

// Creates and locks a new file beside the target; -1 with *error set.
int CreateTemporaryBeside(const std::string& target, std::string& name, DWORD* error) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = detail::WorkFileBeside(target, detail::WorkFileKind::kReplacement);
    if (detail::FileOperationFails(testing::FileOperation::kCreate, name)) {
      *error = LastErrorOr(ERROR_CANTWRITE);
      return -1;
    }
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 && detail::HoldNewFile(fd))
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

// Space for the content, taken before a byte of the file changes, so that a full disk fails
// the write while the file is still whole. File systems that cannot reserve space are written
// without.
DWORD ReserveSpace(int fd, std::size_t size) {
  if (size == 0 || ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size)) == 0)
    return ERROR_SUCCESS;
  return errno == ENOSPC || errno == EDQUOT ? ERROR_DISK_FULL : ERROR_SUCCESS;
}

DWORD WriteInPlace(const std::string& target, std::string_view content,
                   std::optional<unsigned> mode) {
  if (detail::FileOperationFails(testing::FileOperation::kCreate, target))
    return LastErrorOr(ERROR_CANTWRITE);
  const int fd = ::open(target.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0)
    return ErrnoError(ERROR_CANTWRITE);
  DWORD error = ReserveSpace(fd, content.size());
  if (error == ERROR_SUCCESS)
    error = WriteAll(fd, target, content);
  if (error == ERROR_SUCCESS && ::ftruncate(fd, static_cast<off_t>(content.size())) != 0)
    error = ErrnoError(ERROR_WRITE_FAULT);
  if (error == ERROR_SUCCESS && mode && ::fchmod(fd, *mode) != 0)
    error = ErrnoError(ERROR_ACCESS_DENIED);
  if (error == ERROR_SUCCESS)
    error = Flush(fd, target);
  if (::close(fd) != 0 && error == ERROR_SUCCESS)
    error = ErrnoError(ERROR_WRITE_FAULT);
  return error;
}

DWORD WriteAndRename(const std::string& target, std::string_view content,
                     std::optional<unsigned> permissions) {
  std::string temporary;
  DWORD error = ERROR_SUCCESS;
  const int fd = CreateTemporaryBeside(target, temporary, &error);
  if (fd < 0)
    return error;
  if (permissions && ::fchmod(fd, *permissions) != 0)
    error = ErrnoError(ERROR_ACCESS_DENIED);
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
// link to a missing file the write creates that file, and the link stays. nullopt (with *error)
// for a link that cannot be read or a chain of links too long.
std::optional<std::string> ResolveLinks(const std::string& path, DWORD* error) {
  std::string file = path;
  for (int hop = 0; hop <= kMostLinks; ++hop) {
    struct stat st;
    if (::lstat(file.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
      return file;
    const std::optional<std::string> target = ReadLink(file);
    if (!target) {
      *error = ErrnoError(ERROR_CANTOPEN);
      return std::nullopt;
    }
    file = target->starts_with('/') ? *target : FolderOf(file) + "/" + *target;
  }
  *error = ERROR_CANTOPEN;
  return std::nullopt;
}

}  // namespace

namespace detail {

DWORD ReplaceFileAtomically(const std::string& path, std::string_view content,
                            std::optional<unsigned> mode) {
  DWORD error = ERROR_SUCCESS;
  const std::optional<std::string> target = ResolveLinks(path, &error);
  if (!target)
    return error;
  struct stat old_file;
  const bool exists = ::stat(target->c_str(), &old_file) == 0;
  if (exists && (!S_ISREG(old_file.st_mode) || !MayChange(*target, old_file)))
    return ERROR_ACCESS_DENIED;  // a folder, a device, or a file the user may not change
  if (exists && old_file.st_nlink > 1)
    return WriteInPlace(*target, content, mode);
  return WriteAndRename(
      *target, content,
      mode ? mode : (exists ? std::optional<unsigned>(old_file.st_mode & 07777) : std::nullopt));
}

}  // namespace detail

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
