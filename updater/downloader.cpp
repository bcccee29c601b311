/*
 * Runs a batch of background downloads and turns their notifications into events for the host.
 * BeginDown starts a read and lists it; the layer's messages reach the hidden window, whose
 * WindowProc passes them on to OnProgress or OnComplete. Completion raises the file's own event
 * first, then records its status, and CheckAllDone ends the batch once no entry is pending. The
 * window's user data points at the object without owning it, so the link is cleared when either
 * side goes.
 */
#include "updater/downloader.h"

#include <string>

#include "framework/msgbox.h"
#include "framework/utf8.h"
#include "platform/system/last_error.h"
#include "platform/window/register_class.h"
#include "platform/window/window.h"

namespace updater {

namespace {

constexpr const char16_t* kWindowClass = u"RenovixDownloader";
constexpr win::UINT kDownloadMessage = win::WM_APP + 0x100;

std::u16string StartFailureDescription(win::DWORD error) {
  switch (error) {
    case win::ERROR_INTERNET_UNRECOGNIZED_SCHEME:
      return u"The address is not an http or https address.";
    case win::ERROR_ALREADY_EXISTS:
      return u"A read into this file is already running.";
    case win::ERROR_INVALID_WINDOW_HANDLE:
      return u"The download control has no window.";
    default:
      return u"The read could not be started.";
  }
}

}  // namespace

std::shared_ptr<Downloader> Downloader::Create(win::HWND host) {
  std::shared_ptr<Downloader> downloader(new Downloader());
  win::RegisterClassOnce(kWindowClass, &Downloader::WindowProc, 0, 0);
  // If the window cannot be made, the object is returned all the same with a null handle, and
  // BeginDown then reports the failure.
  downloader->window_ = win::CreateWindowExW(0, kWindowClass, u"", win::WS_CHILD, 0, 0, kSizePixels,
                                             kSizePixels, host, nullptr, nullptr, nullptr);
  if (downloader->window_) {
    win::SetWindowLongPtrW(downloader->window_, win::GWLP_USERDATA,
                           reinterpret_cast<win::LONG_PTR>(downloader.get()));
  }
  return downloader;
}

Downloader::~Downloader() {
  if (!entries_.empty())
    CancelAllDown();
  if (window_) {
    // Unlinked before the window is destroyed, so that WindowProc does not reach an object being
    // torn down, for which shared_from_this would fail.
    win::SetWindowLongPtrW(window_, win::GWLP_USERDATA, 0);
    win::DestroyWindow(window_);
  }
}

win::LRESULT Downloader::WindowProc(win::HWND hwnd, win::UINT msg, win::WPARAM wparam,
                                    win::LPARAM lparam) {
  auto* self = reinterpret_cast<Downloader*>(win::GetWindowLongPtrW(hwnd, win::GWLP_USERDATA));
  if (self && msg == win::WM_DESTROY) {
    // When the window goes first, as with its host, clearing the handle keeps the destructor from
    // destroying it again and tells OnComplete to stop.
    self->window_ = nullptr;
  } else if (self && msg == kDownloadMessage) {
    if (std::optional<win::AsyncDownloadEvent> event = win::TakeAsyncDownloadEvent(lparam)) {
      // The host may drop the control from inside an event; it lives until this returns.
      const std::shared_ptr<Downloader> alive = self->shared_from_this();
      alive->OnDownloadEvent(*event);
    }
    return 0;
  }
  return win::DefWindowProcW(hwnd, msg, wparam, lparam);
}

void Downloader::BeginDown(std::u16string_view url, std::u16string_view save_file,
                           std::uint64_t max_bytes) {
  // Stays as the reason when there is no window, since the start call is then skipped.
  win::DWORD error = win::ERROR_INVALID_WINDOW_HANDLE;
  if (!window_ || !win::BeginAsyncDownloadToFile(window_, kDownloadMessage, url, save_file,
                                                 max_bytes, &error)) {
    const std::u16string number = framework::FromUtf8(std::to_string(error));
    framework::MsgBox(number + u":error: BeginDown().\r\n\r\n" + StartFailureDescription(error),
                      win::MB_OK | win::MB_ICONERROR, u"Error");
    return;
  }
  entries_.push_back({std::u16string(save_file), kPending});
}

bool Downloader::CancelAllDown() {
  for (const Entry& entry : entries_)
    win::CancelAsyncDownload(entry.save_file);
  entries_.clear();
  return true;
}

void Downloader::OnDownloadEvent(const win::AsyncDownloadEvent& event) {
  if (event.kind == win::AsyncDownloadEvent::Kind::kProgress)
    OnProgress(event);
  else
    OnComplete(event);
}

void Downloader::OnProgress(const win::AsyncDownloadEvent& event) {
  if (event.total != 0)
    DownProgress.Raise(event.bytes_read, event.total, event.key);
  // Status 0 stands for failure throughout this class, so such a read is stopped.
  if (event.status_code == 0)
    win::CancelAsyncDownload(event.key);
}

void Downloader::OnComplete(const win::AsyncDownloadEvent& event) {
  const win::DWORD status = event.status_code;
  if (status == 0) {
    win::CancelAsyncDownload(event.key);
    last_failure_ = {event.error, event.http_status};
    DownError.Raise(event.key);
  } else if (status == win::BINDSTATUS_ENDDOWNLOADDATA) {
    DownComplete.Raise(event.total, event.key);
  }
  // The host may have closed itself (and its window, this control's parent) inside its handler.
  if (!window_)
    return;
  StoreStatus(event.key, status);
  CheckAllDone();
}

// A key that is not listed changes nothing, as when a handler has just cancelled the batch.
void Downloader::StoreStatus(const std::u16string& key, win::DWORD status) {
  for (Entry& entry : entries_) {
    if (entry.save_file == key) {
      entry.status = status;
      return;
    }
  }
}

// With one read failed and one finished, the list becomes an empty string and the failed key. A
// single entry still at kPending (255) returns early and the batch goes on.
void Downloader::CheckAllDone() {
  std::vector<std::u16string> failed{u""};
  for (const Entry& entry : entries_) {
    if (entry.status == 0)
      failed.push_back(entry.save_file);
    else if (entry.status != win::BINDSTATUS_ENDDOWNLOADDATA)
      return;
  }
  // The entries are cleared before the event, so a handler can start a new batch with BeginDown
  // without its entries being wiped afterwards.
  CancelAllDown();
  DownAllComplete.Raise(failed);
}

}  // namespace updater
