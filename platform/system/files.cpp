/*
 * Implements the Windows file calls on POSIX descriptors. The W and A entry points convert their
 * names to path text and share one helper for each operation, while calls on an open file reach
 * its FileObject through FileFromHandle. Opening hands the descriptor to a FileObject, which
 * remembers the access asked for, and reads, writes and truncation check that access before
 * touching the file. Most operations that tests can make fail pass the fault hook before they act.
 * Failures are reported through the last error, so errno must be translated before another system
 * call can change it.
 */
#include "platform/system/files.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <optional>
#include <string>

#include "platform/system/file_faults.h"
#include "platform/system/file_steps.h"
#include "platform/system/guarded_links.h"
#include "platform/system/last_error.h"
#include "platform/system/leftover_files.h"
#include "platform/system/path_text.h"
#include "platform/system/running_executable.h"
#include "platform/system/temp_folder.h"

namespace win {

namespace {

using detail::UniqueFd;

// A program's permissions when there is none to copy: everyone may read and run it, the owner
// may change it.
constexpr mode_t kProgramPermissions = 0755;

// Owns the descriptor behind a file handle; fd_ is -1 once it is closed. The path is kept as text
// for the fault hook and is not updated when the file is renamed.
class FileObject : public detail::KernelObject {
 public:
  FileObject(int fd, std::string path, bool can_read, bool can_write)
      : fd_(fd), path_(std::move(path)), can_read_(can_read), can_write_(can_write) {}
  ~FileObject() override { Close(); }
  void Close() override {
    std::lock_guard lock(mutex_);
    if (fd_ >= 0)
      ::close(fd_);
    // Marks the descriptor as gone, so the Close in the destructor does not close a number that
    // the system has since given to another file.
    fd_ = -1;
  }
  int fd() const { return fd_; }
  const std::string& path() const { return path_; }
  bool can_read() const { return can_read_; }
  bool can_write() const { return can_write_; }

