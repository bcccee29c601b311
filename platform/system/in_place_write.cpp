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
  std::optional<std::string> content = ReadWholeContent(fd);
  if (!content)
    return std::nullopt;
  return OldFile{std::move(*content), st.st_mode & 07777};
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
  OldContentCopy(const HeldPath& target, const OldFile& old) : target_(target) {
    work_ = CreateWorkFileBeside(target, WorkFileKind::kOldContent, &error_);
    if (!work_)
      return;
    if (::fchmod(work_->fd.get(), old.mode) != 0)
      error_ = ErrnoError(ERROR_ACCESS_DENIED);
    if (error_ == ERROR_SUCCESS)
      error_ = WriteAll(work_->fd.get(), work_->path, old.content);
    if (error_ == ERROR_SUCCESS)
      error_ = Flush(work_->fd.get(), work_->path);
    if (error_ != ERROR_SUCCESS)
      Remove();
  }

  // ERROR_SUCCESS once the copy is on disk.
  DWORD error() const { return error_; }

  void Remove() { ::unlinkat(target_.folder.get(), work_->name.c_str(), 0); }

  bool RenameOver() {
    const int folder = target_.folder.get();
    if (FileOperationFails(testing::FileOperation::kMove, work_->path) ||
        ::renameat(folder, work_->name.c_str(), folder, target_.name.c_str()) != 0) {
      return false;
    }
    SyncFolder(folder);
    return true;
  }

 private:
  const HeldPath& target_;
  std::optional<WorkFile> work_;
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
DWORD WriteLocked(int fd, const HeldPath& target, std::string_view content,
                  std::optional<unsigned> mode) {
  const std::optional<OldFile> old = ReadOldFile(fd);
  if (!old)
    return ErrnoError(ERROR_READ_FAULT);
  const std::string path = target.Path();
  if (const DWORD error = ReserveSpace(fd, path, content.size()); error != ERROR_SUCCESS)
    return error;
  OldContentCopy copy(target, *old);
  if (copy.error() != ERROR_SUCCESS)
    return copy.error();
  const bool new_mode = mode && *mode != old->mode;
  const DWORD error =
      WriteContent(fd, path, content, new_mode ? std::optional<mode_t>(*mode) : std::nullopt);
  if (error == ERROR_SUCCESS ||
      WriteContent(fd, path, old->content,
                   new_mode ? std::optional<mode_t>(old->mode) : std::nullopt) == ERROR_SUCCESS) {
    copy.Remove();
  } else {
    copy.RenameOver();
  }
  return error;
}

}  // namespace

DWORD WriteInPlace(const HeldPath& target, const struct stat& checked, std::string_view content,
                   std::optional<unsigned> mode) {
  if (FileOperationFails(testing::FileOperation::kCreate, target.Path()))
    return LastErrorOr(ERROR_CANTWRITE);
  struct stat opened;
  UniqueFd fd = OpenRegularFile(target, O_RDWR, &opened);
  if (!fd)
    return ErrnoError(ERROR_CANTWRITE);
  if (!SameFile(opened, checked) || opened.st_uid != ::geteuid()) {
    return ERROR_ACCESS_DENIED;  // swapped since it was checked, or not the user's own
  }
  DWORD error = LockWholeFile(fd.get(), true);
  if (error == ERROR_SUCCESS)
    error = WriteLocked(fd.get(), target, content, mode);
  if (::close(fd.release()) != 0 && error == ERROR_SUCCESS)
    error = ErrnoError(ERROR_WRITE_FAULT);
  return error;
}

}  // namespace win::detail
