#include "platform/net/download_file.h"

#include <algorithm>
#include <utility>

#include "platform/system/disk_space.h"
#include "platform/system/files.h"
#include "platform/system/kernel_objects.h"
#include "platform/system/last_error.h"
#include "platform/system/leftover_files.h"
#include "platform/system/path_text.h"

namespace win::detail {

namespace {

constexpr int kNameAttempts = 16;
constexpr DWORD kLargestWrite = 1u << 30;

// A name beside the target that no other download (nor a cancelled one still ending) uses.
std::u16string PartialName(const std::u16string& target) {
  return WideFromPath(WorkFileBeside(PathFromWide(target.c_str()), WorkFileKind::kDownload));
}

}  // namespace

DownloadFile::~DownloadFile() {
  if (!committed_)
    Discard();
}

bool DownloadFile::Open() {
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    partial_ = PartialName(target_);
    const HANDLE file = CreateFileW(partial_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      file_.reset(file);
      if (HoldNewFile(file))
        return true;
      file_.reset();  // removed as a leftover meanwhile: another name
      continue;
    }
    if (GetLastError() != ERROR_FILE_EXISTS)
      break;
  }
  partial_.clear();
  return Failed();
}

DWORD DownloadFile::CheckRoom(std::uint64_t size) const {
  const std::size_t slash = partial_.find_last_of(u'/');
  const std::u16string folder =
      slash == std::u16string::npos ? std::u16string(u".") : partial_.substr(0, slash + 1);
  ULARGE_INTEGER available;
  if (!GetDiskFreeSpaceExW(folder.c_str(), &available, nullptr, nullptr))
    return ERROR_SUCCESS;
  return size > available.QuadPart ? ERROR_DISK_FULL : ERROR_SUCCESS;
}

bool DownloadFile::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), kLargestWrite));
    DWORD written = 0;
    if (!WriteFile(file_.get(), bytes.data(), piece, &written, nullptr))
      return Failed();
    bytes.remove_prefix(piece);
  }
  return true;
}

// Renamed while still open, so that its lock keeps it from being taken for a leftover until
// then; flushed already, so closing it afterwards loses nothing.
bool DownloadFile::Commit() {
  if (!FlushFileBuffers(file_.get()))
    return Failed();
  if (!MoveFileExW(partial_.c_str(), target_.c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return Failed();
  }
  committed_ = true;
  file_.reset();
  return true;
}

bool DownloadFile::Failed() {
  error_ = GetLastError();
  Discard();
  SetLastError(error_);
  return false;
}

void DownloadFile::Discard() {
  file_.reset();
  if (!partial_.empty())
    DeleteFileW(std::exchange(partial_, std::u16string()).c_str());
}

}  // namespace win::detail