 private:
  std::mutex mutex_;
  int fd_;
  std::string path_;
  bool can_read_;
  bool can_write_;
};

// The shared pointer keeps the object alive for the length of the caller's operation. An object
// that is still there but already closed counts as an invalid handle.
std::shared_ptr<FileObject> FileFromHandle(HANDLE handle) {
  auto file = detail::GetKernelObjectAs<FileObject>(handle);
  if (!file || file->fd() < 0)
    SetLastError(ERROR_INVALID_HANDLE);
  return file && file->fd() >= 0 ? file : nullptr;
}

// Follows links, so a link to a folder counts as a folder; a path that cannot be examined does
// not.
bool IsDirectory(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A missing file is ERROR_FILE_NOT_FOUND, a missing folder on its way ERROR_PATH_NOT_FOUND.
DWORD SetNotFoundOrErrno(const std::string& path) {
  // IsDirectory makes a system call that can overwrite errno, so the value is kept and put back
  // for the translation below.
  const int saved = errno;
  if (saved == ENOENT && !IsDirectory(detail::FolderOf(path))) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return ERROR_PATH_NOT_FOUND;
  }
  errno = saved;
  return detail::SetLastErrorFromErrno();
}

// Access that asks for neither reading nor writing opens the file read-only, since POSIX has no
// mode for neither; AddFileObject marks such a file as readable to match.
int OpenFlags(DWORD access) {
  const bool read = access & GENERIC_READ;
  const bool write = access & GENERIC_WRITE;
  return (write ? (read ? O_RDWR : O_WRONLY) : O_RDONLY) | O_CLOEXEC;
}

// The handle of an open file, whose object owns the descriptor from here on, even when no handle
// can be made.
HANDLE AddFileObject(int fd, const std::string& path, DWORD access, bool existed) {
  HANDLE handle = detail::AddKernelObject(std::make_shared<FileObject>(
      fd, path, (access & GENERIC_READ) || !(access & GENERIC_WRITE), access & GENERIC_WRITE));
  if (!handle) {
    SetLastError(ERROR_TOO_MANY_OPEN_FILES);
    return INVALID_HANDLE_VALUE;
  }
  // Set on success too: a caller of CREATE_ALWAYS or OPEN_ALWAYS learns from ERROR_ALREADY_EXISTS,
  // next to a valid handle, that the file was there before.
  SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return handle;
}

// An existing file opened only to be read: a regular file, never anything that could make the
// open wait (a FIFO without a writer) or act (a device).
HANDLE OpenToRead(const std::string& path, DWORD access) {
  struct stat opened;
  UniqueFd fd = detail::OpenRegularFileToRead(path, &opened);
  if (!fd)
    return INVALID_HANDLE_VALUE;
  // release() passes the descriptor on, so that the UniqueFd does not close it under the new
  // object.
  return AddFileObject(fd.release(), path, access, false);
}

// Turns a Windows disposition into open flags. Only OPEN_EXISTING without write access takes the
// guarded route of OpenToRead; the others open the path directly and check the result afterwards.
HANDLE OpenPath(const std::string& path, DWORD access, DWORD disposition) {
  if (path.empty()) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  // Comes before the open, so a simulated failure neither creates nor empties a file.
  if (detail::FileOperationFails(testing::FileOperation::kCreate, path))
    return INVALID_HANDLE_VALUE;
  const int base = OpenFlags(access);
  if (disposition == TRUNCATE_EXISTING && !(access & GENERIC_WRITE)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  if (disposition == OPEN_EXISTING && !(access & GENERIC_WRITE))
    return OpenToRead(path, access);
  int fd = -1;
  bool existed = false;
  switch (disposition) {
    case CREATE_NEW:
      fd = ::open(path.c_str(), base | O_CREAT | O_EXCL, 0666);
      if (fd < 0 && errno == EEXIST) {
        SetLastError(ERROR_FILE_EXISTS);
        return INVALID_HANDLE_VALUE;
      }
      break;
    case CREATE_ALWAYS:
    case OPEN_ALWAYS: {
      // Creating exclusively first is what tells a new file from an old one; a single open with
      // O_CREAT would not say which it was.
      fd = ::open(path.c_str(), base | O_CREAT | O_EXCL, 0666);
      if (fd < 0 && errno == EEXIST) {
        existed = true;
        // Without O_CREAT here, a file removed between the two opens gives a not-found error
        // instead of a new file wrongly reported as existing.
        fd = ::open(path.c_str(), base | (disposition == CREATE_ALWAYS ? O_TRUNC : 0));
      }
      break;
    }
    case OPEN_EXISTING:
      fd = ::open(path.c_str(), base);
      break;
    case TRUNCATE_EXISTING:
      fd = ::open(path.c_str(), base | O_TRUNC);
      break;
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return INVALID_HANDLE_VALUE;
  }
  if (fd < 0) {
    // A folder opened for writing fails with EISDIR, which is reported as denied access, the same
    // as for the folder caught below.
    if (errno == EISDIR) {
      SetLastError(ERROR_ACCESS_DENIED);
    } else {
      SetNotFoundOrErrno(path);
    }
    return INVALID_HANDLE_VALUE;
  }
  struct stat st;
  // A read-only open of a folder succeeds on POSIX, so a folder can get this far, for example
  // through OPEN_ALWAYS without write access.
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    SetLastError(ERROR_ACCESS_DENIED);
    return INVALID_HANDLE_VALUE;
  }
  if (access & GENERIC_WRITE)
    detail::KeepPrivateInTempFolder(fd, path);
  return AddFileObject(fd, path, access, existed);
}

// Copies from the current position of both descriptors to the end of the source. A short write
// goes on inside the same buffer: after 40000 of 65536 bytes, the remaining 25536 are written from
// buffer + 40000.
bool CopyContent(int from, int to) {
  char buffer[64 * 1024];
  for (;;) {
    ssize_t n = ::read(from, buffer, sizeof(buffer));
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0)
      return false;
    if (n == 0)
      return true;
    for (ssize_t done = 0; done < n;) {
      ssize_t w = ::write(to, buffer + done, static_cast<std::size_t>(n - done));
      if (w < 0 && errno == EINTR)
        continue;
      if (w <= 0)
        return false;
      done += w;
    }
  }
}

// The copy's new file, created anew and exclusively in its held folder: never through a link,
// never opening what is there already. Without fail_if_exists, a file of that name is removed
// first (a link there goes, not the file it names; a folder or a running program stays).
UniqueFd CreateCopyTarget(const std::string& to, bool fail_if_exists, mode_t mode) {
  std::optional<detail::HeldPath> target = detail::HoldPathGuarded(to, detail::LastPart::kAsNamed);
  if (!target) {
    SetLastError(detail::HeldPathError(errno));
    return UniqueFd();
  }
  const int folder = target->folder.get();
  const char* name = target->name.c_str();
  if (!fail_if_exists) {
    // Must come before the removal, because unlinking a running program's file would succeed.
    if (detail::IsRunningExecutable(target->Path())) {
      SetLastError(ERROR_ACCESS_DENIED);
      return UniqueFd();
    }
    // A name that is already free is fine. Flags of 0 make unlinkat refuse a folder, which is how
    // a folder stays.
    if (::unlinkat(folder, name, 0) != 0 && errno != ENOENT) {
      detail::SetLastErrorFromErrno();
      return UniqueFd();
    }
  }
  // O_EXCL holds even when replacing is allowed: a file that appears after the removal gives
  // ERROR_FILE_EXISTS and is not overwritten. The umask still reduces `mode`.
  UniqueFd out(::openat(folder, name,
                        O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, mode));
  if (!out) {
    SetLastError(errno == EEXIST ? ERROR_FILE_EXISTS : detail::ErrorFromErrno(errno));
    return out;
  }
  detail::KeepPrivateInTempFolder(out.get(), folder);
  return out;
}

BOOL CopyPath(const std::string& from, const std::string& to, bool fail_if_exists) {
  if (detail::FileOperationFails(testing::FileOperation::kCopy, from))
    return FALSE;
  struct stat st;
  // Opened before the target's name is removed: if both names are the same file, the open
  // descriptor still reads the old content.
  const UniqueFd in = detail::OpenRegularFileToRead(from, &st);  // a FIFO would block, a device act
  if (!in)
    return FALSE;
  // A read-only source is no obstacle: the mode given at creation limits later opens, not the
  // descriptor that creates the file.
  UniqueFd out = CreateCopyTarget(to, fail_if_exists, st.st_mode & 07777);
  if (!out)
    return FALSE;
  bool ok = CopyContent(in.get(), out.get());
  if (!ok)
    detail::SetLastErrorFromErrno();
  // Some file systems report a failed write only when the file is closed. An earlier copy error
  // keeps its place as the last error, and release() prevents a second close.
  if (::close(out.release()) != 0 && ok) {
    detail::SetLastErrorFromErrno();
    ok = false;
  }
  return ok ? TRUE : FALSE;
}

BOOL MovePath(const std::string& from, const std::string& to, DWORD flags) {
  if (detail::FileOperationFails(testing::FileOperation::kMove, from))
    return FALSE;
  struct stat st;
  // lstat looks at the name itself, so a link is moved as a link, even one whose target is
  // missing, and is never copied by the fallback below.
  if (::lstat(from.c_str(), &st) != 0) {
    SetNotFoundOrErrno(from);
    return FALSE;
  }
  if (detail::IsRunningExecutable(from) || detail::IsRunningExecutable(to)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  int result;
  if (flags & MOVEFILE_REPLACE_EXISTING) {
    // Caught before the rename so that putting a file over a folder reports denied access. A
    // folder over a folder goes on to rename, which accepts only an empty target.
    if (IsDirectory(to) && !S_ISDIR(st.st_mode)) {
      SetLastError(ERROR_ACCESS_DENIED);
      return FALSE;
    }
    result = ::rename(from.c_str(), to.c_str());
  } else {
    result = detail::RenameWithoutReplacing(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str());
  }
  // rename cannot cross file systems. With the caller's leave a regular file is copied and its old
  // name removed; folders and links keep the EXDEV failure.
  if (result != 0 && errno == EXDEV && (flags & MOVEFILE_COPY_ALLOWED) && S_ISREG(st.st_mode)) {
    // The copy follows the same replace rule as the rename and sets its own last error when it
    // fails.
    if (!CopyPath(from, to, !(flags & MOVEFILE_REPLACE_EXISTING)))
      return FALSE;
    ::unlink(from.c_str());
    result = 0;
  }
  if (result != 0) {
    if (errno == EEXIST || errno == ENOTEMPTY) {
      SetLastError(ERROR_ALREADY_EXISTS);
    } else if (errno == ENOENT) {
      // The source was found by lstat above, so a missing name at this point is normally the
      // target's folder.
      SetLastError(ERROR_PATH_NOT_FOUND);
    } else {
      detail::SetLastErrorFromErrno();
    }
    return FALSE;
  }
  // The new name lives in the target's folder, so that folder is what has to reach the disk.
  if (flags & MOVEFILE_WRITE_THROUGH)
    detail::SyncFolder(detail::FolderOf(to));
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

BOOL DeletePath(const std::string& path) {
  if (detail::FileOperationFails(testing::FileOperation::kDelete, path))
    return FALSE;
  if (detail::IsRunningExecutable(path)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  if (::unlink(path.c_str()) == 0)
    return TRUE;
  // unlink answers a folder with EISDIR on Linux and with EPERM on other systems; both mean that
  // this call does not delete it.
  if (errno == EISDIR || errno == EPERM) {
    SetLastError(ERROR_ACCESS_DENIED);
  } else {
    SetNotFoundOrErrno(path);
  }
  return FALSE;
}

DWORD AttributesOf(const std::string& path) {
  struct stat st;
  if (path.empty() || ::stat(path.c_str(), &st) != 0) {
    SetNotFoundOrErrno(path);
    return INVALID_FILE_ATTRIBUTES;
  }
  DWORD attributes = 0;
  if (S_ISDIR(st.st_mode))
    attributes |= FILE_ATTRIBUTE_DIRECTORY;
  // Goes by the permission bits alone, not by what this user may do: a file of mode 0444 is
  // read-only even for the superuser.
  if (!(st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)))
    attributes |= FILE_ATTRIBUTE_READONLY;
  const std::size_t slash = path.find_last_of('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  // ".profile" is hidden, while "." and ".." are not. The name is the one in the path, so a link
  // is judged by its own name although its other attributes come from its target.
  if (name.size() > 1 && name[0] == '.' && name != "..")
    attributes |= FILE_ATTRIBUTE_HIDDEN;
  // FILE_ATTRIBUTE_NORMAL stands for having no other attribute, so it is given only when nothing
  // was set above.
  return attributes ? attributes : FILE_ATTRIBUTE_NORMAL;
}

// Moves the file position; the new position, or -1 with the last error set.
std::int64_t Seek(const FileObject& file, std::int64_t distance, DWORD method) {
  int whence;
  switch (method) {
    case FILE_BEGIN:
      whence = SEEK_SET;
      break;
    case FILE_CURRENT:
      whence = SEEK_CUR;
      break;
    case FILE_END:
      whence = SEEK_END;
      break;
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return -1;
  }
  off_t position = ::lseek(file.fd(), distance, whence);
  if (position < 0) {
    // The switch has already limited `whence` to valid values, so EINVAL here means that the
    // position would fall before the start of the file.
    SetLastError(errno == EINVAL ? ERROR_NEGATIVE_SEEK : detail::ErrorFromErrno(errno));
    return -1;
  }
  return position;
}

}  // namespace

namespace detail {

// Here because only this file sees the descriptor behind a handle.
bool HoldNewFile(HANDLE file) {
  // Calls the overload that takes a descriptor, while `object` keeps the file object alive during
  // the call.
  const auto object = FileFromHandle(file);
  return object && HoldNewFile(object->fd());
}

}  // namespace detail

// The unnamed parameters (sharing, security, flags and template) have no effect here; only the
// name, access and disposition decide the result.
HANDLE CreateFileW(LPCWSTR lpFileName, DWORD dwDesiredAccess, DWORD, LPSECURITY_ATTRIBUTES,
                   DWORD dwCreationDisposition, DWORD, HANDLE) {
  if (!lpFileName) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  return OpenPath(detail::PathFromWide(lpFileName), dwDesiredAccess, dwCreationDisposition);
}

HANDLE CreateFileA(LPCSTR lpFileName, DWORD dwDesiredAccess, DWORD, LPSECURITY_ATTRIBUTES,
                   DWORD dwCreationDisposition, DWORD, HANDLE) {
  if (!lpFileName) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  return OpenPath(detail::PathFromAnsi(lpFileName), dwDesiredAccess, dwCreationDisposition);
}

// Reads until the buffer is full or the file ends. The end of the file is a success with a smaller
// count, so a caller sees it as TRUE with 0 bytes read.
BOOL ReadFile(HANDLE hFile, LPVOID lpBuffer, DWORD nNumberOfBytesToRead, DWORD* lpNumberOfBytesRead,
              LPOVERLAPPED) {
  if (lpNumberOfBytesRead)
    *lpNumberOfBytesRead = 0;
  auto file = FileFromHandle(hFile);
  if (!file)
    return FALSE;
  if (!file->can_read()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  if (!lpBuffer && nNumberOfBytesToRead) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  DWORD total = 0;
  auto* bytes = static_cast<char*>(lpBuffer);
  while (total < nNumberOfBytesToRead) {
    ssize_t n = ::read(file->fd(), bytes + total, nNumberOfBytesToRead - total);
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0) {
      // Bytes read before the error have already moved the file position, so their count is
      // reported even though the call fails.
      if (lpNumberOfBytesRead)
        *lpNumberOfBytesRead = total;
      detail::SetLastErrorFromErrno();
      return FALSE;
    }
    if (n == 0)
      break;
    total += static_cast<DWORD>(n);
  }
  if (lpNumberOfBytesRead)
    *lpNumberOfBytesRead = total;
  return TRUE;
}

BOOL WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite,
               DWORD* lpNumberOfBytesWritten, LPOVERLAPPED) {
  if (lpNumberOfBytesWritten)
    *lpNumberOfBytesWritten = 0;
  auto file = FileFromHandle(hFile);
  if (!file)
    return FALSE;
  if (!file->can_write()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  if (!lpBuffer && nNumberOfBytesToWrite) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (detail::FileOperationFails(testing::FileOperation::kWrite, file->path()))
    return FALSE;
  DWORD cut_error = ERROR_SUCCESS;
  // The hook may allow only part of the write. If it allows 4 of 10 bytes, 4 are written and
  // counted, and the call then returns FALSE with cut_error.
  const auto allowed =
      static_cast<DWORD>(detail::BytesBeforeWriteFails(nNumberOfBytesToWrite, &cut_error));
  DWORD total = 0;
  const auto* bytes = static_cast<const char*>(lpBuffer);
  while (total < allowed) {
    ssize_t n = ::write(file->fd(), bytes + total, allowed - total);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0) {
      if (lpNumberOfBytesWritten)
        *lpNumberOfBytesWritten = total;
      // A write that returns 0 sets no errno, so it is given the meaning of a full disk before the
      // translation.
      if (n == 0)
        errno = ENOSPC;
      detail::SetLastErrorFromErrno();
      return FALSE;
    }
    total += static_cast<DWORD>(n);
  }
  if (lpNumberOfBytesWritten)
    *lpNumberOfBytesWritten = total;
  if (cut_error != ERROR_SUCCESS) {
    SetLastError(cut_error);
    return FALSE;
  }
  return TRUE;
}

BOOL GetFileSizeEx(HANDLE hFile, LARGE_INTEGER* lpFileSize) {
  auto file = FileFromHandle(hFile);
  if (!file)
    return FALSE;
  struct stat st;
  if (::fstat(file->fd(), &st) != 0) {
    detail::SetLastErrorFromErrno();
    return FALSE;
  }
  if (lpFileSize)
    lpFileSize->QuadPart = st.st_size;
  return TRUE;
}

DWORD GetFileSize(HANDLE hFile, DWORD* lpFileSizeHigh) {
  LARGE_INTEGER size;
  if (!GetFileSizeEx(hFile, &size))
    return INVALID_FILE_SIZE;
  // A size of 5 GiB (0x140000000) gives a high half of 1 and a low half of 0x40000000. Without the
  // pointer the high half is lost.
  if (lpFileSizeHigh)
    *lpFileSizeHigh = static_cast<DWORD>(size.QuadPart >> 32);
  // A low half of 0xFFFFFFFF equals INVALID_FILE_SIZE, so only the cleared last error tells such a
  // size from a failure.
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(size.QuadPart & 0xFFFFFFFF);
}

DWORD SetFilePointer(HANDLE hFile, LONG lDistanceToMove, LONG* lpDistanceToMoveHigh,
                     DWORD dwMoveMethod) {
  auto file = FileFromHandle(hFile);
  if (!file)
    return INVALID_SET_FILE_POINTER;
  // Alone, the low part is a signed distance, so -1 moves back one byte.
  std::int64_t distance = lDistanceToMove;
  if (lpDistanceToMoveHigh) {
    // With a high part the low part counts as unsigned: high 1 and low 16 give 0x100000010, while
    // a move back by one byte needs -1 in both. The casts to DWORD keep a negative low part from
    // spreading its sign over the high half.
    distance = static_cast<std::int64_t>(
        (static_cast<std::uint64_t>(static_cast<DWORD>(*lpDistanceToMoveHigh)) << 32) |
        static_cast<DWORD>(lDistanceToMove));
  }
  std::int64_t position = Seek(*file, distance, dwMoveMethod);
  if (position < 0)
    return INVALID_SET_FILE_POINTER;
  if (lpDistanceToMoveHigh)
    *lpDistanceToMoveHigh = static_cast<LONG>(position >> 32);
  // As with GetFileSize, a valid position can have the low half 0xFFFFFFFF, which only the last
  // error separates from a failure.
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(position & 0xFFFFFFFF);
}

BOOL SetFilePointerEx(HANDLE hFile, LARGE_INTEGER liDistanceToMove, LARGE_INTEGER* lpNewFilePointer,
                      DWORD dwMoveMethod) {
  auto file = FileFromHandle(hFile);
  if (!file)
    return FALSE;
  std::int64_t position = Seek(*file, liDistanceToMove.QuadPart, dwMoveMethod);
  if (position < 0)
    return FALSE;
  if (lpNewFilePointer)
    lpNewFilePointer->QuadPart = position;
  return TRUE;
}

BOOL SetEndOfFile(HANDLE hFile) {
  auto file = FileFromHandle(hFile);
  if (!file)
    return FALSE;
  if (!file->can_write()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  // The current position becomes the file's length. Beyond the old end the file grows with zero
  // bytes, and the position itself does not move.
  off_t position = ::lseek(file->fd(), 0, SEEK_CUR);
  if (position < 0 || ::ftruncate(file->fd(), position) != 0) {
    detail::SetLastErrorFromErrno();
    return FALSE;
  }
  return TRUE;
}

BOOL FlushFileBuffers(HANDLE hFile) {
  auto file = FileFromHandle(hFile);
  if (!file)
    return FALSE;
  if (detail::FileOperationFails(testing::FileOperation::kFlush, file->path()))
    return FALSE;
  // EINVAL means that the descriptor does not support synchronising, as with a pipe, and counts as
  // success.
  if (::fsync(file->fd()) != 0 && errno != EINVAL) {
    detail::SetLastErrorFromErrno();
    return FALSE;
  }
  return TRUE;
}

BOOL DeleteFileW(LPCWSTR lpFileName) {
  return DeletePath(detail::PathFromWide(lpFileName));
}
BOOL DeleteFileA(LPCSTR lpFileName) {
  return DeletePath(detail::PathFromAnsi(lpFileName));
}

BOOL MoveFileW(LPCWSTR lpExistingFileName, LPCWSTR lpNewFileName) {
  // Without MOVEFILE_REPLACE_EXISTING an existing target makes the move fail; a move to another
  // file system is allowed to fall back to a copy.
  return MovePath(detail::PathFromWide(lpExistingFileName), detail::PathFromWide(lpNewFileName),
                  MOVEFILE_COPY_ALLOWED);
}

BOOL MoveFileA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName) {
  return MovePath(detail::PathFromAnsi(lpExistingFileName), detail::PathFromAnsi(lpNewFileName),
                  MOVEFILE_COPY_ALLOWED);
}

BOOL MoveFileExW(LPCWSTR lpExistingFileName, LPCWSTR lpNewFileName, DWORD dwFlags) {
  if (!lpNewFileName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // The flags go through unchanged, so unlike MoveFileW a move across file systems fails unless
  // the caller asks for MOVEFILE_COPY_ALLOWED.
  return MovePath(detail::PathFromWide(lpExistingFileName), detail::PathFromWide(lpNewFileName),
                  dwFlags);
}

BOOL CopyFileW(LPCWSTR lpExistingFileName, LPCWSTR lpNewFileName, BOOL bFailIfExists) {
  return CopyPath(detail::PathFromWide(lpExistingFileName), detail::PathFromWide(lpNewFileName),
                  bFailIfExists != FALSE);
}

BOOL CopyFileA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, BOOL bFailIfExists) {
  return CopyPath(detail::PathFromAnsi(lpExistingFileName), detail::PathFromAnsi(lpNewFileName),
                  bFailIfExists != FALSE);
}

// Gives a file the template's permissions, or 0755 when the template is null or does not exist.
// Any other failure to examine the template ends the call before the target is touched.
BOOL CopyFilePermissionsW(LPCWSTR lpTemplateFileName, LPCWSTR lpFileName) {
  const std::string target = detail::PathFromWide(lpFileName);
  if (detail::FileOperationFails(testing::FileOperation::kSetPermissions, target))
    return FALSE;
  mode_t mode = kProgramPermissions;
  struct stat st;
  if (lpTemplateFileName && ::stat(detail::PathFromWide(lpTemplateFileName).c_str(), &st) == 0) {
    // Only the read, write and run bits are copied; a set-user-ID bit of the template is not
    // passed on, whereas CopyPath passes on all of 07777.
    mode = st.st_mode & 0777;
  } else if (lpTemplateFileName && errno != ENOENT) {
    detail::SetLastErrorFromErrno();
    return FALSE;
  }
  std::optional<detail::HeldPath> held =
      detail::HoldPathGuarded(target, detail::LastPart::kAsNamed);
  if (!held) {
    SetLastError(detail::HeldPathError(errno));
    return FALSE;
  }
  // Through the file itself: a link or a FIFO put in its place is refused, not followed.
  struct stat opened;
  const detail::UniqueFd file = detail::OpenRegularFile(*held, O_RDONLY, &opened);
  // fchmod changes the very file that was checked and opened, whatever its name refers to by now.
  if (!file || ::fchmod(file.get(), mode) != 0) {
    SetNotFoundOrErrno(target);
    return FALSE;
  }
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

DWORD GetFileAttributesW(LPCWSTR lpFileName) {
  return AttributesOf(detail::PathFromWide(lpFileName));
}

DWORD GetFileAttributesA(LPCSTR lpFileName) {
  return AttributesOf(detail::PathFromAnsi(lpFileName));
}

// Makes one folder only: a missing parent gives ERROR_PATH_NOT_FOUND. The permissions are 0777
// less the umask.
BOOL CreateDirectoryW(LPCWSTR lpPathName, LPSECURITY_ATTRIBUTES) {
  const std::string path = detail::PathFromWide(lpPathName);
  if (::mkdir(path.c_str(), 0777) == 0)
    return TRUE;
  if (errno == EEXIST) {
    SetLastError(ERROR_ALREADY_EXISTS);
  } else if (errno == ENOENT) {
    SetLastError(ERROR_PATH_NOT_FOUND);
  } else {
    detail::SetLastErrorFromErrno();
  }
  return FALSE;
}

}  // namespace win
