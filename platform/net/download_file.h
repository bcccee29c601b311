// The file a download is written into: a new file beside its target, so that the target keeps its
// old content until the download is complete; flushed to disk and renamed over the target in one
// step when every byte arrived, removed when the download fails or is dropped. It is locked while
// it is written, so one that a killed process left behind can be told from one being written
// (platform/system/leftover_files.h). It goes through the layer's file functions, so their test
// seams reach it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/base/win_types.h"
#include "platform/system/kernel_objects.h"

namespace win::detail {

class DownloadFile {
 public:
  explicit DownloadFile(std::u16string target) : target_(std::move(target)) {}
  // Removes the partial file unless it was committed.
  ~DownloadFile();
  DownloadFile(const DownloadFile&) = delete;
  DownloadFile& operator=(const DownloadFile&) = delete;

  // Creates the partial file beside the target; false with the last error set.
  bool Open();
  // ERROR_DISK_FULL when the folder of the partial file has less free space than `size` bytes,
  // else ERROR_SUCCESS (also when the free space cannot be asked: the writes tell then).
  DWORD CheckRoom(std::uint64_t size) const;
  // Appends bytes; false with the last error set (a full disk).
  bool Write(std::string_view bytes);
  // Flushes and closes the partial file and renames it over the target; false with the last error
  // set, and the partial file removed, when a step fails.
  bool Commit();

  // The error of the step that failed, 0 while none did.
  DWORD error() const { return error_; }
  const std::u16string& partial_path() const { return partial_; }

 private:
  bool Failed();
  void Discard();

  std::u16string target_;
  std::u16string partial_;
  OwnedHandle file_;
  DWORD error_ = 0;
  bool committed_ = false;
};

}  // namespace win::detail
