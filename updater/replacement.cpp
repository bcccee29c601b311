#include "updater/replacement.h"

#include "framework/runtime_error.h"
#include "platform/system/files.h"
#include "platform/system/kernel_objects.h"
#include "platform/system/last_error.h"
#include "platform/window/timers.h"
#include "updater/update_paths.h"

namespace updater {

namespace {

constexpr win::DWORD kSettleMs = 3000;

// A failed file operation as the run-time error a program sees: a missing file or folder is
// "File not found", anything else (a file in use, no permission) "Path/File access error".
ReplacementFailure FileOperationFailure(win::DWORD error) {
  const std::int32_t number =
      error == win::ERROR_FILE_NOT_FOUND || error == win::ERROR_PATH_NOT_FOUND
          ? framework::kErrFileNotFound
          : framework::kErrPathFileAccess;
  return {number, framework::StandardDescription(number)};
}

std::optional<std::uint64_t> FileSize(const std::u16string& path) {
  const win::HANDLE file = win::CreateFileW(path.c_str(), win::GENERIC_READ, win::FILE_SHARE_READ,
                                            nullptr, win::OPEN_EXISTING, 0, nullptr);
  if (file == win::INVALID_HANDLE_VALUE)
    return std::nullopt;
  win::LARGE_INTEGER size{};
  const bool ok = win::GetFileSizeEx(file, &size);
  win::CloseHandle(file);
  if (!ok)
    return std::nullopt;
  return static_cast<std::uint64_t>(size.QuadPart);
}

// A download that is empty or shorter or longer than announced never replaces the translator.
std::optional<ReplacementFailure> CheckDownload(const std::u16string& download,
                                                std::uint64_t announced_size) {
  const std::optional<std::uint64_t> size = FileSize(download);
  if (!size)
    return FileOperationFailure(win::GetLastError());
  if (*size == 0 || (announced_size != 0 && *size != announced_size)) {
    win::DeleteFileW(download.c_str());
    return ReplacementFailure{framework::kErrInvalidFileFormat,
                              u"The downloaded file is incomplete."};
  }
  return std::nullopt;
}

bool ReadWholeFile(const std::u16string& path, std::string& bytes) {
  const win::HANDLE file = win::CreateFileW(path.c_str(), win::GENERIC_READ, win::FILE_SHARE_READ,
                                            nullptr, win::OPEN_EXISTING, 0, nullptr);
  if (file == win::INVALID_HANDLE_VALUE)
    return false;
  bytes.clear();
  char buffer[64 * 1024];
  win::DWORD read = 0;
  bool ok = true;
  while ((ok = win::ReadFile(file, buffer, sizeof buffer, &read, nullptr)) && read > 0)
    bytes.append(buffer, read);
  win::CloseHandle(file);
  return ok;
}

bool RewriteFile(const std::u16string& path, const std::string& bytes) {
  const win::HANDLE file = win::CreateFileW(path.c_str(), win::GENERIC_WRITE, 0, nullptr,
                                            win::TRUNCATE_EXISTING, 0, nullptr);
  if (file == win::INVALID_HANDLE_VALUE)
    return false;
  win::DWORD written = 0;
  const bool ok = win::WriteFile(file, bytes.data(), static_cast<win::DWORD>(bytes.size()),
                                 &written, nullptr) &&
                  written == bytes.size();
  return win::CloseHandle(file) && ok;
}

// A program needs the execute permission here, which a downloaded file lacks. The download's
// bytes move into a copy of the old translator, so the new one keeps the old one's permissions.
// The old translator is only read; a failure leaves no half-written download behind.
std::optional<ReplacementFailure> TakeOverPermissions(const std::u16string& translator,
                                                      const std::u16string& download) {
  std::string bytes;
  if (!ReadWholeFile(download, bytes) || !win::DeleteFileW(download.c_str()))
    return FileOperationFailure(win::GetLastError());
  if (!win::CopyFileW(translator.c_str(), download.c_str(), win::TRUE) ||
      !RewriteFile(download, bytes)) {
    const win::DWORD error = win::GetLastError();
    win::DeleteFileW(download.c_str());
    return FileOperationFailure(error);
  }
  return std::nullopt;
}

}  // namespace

std::optional<ReplacementFailure> ReplaceTranslator(std::u16string_view folder,
                                                    std::u16string_view exe_name,
                                                    std::uint64_t announced_size) {
  const std::u16string download = JoinProgramPath(folder, kDownloadFileName);
  const std::u16string translator = TranslatorPath(folder, exe_name);
  if (auto failure = CheckDownload(download, announced_size))
    return failure;
  if (FileExists(translator)) {
    if (auto failure = TakeOverPermissions(translator, download))
      return failure;
    if (!win::DeleteFileW(translator.c_str()))
      return FileOperationFailure(win::GetLastError());
  }
  win::Sleep(kSettleMs);
  if (!win::MoveFileW(download.c_str(), translator.c_str()))
    return FileOperationFailure(win::GetLastError());
  return std::nullopt;
}

}  // namespace updater
