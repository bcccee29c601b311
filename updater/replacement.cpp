/*
 * Swaps a downloaded file in for the translator and keeps a way back. PrepareReplacement checks
 * the download, copies permissions and makes the backup while the translator stays in place;
 * CommitReplacement then moves the download over it. After that RestoreBackup can bring the old
 * file back, or RemoveUpdateFiles can drop what is left. The functions share only the paths in
 * UpdateFiles and the state of the disk, so the caller has to keep this order.
 */
#include "updater/replacement.h"

#include "platform/system/files.h"
#include "platform/system/kernel_objects.h"
#include "platform/system/last_error.h"
#include "platform/system/leftover_files.h"
#include "updater/update_signature.h"

namespace updater {

namespace {

constexpr win::DWORD kAtomicReplace = win::MOVEFILE_REPLACE_EXISTING | win::MOVEFILE_WRITE_THROUGH;

std::optional<std::uint64_t> FileSize(const std::u16string& path) {
  const win::OwnedHandle file(win::CreateFileW(path.c_str(), win::GENERIC_READ,
                                               win::FILE_SHARE_READ, nullptr, win::OPEN_EXISTING, 0,
                                               nullptr));
  win::LARGE_INTEGER size{};
  if (file.get() == win::INVALID_HANDLE_VALUE || !win::GetFileSizeEx(file.get(), &size))
    return std::nullopt;
  return static_cast<std::uint64_t>(size.QuadPart);
}

// A download that is empty or shorter or longer than announced never replaces the translator.
std::optional<ReplacementFailure> CheckDownloadSize(const std::u16string& download,
                                                    std::uint64_t announced_size) {
  const std::optional<std::uint64_t> size = FileSize(download);
  if (!size)
    return FileOperationFailure(win::GetLastError());
  // An announced size of 0 means unknown, so then only an empty file is refused; with 5000
  // announced, 4999 and 5001 both fail.
  if (*size == 0 || (announced_size != 0 && *size != announced_size))
    return InvalidDownload(u"The downloaded file is incomplete.");
  return std::nullopt;
}

// Both checks come before any file is changed, and the signature file is deleted last, once the
// steps that can fail have passed.
std::optional<ReplacementFailure> Prepare(const UpdateFiles& files, std::uint64_t announced_size,
                                          std::u16string_view update_key) {
  if (auto failure = CheckDownloadSize(files.download, announced_size))
    return failure;
  if (auto failure = CheckUpdateSignature(files.download, files.signature, update_key))
    return failure;
  // The download becomes the translator by a move, so it takes on the translator's permissions
  // before the swap.
  if (!win::CopyFilePermissionsW(files.translator.c_str(), files.download.c_str()))
    return FileOperationFailure(win::GetLastError());
  // Without an installed translator there is nothing to back up; FALSE lets the copy overwrite an
  // older backup.
  if (FileExists(files.translator) &&
      !win::CopyFileW(files.translator.c_str(), files.backup.c_str(), win::FALSE)) {
    return FileOperationFailure(win::GetLastError());
  }
  win::DeleteFileW(files.signature.c_str());
  return std::nullopt;
}

}  // namespace

std::optional<ReplacementFailure> PrepareReplacement(const UpdateFiles& files,
                                                     std::uint64_t announced_size,
                                                     std::u16string_view update_key) {
  auto failure = Prepare(files, announced_size, update_key);
  if (failure)
    RemoveUpdateFiles(files);
  return failure;
}

std::optional<ReplacementFailure> CommitReplacement(const UpdateFiles& files) {
  // On success the backup stays on disk, where RestoreBackup can find it.
  if (win::MoveFileExW(files.download.c_str(), files.translator.c_str(), kAtomicReplace))
    return std::nullopt;
  // The error is read before the clean-up, whose own file calls could replace it.
  const ReplacementFailure failure = FileOperationFailure(win::GetLastError());
  RemoveUpdateFiles(files);
  return failure;
}

void RemoveUpdateFiles(const UpdateFiles& files) {
  for (const std::u16string* path : {&files.download, &files.signature, &files.backup}) {
    if (FileExists(*path))
      win::DeleteFileW(path->c_str());
  }
}

void RemoveLeftoversOfKilledUpdates(const UpdateFiles& files) {
  for (const std::u16string* path : {&files.download, &files.signature}) {
    win::DeleteAbandonedFilesW(path->c_str());
    if (FileExists(*path))
      win::DeleteFileW(path->c_str());
  }
  // When the translator is missing, the backup may be the last copy of it, so it is kept.
  if (FileExists(files.translator) && FileExists(files.backup))
    win::DeleteFileW(files.backup.c_str());
}

// The backup is moved, not copied, so after a success a second call finds none and returns false.
bool RestoreBackup(const UpdateFiles& files) {
  return FileExists(files.backup) &&
         win::MoveFileExW(files.backup.c_str(), files.translator.c_str(), kAtomicReplace);
}

}  // namespace updater
