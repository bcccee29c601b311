// Asynchronous downloads of an address into memory or into a file. A worker thread performs each
// transfer and every notification is posted to a window of the UI thread as a message; the
// window's procedure takes the notification with TakeAsyncDownloadEvent. Notifications of one
// download arrive in order: progress (status BINDSTATUS_BEGINDOWNLOADDATA, then
// BINDSTATUS_DOWNLOADINGDATA as bytes arrive, then BINDSTATUS_ENDDOWNLOADDATA), then one
// completion with status BINDSTATUS_ENDDOWNLOADDATA (all bytes) or 0 (an error: no connection,
// a time-out, a reply that is not 2xx, fewer or more bytes than the reply announced, a reply over
// its size limit, a file that cannot be written). Progress counts only the body of a successful
// reply: a download answered with an error page reports none. A cancelled download notifies
// nothing more.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/win_types.h"
#include "platform/net/reply_body.h"

namespace win {

inline constexpr DWORD BINDSTATUS_FINDINGRESOURCE = 1;
inline constexpr DWORD BINDSTATUS_CONNECTING = 2;
inline constexpr DWORD BINDSTATUS_REDIRECTING = 3;
inline constexpr DWORD BINDSTATUS_BEGINDOWNLOADDATA = 4;
inline constexpr DWORD BINDSTATUS_DOWNLOADINGDATA = 5;
inline constexpr DWORD BINDSTATUS_ENDDOWNLOADDATA = 6;
inline constexpr DWORD BINDSTATUS_SENDINGREQUEST = 11;

struct AsyncDownloadEvent {
  enum class Kind { kProgress, kComplete };
  Kind kind = Kind::kProgress;
  std::u16string key;
  std::uint64_t bytes_read = 0;
  std::uint64_t total = 0;  // as the reply announced it; 0 when it did not
  DWORD status_code = 0;    // a BINDSTATUS value, or 0 for an error
  ReplyBody data;           // completion with BINDSTATUS_ENDDOWNLOADDATA into memory: the bytes
  DWORD error = 0;          // completion with 0: a Windows error number and its text
  std::u16string error_text;
  int http_status = 0;
};

// What a download into memory may take, held to on its own thread as the bytes arrive.
struct AsyncDownloadLimits {
  // The most bytes the reply may have: one that announces more fails before any of it is taken,
  // one that runs past it is stopped there (ERROR_FILE_TOO_LARGE). Unset: the size limit of
  // HttpSettings.
  std::optional<std::uint64_t> max_bytes;
  // Called on the download's thread each time more of the reply arrived, with the bytes so far;
  // false stops the download there (ERROR_INVALID_DATA). It may outlive the caller's objects
  // that started the download by the time a cancelled download takes to notice.
  std::function<bool(std::string_view bytes)> check;
};

// Starts reading an http or https address into memory, held to `limits`. Each notification is
// posted to `window` as `message` with wParam 0 and an event number in lParam; the completion
// hands over the bytes the transfer took, without a copy. Fails (FALSE, with *error set) for an
// address that is not http or https, or a key of a download still running.
BOOL BeginAsyncDownload(HWND window, UINT message, std::u16string_view url, std::u16string_view key,
                        DWORD* error = nullptr, const AsyncDownloadLimits& limits = {});

// Starts reading an address into the file `file`, whose path is also the download's key, taking
// at most `max_bytes` bytes: a reply that announces more, or more than the free space of the
// file's folder, fails before a byte is written (ERROR_FILE_TOO_LARGE, ERROR_DISK_FULL), and one
// that announces no size fails when it runs past the limit. The bytes go to a new file beside
// `file` as they arrive, under the low-speed limit of HttpSettings instead of its total time
// limit; once all of them arrived, the new file is flushed to disk and renamed over `file` in one
// step, and the completion (without data) follows. A failed or cancelled download removes its new
// file and leaves `file` as it was.
BOOL BeginAsyncDownloadToFile(HWND window, UINT message, std::u16string_view url,
                              std::u16string_view file, std::uint64_t max_bytes,
                              DWORD* error = nullptr);

// The notification behind a message's lParam; nullopt when it was taken already, or its
// download was cancelled after it was posted.
std::optional<AsyncDownloadEvent> TakeAsyncDownloadEvent(LPARAM event_number);

// Cancels the running download of that key; FALSE when there is none. The notifications of that
// key not yet taken are dropped at once, with the bytes they hold, also when the download has
// completed; the bytes of a running transfer go when its worker notices.
BOOL CancelAsyncDownload(std::u16string_view key);

// Number of downloads running now.
std::size_t RunningAsyncDownloads();

// Cancels every download and waits until each worker has ended (a worker notices within about a
// second, the time libcurl takes at most to call back while a transfer waits). The program calls
// it before it returns from main: a worker still inside libcurl or its TLS library while the
// process runs its exit handlers meets their global state taken down.
void EndAsyncDownloads();

namespace detail {
// How notifications reach the UI thread: PostMessageW, or another function (null restores
// PostMessageW).
using PostFunction = BOOL (*)(HWND, UINT, WPARAM, LPARAM);
void SetAsyncDownloadPoster(PostFunction post);
}  // namespace detail

}  // namespace win
