#include "platform/system/in_place_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/system/file_faults.h"
#include "platform/system/file_steps.h"
#include "platform/system/last_error.h"

namespace win::detail {

namespace {

struct OldFile {
  std::string content;
  mode_t mode = 0;
};

std::optional<OldFile> ReadOldFile(int fd) {
  struct stat st;
  if (::fstat(fd, &st) != 0)
    return std::nullopt;
  OldFile old{std::string(), st.st_mode & 07777};
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t n = ::pread(fd, buffer, sizeof(buffer), static_cast<off_t>(old.content.size()));
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0)
      return std::nullopt;
    if (n == 0)
      return old;
    old.content.append(buffer, static_cast<std::size_t>(n));
  }
}

// Space for the content, taken before a byte of the file changes, so that a full disk fails
// the write while the file is still whole. A file system that cannot reserve space is written
// without: the copy of the old content protects the file there.
DWORD ReserveSpace(int fd, const std::string& target, std::size_t size) {
  if (FileOperationFails(testing::FileOperation::kReserve, target)) {
    const DWORD error = LastErrorOr(ERROR_DISK_FULL);
    return error == ERROR_NOT_SUPPORTED ? ERROR_SUCCESS : error;
  }
  if (size == 0 || ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size)) == 0)
    return ERROR_SUCCESS;
  return errno == ENOSPC || errno == EDQUOT ? ERROR_DISK_FULL : ERROR_SUCCESS;
}

// The copy of the old content beside the file, with its permissions, flushed to disk: removed when
// the write is done, put in the file's place when nothing else can bring the old content back.
class OldContentCopy {
 public:
  OldContentCopy(const std::string& target, const OldFile& old) {
    fd_ = CreateWorkFileBeside(target, WorkFileKind::kOldContent, name_, &error_);
    if (fd_ < 0)
      return;
    if (::fchmod(fd_, old.mode) != 0)
      error_ = ErrnoError(ERROR_ACCESS_DENIED);
    if (error_ == ERROR_SUCCESS)
      error_ = WriteAll(fd_, name_, old.content);
    if (error_ == ERROR_SUCCESS)
      error_ = Flush(fd_, name_);
    if (error_ != ERROR_SUCCESS)
      Remove();
  }
  ~OldContentCopy() {
    if (fd_ >= 0)
      ::close(fd_);
  }
  OldContentCopy(const OldContentCopy&) = delete;
  OldContentCopy& operator=(const OldContentCopy&) = delete;

  // ERROR_SUCCESS once the copy is on disk.
  DWORD error() const { return error_; }

  void Remove() { ::unlink(name_.c_str()); }

  bool RenameOver(const std::string& target) {
    if (FileOperationFails(testing::FileOperation::kMove, name_) ||
        ::rename(name_.c_str(), target.c_str()) != 0) {
      return false;
    }
    SyncFolder(FolderOf(target));
    return true;
  }

 private:
  int fd_ = -1;
  std::string name_;
  DWORD error_ = ERROR_SUCCESS;
};

// Content (and permissions, when they change) into the file from its start, cut to the content's
// length, flushed.
DWORD WriteContent(int fd, const std::string& target, std::string_view content,
                   std::optional<mode_t> mode) {
  if (mode && ::fchmod(fd, *mode) != 0)
    return ErrnoError(ERROR_ACCESS_DENIED);
  DWORD error = WriteAll(fd, target, content);
  if (error == ERROR_SUCCESS && ::ftruncate(fd, static_cast<off_t>(content.size())) != 0)
    error = ErrnoError(ERROR_WRITE_FAULT);
  if (error == ERROR_SUCCESS)
    error = Flush(fd, target);
  return error;
}

// Runs while the file is locked.
DWORD WriteLocked(int fd, const std::string& target, std::string_view content,
                  std::optional<unsigned> mode) {
  const std::optional<OldFile> old = ReadOldFile(fd);
  if (!old)
    return ErrnoError(ERROR_READ_FAULT);
  if (const DWORD error = ReserveSpace(fd, target, content.size()); error != ERROR_SUCCESS)
    return error;
  OldContentCopy copy(target, *old);
  if (copy.error() != ERROR_SUCCESS)
    return copy.error();
  const bool new_mode = mode && *mode != old->mode;
  const DWORD error =
      WriteContent(fd, target, content, new_mode ? std::optional<mode_t>(*mode) : std::nullopt);
  if (error == ERROR_SUCCESS ||
      WriteContent(fd, target, old->content,
                   new_mode ? std::optional<mode_t>(old->mode) : std::nullopt) == ERROR_SUCCESS) {
    copy.Remove();
  } else {
    copy.RenameOver(target);
  }
  return error;
}

}  // namespace

DWORD WriteInPlace(const std::string& target, std::string_view content,
                   std::optional<unsigned> mode) {
  if (FileOperationFails(testing::FileOperation::kCreate, target))
    return LastErrorOr(ERROR_CANTWRITE);
  const int fd = ::open(target.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0)
    return ErrnoError(ERROR_CANTWRITE);
  LockWholeFile(fd, true);
  DWORD error = WriteLocked(fd, target, content, mode);
  if (::close(fd) != 0 && error == ERROR_SUCCESS)
    error = ErrnoError(ERROR_WRITE_FAULT);
  return error;
}

}  // namespace win::detail
