// Downloader: reads addresses into files in the background and reports on the UI thread.
//
// Each read is keyed by the full path of its target file. Progress is reported while bytes of a
// successful reply arrive (only when the server announced a total size). The bytes go to a new file
// beside the target as they arrive, which replaces the target in one step when all of them arrived;
// then DownComplete is raised. A failed read raises DownError (LastFailure says why) and leaves the
// target as it was. When no read is pending any more, DownAllComplete
// lists the keys of the reads that failed (element 0 empty, then the failed keys in start order)
// and the control is ready for a new batch.
//
// The control lives in a hidden 32 x 32 child window of its host, which receives the layer's
// download notifications. The host may destroy the control from inside any of its events.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/event.h"
#include "platform/base/win_types.h"
#include "platform/net/async_download.h"

namespace updater {

// Why the last read failed: the layer's error number and the server's HTTP status (0 when none
// arrived).
struct DownloadFailure {
  win::DWORD error = 0;
  int http_status = 0;
};

class Downloader : public std::enable_shared_from_this<Downloader> {
 public:
  // Status kept for a read that has not completed yet.
  static constexpr win::DWORD kPending = 255;
  static constexpr int kSizePixels = 32;

  // Makes the control's window inside `host`.
  static std::shared_ptr<Downloader> Create(win::HWND host);
  ~Downloader();
  Downloader(const Downloader&) = delete;
  Downloader& operator=(const Downloader&) = delete;

  // CurBytes, MaxBytes, SaveFile.
  framework::Event<std::uint64_t, std::uint64_t, const std::u16string&> DownProgress;
  // SaveFile.
  framework::Event<const std::u16string&> DownError;
  // MaxBytes, SaveFile.
  framework::Event<std::uint64_t, const std::u16string&> DownComplete;
  // FileNotDown.
  framework::Event<const std::vector<std::u16string>&> DownAllComplete;

  // Starts reading `url` into `save_file`, at most `max_bytes` bytes: a larger file, or one
  // larger than the free space of its folder, fails as any failed read does. When the read
  // cannot start, shows a message box and leaves the lists as they were.
  void BeginDown(std::u16string_view url, std::u16string_view save_file, std::uint64_t max_bytes);
  // Cancels every listed read and empties the lists; always true.
  bool CancelAllDown();

  win::HWND hWnd() const { return window_; }
  // The started reads in start order: their keys and their statuses.
  struct Entry {
    std::u16string save_file;
    win::DWORD status = kPending;
  };
  const std::vector<Entry>& Entries() const { return entries_; }
  // Set before DownError is raised.
  const DownloadFailure& LastFailure() const { return last_failure_; }

 private:
  Downloader() = default;
  static win::LRESULT WindowProc(win::HWND hwnd, win::UINT msg, win::WPARAM wparam,
                                 win::LPARAM lparam);
  void OnDownloadEvent(const win::AsyncDownloadEvent& event);
  void OnProgress(const win::AsyncDownloadEvent& event);
  void OnComplete(const win::AsyncDownloadEvent& event);
  void StoreStatus(const std::u16string& key, win::DWORD status);
  void CheckAllDone();

  win::HWND window_ = nullptr;
  std::vector<Entry> entries_;
  DownloadFailure last_failure_;
};

}  // namespace updater
