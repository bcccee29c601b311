// One HTTP exchange over libcurl, shared by the HTTP object and the asynchronous downloads:
// http and https only (redirects too; an exchange that starts on https is never redirected to
// http), certificate checks on, proxies from the environment (http_proxy, https_proxy, no_proxy),
// the limits of HttpSettings, the size limit counting the body of every reply, in memory or not.
// With a libcurl that cannot limit the protocols of redirects (older than 7.19.4, or one that
// refuses the limits) no redirect is followed: the caller gets the redirect reply itself.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/win_types.h"
#include "platform/net/http_settings.h"
#include "platform/net/reply_body.h"

namespace win::detail {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpTransferRequest {
  std::string method = "GET";
  std::string url;
  HttpHeaders headers;
  std::optional<std::string> body;
  HttpSettings settings;
  // Called as data arrives with the bytes of a successful (2xx) reply's body so far and the size
  // it announced (0 when it announced none); both are 0 until such a reply's headers arrived and
  // its size passed the limits, so the bytes of a redirect, of an error page or of a refused
  // reply never count. Returning false cancels.
  std::function<bool(std::uint64_t received, std::uint64_t total)> on_progress;
  // When set, the body of a successful reply goes here piece by piece instead of into the
  // result, under the low-speed limit instead of the total time limit; returning false ends the
  // exchange with ERROR_WRITE_FAULT. The body of any other reply is not read: the exchange ends
  // after its headers, completed with its status.
  std::function<bool(std::string_view piece)> on_body;
  // With on_body: called when a successful reply announces the size of its body (within
  // settings.max_reply_bytes), before any of it goes to on_body. An error number other than
  // ERROR_SUCCESS (ERROR_DISK_FULL: no room for it) ends the exchange with that error.
  std::function<DWORD(std::uint64_t announced)> on_announced_size;
  // Without on_body: called on the transfer's thread each time more of a successful reply's body
  // arrived, with the body so far; returning false ends the exchange with ERROR_INVALID_DATA
  // before the rest of it is received.
  std::function<bool(std::string_view body)> check_body;
};

struct HttpTransferResult {
  bool completed = false;  // a reply arrived (any status), whole unless on_body left it unread
  DWORD error = 0;         // a Windows error number when not completed
  std::u16string error_text;
  long status = 0;
  std::string status_text;
  HttpHeaders headers;  // of the last reply (after redirects)
  ReplyBody body;       // empty when the request had on_body; never holds more than the size limit
  std::uint64_t body_bytes = 0;                 // bytes of the body received
  std::optional<std::uint64_t> content_length;  // as the last reply declared it
};

HttpTransferResult PerformHttpTransfer(const HttpTransferRequest& request);

// The first header of that name, compared without letter case.
std::optional<std::string> FindHeader(const HttpHeaders& headers, std::string_view name);

// True for an absolute http:// or https:// address.
bool IsHttpUrl(std::string_view url);

}  // namespace win::detail
