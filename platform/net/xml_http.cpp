/*
 * Carries one HTTP exchange at a time through a small state machine. open checks and stores the
 * method and address, setRequestHeader adds to that same request, and Send passes it to
 * PerformHttpTransfer, whose result the reply getters then read and convert to UTF-16. Headers and
 * sends are accepted only in state kOpen, and a finished transfer leaves that state, so each
 * further exchange needs a new open. Refusals go through Fail, which records the error both in the
 * object and with SetLastError.
 */
#include "platform/net/xml_http.h"

#include <algorithm>
#include <cctype>
#include <new>

#include "platform/net/response_text.h"
#include "platform/system/code_pages.h"
#include "platform/system/last_error.h"

namespace win {

namespace {

std::string Utf8(std::u16string_view text) {
  return WideToMultiByte(text, CP_UTF8);
}
std::u16string Wide(std::string_view bytes) {
  return MultiByteToWide(bytes, CP_UTF8);
}

// A header name is a token; a value holds no line break (no header can be smuggled in).
bool IsValidHeader(std::string_view name, std::string_view value) {
  if (name.empty())
    return false;
  // The test sees UTF-8 bytes, so a non-ASCII letter in a name is refused: its bytes are all 0x80
  // or above. In a value such bytes pass.
  for (unsigned char c : name) {
    if (c <= 0x20 || c >= 0x7F || c == ':')
      return false;
  }
  // NUL needs its own search, because a plain string literal given as the set of characters ends
  // at its first NUL.
  return value.find_first_of("\r\n") == std::string_view::npos &&
         value.find('\0') == std::string_view::npos;
}

bool IsValidMethod(std::string_view method) {
  // all_of is true for an empty range, hence the separate empty test. The unsigned char parameter
  // keeps isalnum within its defined range for bytes above 0x7F.
  return !method.empty() && std::all_of(method.begin(), method.end(), [](unsigned char c) {
    return std::isalnum(c) || c == '-' || c == '_';
  });
}

}  // namespace

XmlHttpRequest::XmlHttpRequest() {
  request_.settings = GetHttpSettings();
}

// Returns false in every case, so that callers can write "return Fail(...)". It leaves
// ready_state_ and reply_ alone; a caller that must drop a reply does so first.
bool XmlHttpRequest::Fail(DWORD error, std::u16string text) {
  error_ = error;
  error_text_ = std::move(text);
  SetLastError(error);
  return false;
}

bool XmlHttpRequest::open(std::u16string_view method, std::u16string_view url, bool async) {
  // Runs before any check, so even a refused open discards the previous request and reply and
  // leaves the object uninitialized.
  abort();
  if (async)
    return Fail(ERROR_NOT_SUPPORTED, u"Only synchronous requests are supported.");
  std::string method_bytes = Utf8(method);
  std::transform(method_bytes.begin(), method_bytes.end(), method_bytes.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  if (!IsValidMethod(method_bytes))
    return Fail(ERROR_INVALID_PARAMETER, u"Invalid method.");
  std::string url_bytes = Utf8(url);
  if (!detail::IsHttpUrl(url_bytes)) {
    return Fail(ERROR_INTERNET_UNRECOGNIZED_SCHEME,
                u"Only http and https addresses are supported.");
  }
  request_.method = std::move(method_bytes);
  request_.url = std::move(url_bytes);
  ready_state_ = kOpen;
  return true;
}

bool XmlHttpRequest::setRequestHeader(std::u16string_view header, std::u16string_view value) {
  if (ready_state_ != kOpen)
    return Fail(ERROR_INVALID_FUNCTION, u"The request is not open.");
  std::string name = Utf8(header), text = Utf8(value);
  if (!IsValidHeader(name, text))
    return Fail(ERROR_INVALID_PARAMETER, u"Invalid header.");
  request_.headers.emplace_back(std::move(name), std::move(text));
  return true;
}

bool XmlHttpRequest::send() {
  return Send(std::nullopt);
}

bool XmlHttpRequest::send(std::u16string_view body) {
  return Send(Utf8(body));
}

bool XmlHttpRequest::send(std::span<const BYTE> body) {
  // The explicit length keeps zero bytes inside the body. An empty span still gives a present,
  // empty body, unlike send() without arguments, which passes nullopt.
  return Send(std::string(reinterpret_cast<const char*>(body.data()), body.size()));
}

bool XmlHttpRequest::Send(std::optional<std::string> body) {
  if (ready_state_ != kOpen)
    return Fail(ERROR_INVALID_FUNCTION, u"The request is not open.");
  try {
    request_.body = std::move(body);
    reply_ = detail::PerformHttpTransfer(request_);
  } catch (const std::bad_alloc&) {
    reply_ = {};
    return Fail(ERROR_NOT_ENOUGH_MEMORY, u"Not enough memory for the reply.");
  }
  // Set before the outcome is known: after a time-out readyState is 4 as well, with status 0, so
  // readyState alone does not show success.
  ready_state_ = kCompleted;
  if (!reply_.completed) {
    // The error and its text are taken out first, because clearing reply_ would wipe them.
    const DWORD error = reply_.error;
    std::u16string text = reply_.error_text;
    reply_ = {};
    return Fail(error, std::move(text));
  }
  error_ = ERROR_SUCCESS;
  error_text_.clear();
  return true;
}

void XmlHttpRequest::abort() {
  // The settings live inside request_, so they are set aside while the rest is reset; otherwise
  // each open would lose what setSettings stored.
  HttpSettings settings = request_.settings;
  request_ = {};
  request_.settings = settings;
  reply_ = {};
  ready_state_ = kUninitialized;
}

std::u16string XmlHttpRequest::statusText() const {
  return Wide(reply_.status_text);
}

std::u16string XmlHttpRequest::getResponseHeader(std::u16string_view header) const {
  // A header that is present but empty gives the same result as a missing one.
  return Wide(detail::FindHeader(reply_.headers, Utf8(header)).value_or(std::string()));
}

std::u16string XmlHttpRequest::getAllResponseHeaders() const {
  std::string all;
  for (const auto& [name, value] : reply_.headers)
    all += name + ": " + value + "\r\n";
  return Wide(all);
}

std::u16string XmlHttpRequest::responseText() const {
  return detail::DecodeResponseText(reply_.body.View(),
                                    detail::FindHeader(reply_.headers, "Content-Type"));
}

std::span<const BYTE> XmlHttpRequest::responseBody() const {
  // A view into reply_, not a copy: it must not be used after the next open, send or abort, or
  // after the object is gone.
  return {reinterpret_cast<const BYTE*>(reply_.body.data()), reply_.body.size()};
}

}  // namespace win
