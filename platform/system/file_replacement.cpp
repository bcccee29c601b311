#include "platform/system/file_replacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/system/file_faults.h"
#include "platform/system/file_steps.h"
#include "platform/system/files.h"
#include "platform/system/in_place_write.h"
#include "platform/system/last_error.h"
#include "platform/system/path_text.h"
#include "platform/system/running_executable.h"
#include "platform/system/temp_folder.h"

namespace win::detail {

namespace {

// Read-only files are refused even where the system would let the user write them (the
// superuser may write every file): no write permission for anyone is what makes a file read-only.
bool MayChange(const HeldPath& file, const struct stat& st) {
  return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0 &&
         ::faccessat(file.folder.get(), file.name.c_str(), W_OK, 0) == 0;
}

DWORD Rename(const HeldPath& target, const WorkFile& work) {
  if (FileOperationFails(testing::FileOperation::kMove, work.path))
    return LastErrorOr(ERROR_CANTWRITE);
  const int folder = target.folder.get();
  return ::renameat(folder, work.name.c_str(), folder, target.name.c_str()) == 0
             ? ERROR_SUCCESS
             : ErrnoError(ERROR_CANTWRITE);
}

DWORD WriteAndRename(const HeldPath& target, std::string_view content,
                     std::optional<unsigned> permissions) {
  DWORD error = ERROR_SUCCESS;
  std::optional<WorkFile> work = CreateWorkFileBeside(target, WorkFileKind::kReplacement, &error);
  if (!work)
    return error;
  if (permissions && ::fchmod(work->fd.get(), *permissions) != 0)
    error = ErrnoError(ERROR_ACCESS_DENIED);
  KeepPrivateInTempFolder(work->fd.get(), target.folder.get());
  if (error == ERROR_SUCCESS)
    error = WriteAll(work->fd.get(), work->path, content);
  if (error == ERROR_SUCCESS)
    error = Flush(work->fd.get(), work->path);
  // Renamed while still open, so the lock keeps it from being taken for a leftover until then;
  // flushed already, so closing it loses nothing.
  if (error == ERROR_SUCCESS)
    error = Rename(target, *work);
  if (error != ERROR_SUCCESS)
    ::unlinkat(target.folder.get(), work->name.c_str(), 0);
  work->fd.reset();
  if (error == ERROR_SUCCESS)
    SyncFolder(target.folder.get());
  return error;
}

}  // namespace

DWORD ReplaceHeldFile(const HeldPath& file, std::string_view content,
                      std::optional<unsigned> mode) {
  struct stat old_file;
  const bool exists =
      ::fstatat(file.folder.get(), file.name.c_str(), &old_file, AT_SYMLINK_NOFOLLOW) == 0;
  if (exists && (!S_ISREG(old_file.st_mode) || !MayChange(file, old_file)))
    return ERROR_ACCESS_DENIED;  // a folder, a device, or a file the user may not change
  if (exists && old_file.st_nlink > 1)
    return WriteInPlace(file, old_file, content, mode);
  return WriteAndRename(
      file, content,
      mode ? mode : (exists ? std::optional<unsigned>(old_file.st_mode & 07777) : std::nullopt));
}

DWORD ReplaceFileAtomically(const std::string& path, std::string_view content,
                            std::optional<unsigned> mode) {
  // Through a link to a missing file the write creates that file, and the link stays.
  const std::optional<HeldPath> file = HoldPathGuarded(path, LastPart::kFollowed);
  if (!file)
    return HeldPathError(errno);
  return ReplaceHeldFile(*file, content, mode);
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
