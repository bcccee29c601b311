// The HTTP object, shaped like the system's XMLHTTP object: open, setRequestHeader, send, then
// status, statusText, getResponseHeader, responseText and responseBody. Synchronous only.
//
// Failures never throw: open and send return false, and lastError / lastErrorText tell what
// went wrong (Windows error numbers such as ERROR_INTERNET_TIMEOUT,
// ERROR_INTERNET_CANNOT_CONNECT, ERROR_INTERNET_UNRECOGNIZED_SCHEME, ERROR_FILE_TOO_LARGE for a
// reply over the size limit). After a failed send, status is 0 and the reply is empty.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/win_types.h"
#include "platform/net/http_settings.h"
#include "platform/net/http_transfer.h"

namespace win {

class XmlHttpRequest {
 public:
  // readyState values.
  static constexpr long kUninitialized = 0;
  static constexpr long kOpen = 1;
  static constexpr long kCompleted = 4;

  // Takes the process-wide HttpSettings as they are now.
  XmlHttpRequest();

  // Starts a new request: any method; http or https addresses only. async must be false.
  bool open(std::u16string_view method, std::u16string_view url, bool async = false);
  // Adds a request header (after open).
  bool setRequestHeader(std::u16string_view header, std::u16string_view value);
  // Sends the request, with no body, a text sent as UTF-8 bytes, or bytes as they are, and
  // waits for the whole reply. On the thread whose message loop takes the termination signals
  // (termination_signals.h), a signal waiting to be taken ends the wait at once with
  // ERROR_INTERNET_OPERATION_CANCELLED.
  bool send();
  bool send(std::u16string_view body);
  bool send(std::span<const BYTE> body);
  // Forgets the request and its reply.
  void abort();

  long readyState() const { return ready_state_; }
  long status() const { return reply_.status; }
  std::u16string statusText() const;
  // Empty when there is no such header.
  std::u16string getResponseHeader(std::u16string_view header) const;
  // "Name: value\r\n" for every header of the reply.
  std::u16string getAllResponseHeaders() const;
  // The body decoded by the charset the reply declares (UTF-8 when it declares none).
  std::u16string responseText() const;
  std::span<const BYTE> responseBody() const;

  DWORD lastError() const { return error_; }
  const std::u16string& lastErrorText() const { return error_text_; }

  // Limits of this object (time-outs, redirects, reply size).
  const HttpSettings& settings() const { return request_.settings; }
  void setSettings(const HttpSettings& settings) { request_.settings = settings; }

 private:
  bool Fail(DWORD error, std::u16string text);
  bool Send(std::optional<std::string> body);

  long ready_state_ = kUninitialized;
  detail::HttpTransferRequest request_;
  detail::HttpTransferResult reply_;
  DWORD error_ = 0;
  std::u16string error_text_;
};

}  // namespace win
