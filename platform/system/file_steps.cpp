/*
 * Creates, locks, fills, flushes and renames files relative to a folder descriptor, and opens and
 * reads regular files with a check that the file opened is the one looked at. A writer takes a
 * WorkFile from CreateWorkFileBeside, then passes its descriptor to WriteAll and Flush before
 * renaming it, and syncs the folder last. Failures travel as Windows error numbers or as errno, so
 * the error helpers must run before another call changes the value they read.
 */
#include "platform/system/file_steps.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "platform/system/file_faults.h"
#include "platform/system/last_error.h"
#include "platform/system/layer_sleep.h"

namespace win::detail {

namespace {

// A lock another process holds is tried this many times, with this pause between the tries.
constexpr int kLockTries = 100;
constexpr DWORD kLockPauseMs = 20;

// Removes a work file that could not be held, unless another file took its name meanwhile.
void RemoveUnheld(const HeldPath& target, const WorkFile& work) {
  // The work file's descriptor is still open here, so its inode number cannot have passed to
  // another file, and equal numbers prove that the name still means this file.
  struct stat opened, named;
  if (::fstat(work.fd.get(), &opened) == 0 &&
      ::fstatat(target.folder.get(), work.name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
      SameFile(opened, named)) {
    ::unlinkat(target.folder.get(), work.name.c_str(), 0);
  }
}

}  // namespace

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// "a/b/c" gives "a/b", "/x" gives "/" and "x" gives ".".
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos)
    return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

DWORD LastErrorOr(DWORD fallback) {
  const DWORD error = GetLastError();
  // Callers return this number as their own result, so a failure that left no error set must not
  // come out as ERROR_SUCCESS.
  return error == ERROR_SUCCESS ? fallback : error;
}

DWORD ErrnoError(DWORD fallback) {
  const DWORD error = ErrorFromErrno(errno);
  return error == ERROR_SUCCESS ? fallback : error;
}

// A missing part here lies on the way to the file, so ENOENT becomes the path error and not
// ERROR_FILE_NOT_FOUND.
DWORD HeldPathError(int error_number) {
  switch (error_number) {
    case ENOENT:
    case ENOTDIR:
      return ERROR_PATH_NOT_FOUND;
    case ELOOP:
      return ERROR_CANTOPEN;
    default: {
      const DWORD error = ErrorFromErrno(error_number);
      return error == ERROR_SUCCESS ? ERROR_CANTOPEN : error;
    }
  }
}

UniqueFd OpenRegularFile(const HeldPath& file, int flags, struct stat* opened) {
  struct stat named;
  if (::fstatat(file.folder.get(), file.name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0)
    return UniqueFd();
  if (!S_ISREG(named.st_mode)) {
    errno = S_ISDIR(named.st_mode) ? EISDIR : S_ISLNK(named.st_mode) ? ELOOP : EACCES;
    return UniqueFd();
  }
  // O_NOFOLLOW and O_NONBLOCK cover the moment since the look above: a link put there now makes
  // the open fail, and a FIFO cannot make it wait.
  UniqueFd fd(
      ::openat(file.folder.get(), file.name.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (!fd)
    return fd;
  if (::fstat(fd.get(), opened) != 0)
    return UniqueFd();
  if (!S_ISREG(opened->st_mode) || !SameFile(*opened, named)) {
    errno = EACCES;
    return UniqueFd();
  }
  return fd;
}

UniqueFd OpenRegularFileToRead(const std::string& path, struct stat* opened) {
  const std::optional<HeldPath> file = HoldPathGuarded(path, LastPart::kFollowed);
  if (!file) {
    // ENOENT from holding the path means a missing folder, while ENOENT from OpenRegularFile below
    // means the file itself is missing, so the two failures are translated separately.
    SetLastError(HeldPathError(errno));
    return UniqueFd();
  }
  UniqueFd fd = OpenRegularFile(*file, O_RDONLY, opened);
  if (!fd)
    SetLastErrorFromErrno();
  return fd;
}

std::optional<std::string> ReadWholeContent(int fd) {
  std::string content;
  char buffer[64 * 1024];
  for (;;) {
    // The bytes collected so far are the next offset: a file of 100000 bytes is read as 65536 at
    // 0, then 34464 at 65536, and a read of 0 at 100000 ends it.
    const ssize_t n = ::pread(fd, buffer, sizeof(buffer), static_cast<off_t>(content.size()));
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0)
      return std::nullopt;
    if (n == 0)
      return content;
    content.append(buffer, static_cast<std::size_t>(n));
  }
}

std::optional<WorkFile> CreateWorkFileBeside(const HeldPath& target, WorkFileKind kind,
                                             DWORD* error) {
  const std::string target_path = target.Path();
  for (int attempt = 0; attempt < 100; ++attempt) {
    WorkFile work;
    work.path = WorkFileBeside(target_path, kind);
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is the
    // name.
    work.name = work.path.substr(work.path.find_last_of('/') + 1);
    if (FileOperationFails(testing::FileOperation::kCreate, work.path)) {
      *error = LastErrorOr(ERROR_CANTWRITE);
      return std::nullopt;
    }
    work.fd.reset(::openat(target.folder.get(), work.name.c_str(),
                           O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (work.fd && HoldNewFile(work.fd.get()))
      return work;
    // Created but not locked: the file is given up and another attempt starts, since an unlocked
    // work file could be taken for a leftover.
    if (work.fd) {
      RemoveUnheld(target, work);
      continue;
    }
    // No descriptor means errno is still that of openat. Only a name already in use is worth
    // another attempt.
    if (errno != EEXIST) {
      *error = errno == ENOENT ? ERROR_PATH_NOT_FOUND : ErrnoError(ERROR_CANTWRITE);
      return std::nullopt;
    }
  }
  *error = ERROR_ALREADY_EXISTS;
  return std::nullopt;
}

DWORD WriteAll(int fd, const std::string& name, std::string_view content) {
  if (FileOperationFails(testing::FileOperation::kWrite, name))
    return LastErrorOr(ERROR_WRITE_FAULT);
  DWORD cut_error = ERROR_SUCCESS;
  const std::string_view part =
      content.substr(0, BytesBeforeWriteFails(content.size(), &cut_error));
  std::string_view left = part;
  while (!left.empty()) {
    // The offset is what has been written so far: with 10 bytes to write and 6 left, the next
    // write starts at 4.
    const off_t offset = static_cast<off_t>(part.size() - left.size());
    const ssize_t n = ::pwrite(fd, left.data(), left.size(), offset);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      return n == 0 ? ERROR_DISK_FULL : ErrnoError(ERROR_WRITE_FAULT);
    left.remove_prefix(static_cast<std::size_t>(n));
  }
  // Still ERROR_SUCCESS unless the hook shortened the content; otherwise the allowed first part is
  // in the file and the step fails with the hook's error.
  return cut_error;
}

DWORD Flush(int fd, const std::string& name) {
  if (FileOperationFails(testing::FileOperation::kFlush, name))
    return LastErrorOr(ERROR_WRITE_FAULT);
  return ::fsync(fd) == 0 ? ERROR_SUCCESS : ErrnoError(ERROR_WRITE_FAULT);
}

int RenameWithoutReplacing(int from_folder, const char* from, int to_folder, const char* to) {
  const int result = ::renameat2(from_folder, from, to_folder, to, RENAME_NOREPLACE);
  // EINVAL can also have another cause, such as moving a folder into itself; the plain rename
  // below then fails with it again.
  if (result == 0 || errno != EINVAL)
    return result;
  struct stat named;
  if (::fstatat(to_folder, to, &named, AT_SYMLINK_NOFOLLOW) == 0) {
    errno = EEXIST;
    return -1;
  }
  return ::renameat(from_folder, from, to_folder, to);
}

void SyncFolder(int folder) {
  // A held folder (O_PATH) cannot be flushed itself: the folder is opened through it.
  const UniqueFd fd(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd)
    ::fsync(fd.get());
}

void SyncFolder(const std::string& folder) {
  const UniqueFd held(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (held)
    SyncFolder(held.get());
}

DWORD LockWholeFile(int fd, bool exclusive) {
  const int operation = (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
  for (int tries = 1;; ++tries) {
    if (::flock(fd, operation) == 0)
      return ERROR_SUCCESS;
    if (errno == EINTR)
      continue;
    if (errno != EWOULDBLOCK)
      return ERROR_SUCCESS;  // a file system without locks
    // Checked before the pause, so 100 failed tries have 99 pauses of 20 ms between them, 1.98
    // seconds in all.
    if (tries == kLockTries)
      return ERROR_SHARING_VIOLATION;
    LayerSleep(kLockPauseMs);
  }
}

}  // namespace win::detail
