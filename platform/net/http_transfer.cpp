#include "platform/net/http_transfer.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <mutex>

#include "platform/net/curl_library.h"
#include "platform/system/code_pages.h"
#include "platform/system/last_error.h"
#include "platform/window/termination_signals.h"

namespace win::detail {

namespace {

constexpr char kUserAgent[] = "Mozilla/4.0 (compatible; Lingvaro)";

bool EqualsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
    s.remove_prefix(1);
  while (!s.empty() &&
         (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) {
    s.remove_suffix(1);
  }
  return s;
}

struct TransferState {
  const HttpTransferRequest* request;
  HttpTransferResult* result;
  long reply_status = 0;       // of the reply whose headers or body arrive now
  bool body_accepted = false;  // that reply is a success and its announced size passed
  bool too_large = false;
  bool cancelled = false;
  bool out_of_memory = false;
  bool not_stored = false;
  bool body_refused = false;      // check_body refused the body so far
  bool left_unread = false;       // on_body: a reply that is not a success, its body not read
  DWORD refused = ERROR_SUCCESS;  // on_announced_size's answer when it refused the body
};

bool IsSuccess(long status) {
  return status >= 200 && status <= 299;
}

// The code of a status line ("HTTP/1.1 404 Not Found", "HTTP/2 200"); 0 when it has none.
long StatusCode(std::string_view line) {
  const std::size_t space = line.find(' ');
  if (space == std::string_view::npos)
    return 0;
  long code = 0;
  for (char c : line.substr(space + 1, 3)) {
    if (c < '0' || c > '9')
      return 0;
    code = code * 10 + (c - '0');
  }
  return code;
}

// Makes room for `more` bytes of a body kept in memory, in steps that double but never go past
// the size limit: the body never holds more memory than the limit allows. False when there is no
// memory for them.
bool MakeRoom(ReplyBody& body, std::size_t more, std::uint64_t limit) {
  const std::size_t needed = body.size() + more;
  if (needed <= body.capacity())
    return true;
  const std::uint64_t doubled = std::min<std::uint64_t>(limit, 2 * std::uint64_t{body.capacity()});
  return body.Reserve(static_cast<std::size_t>(std::max<std::uint64_t>(needed, doubled)));
}

size_t TakeBody(char* data, size_t size, size_t count, void* user) {
  auto* state = static_cast<TransferState*>(user);
  const size_t bytes = size * count;
  HttpTransferResult& result = *state->result;
  const HttpTransferRequest& request = *state->request;
  if (request.on_body && !IsSuccess(state->reply_status)) {
    state->left_unread = true;
    return 0;
  }
  if (result.body_bytes + bytes > request.settings.max_reply_bytes) {
    state->too_large = true;
    return 0;
  }
  if (request.on_body) {
    if (!request.on_body(std::string_view(data, bytes))) {
      state->not_stored = true;
      return 0;
    }
  } else {
    if (!MakeRoom(result.body, bytes, request.settings.max_reply_bytes) ||
        !result.body.Append(std::string_view(data, bytes))) {
      state->out_of_memory = true;
      return 0;
    }
    if (request.check_body && !request.check_body(result.body.View())) {
      state->body_refused = true;
      return 0;
    }
  }
  result.body_bytes += bytes;
  return bytes;
}

// At the end of a successful reply's headers its announced size is weighed before any of its
// body is taken: against the size limit, then by the caller (the room for a file). Once it
// passes, the reply's body counts as progress. False ends the exchange.
bool TakeEndOfHeaders(TransferState& state) {
  const HttpTransferRequest& request = *state.request;
  if (!IsSuccess(state.reply_status) || state.body_accepted)
    return true;
  const std::optional<std::uint64_t>& announced = state.result->content_length;
  if (announced && request.method != "HEAD") {
    if (*announced > request.settings.max_reply_bytes) {
      state.too_large = true;
      return false;
    }
    if (request.on_body && request.on_announced_size)
      state.refused = request.on_announced_size(*announced);
    if (state.refused != ERROR_SUCCESS)
      return false;
    if (!request.on_body && !state.result->body.Reserve(static_cast<std::size_t>(*announced))) {
      state.out_of_memory = true;
      return false;
    }
  }
  state.body_accepted = true;
  return true;
}

// Each reply (a redirect, a 100 Continue, the final one) starts with its status line; only the
// last reply's headers are kept.
size_t TakeHeader(char* data, size_t size, size_t count, void* user) {
  auto* state = static_cast<TransferState*>(user);
  const size_t bytes = size * count;
  std::string_view line = Trim(std::string_view(data, bytes));
  HttpTransferResult& result = *state->result;
  if (line.empty())
    return TakeEndOfHeaders(*state) ? bytes : 0;
  if (line.starts_with("HTTP/")) {
    result.headers.clear();
    result.content_length.reset();
    state->reply_status = StatusCode(line);
    state->body_accepted = false;
    const std::size_t first = line.find(' ');
    const std::size_t second = first == std::string_view::npos ? first : line.find(' ', first + 1);
    result.status_text =
        second == std::string_view::npos ? std::string() : std::string(line.substr(second + 1));
    return bytes;
  }
  const std::size_t colon = line.find(':');
  if (colon != std::string_view::npos) {
    std::string name(Trim(line.substr(0, colon)));
    std::string value(Trim(line.substr(colon + 1)));
    if (EqualsNoCase(name, "Content-Length")) {
      char* end = nullptr;
      const unsigned long long length = std::strtoull(value.c_str(), &end, 10);
      if (end && *end == '\0' && !value.empty())
        result.content_length = length;
    }
    result.headers.emplace_back(std::move(name), std::move(value));
  }
  return bytes;
}

int TakeProgress(void* user, curl_off_t total, curl_off_t received) {
  auto* state = static_cast<TransferState*>(user);
  // A synchronous exchange gives way to a termination signal: the program is to end at once.
  if (TerminationSignalWaits()) {
    state->cancelled = true;
    return 1;
  }
  if (!state->request->on_progress)
    return 0;
  const bool counted = state->body_accepted;
  if (!state->request->on_progress(counted ? static_cast<std::uint64_t>(received) : 0,
                                   counted ? static_cast<std::uint64_t>(total) : 0)) {
    state->cancelled = true;
    return 1;
  }
  return 0;
}

// The callbacks libcurl calls: nothing may be thrown through its C frames, so a failure inside
// (no memory for the reply) ends the transfer and is reported as its error.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
  try {
    return TakeBody(data, size, count, user);
  } catch (...) {
    static_cast<TransferState*>(user)->out_of_memory = true;
    return 0;
  }
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  try {
    return TakeHeader(data, size, count, user);
  } catch (...) {
    static_cast<TransferState*>(user)->out_of_memory = true;
    return 0;
  }
}

int OnProgress(void* user, curl_off_t total, curl_off_t received, curl_off_t, curl_off_t) {
  try {
    return TakeProgress(user, total, received);
  } catch (...) {
    static_cast<TransferState*>(user)->out_of_memory = true;
    return 1;
  }
}

bool IsHttpsUrl(std::string_view url) {
  return url.size() > 8 && EqualsNoCase(url.substr(0, 8), "https://");
}

bool IsPlainHttpUrl(std::string_view url) {
  return url.size() > 7 && EqualsNoCase(url.substr(0, 7), "http://");
}

// An exchange that started on https and was sent on to a plain http address.
bool RefusedDowngrade(CURLcode code, const TransferState& state) {
  if (code != CURLE_UNSUPPORTED_PROTOCOL || !IsHttpsUrl(state.request->url))
    return false;
  const auto location = FindHeader(state.result->headers, "Location");
  return location && IsPlainHttpUrl(Trim(*location));
}

DWORD ErrorOf(CURLcode code, const TransferState& state) {
  if (state.not_stored)
    return ERROR_WRITE_FAULT;
  if (state.refused != ERROR_SUCCESS)
    return state.refused;
  if (state.body_refused)
    return ERROR_INVALID_DATA;
  if (RefusedDowngrade(code, state))
    return ERROR_INTERNET_HTTPS_TO_HTTP_ON_REDIR;
  if (state.too_large)
    return ERROR_FILE_TOO_LARGE;
  if (state.out_of_memory)
    return ERROR_NOT_ENOUGH_MEMORY;
  if (state.cancelled)
    return ERROR_INTERNET_OPERATION_CANCELLED;
  switch (code) {
    case CURLE_OPERATION_TIMEDOUT:
      return ERROR_INTERNET_TIMEOUT;
    case CURLE_COULDNT_CONNECT:
      return ERROR_INTERNET_CANNOT_CONNECT;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      return ERROR_INTERNET_NAME_NOT_RESOLVED;
    case CURLE_UNSUPPORTED_PROTOCOL:
      return ERROR_INTERNET_UNRECOGNIZED_SCHEME;
    case CURLE_URL_MALFORMAT:
      return ERROR_INTERNET_INVALID_URL;
    case CURLE_TOO_MANY_REDIRECTS:
      return ERROR_HTTP_REDIRECT_FAILED;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CACERT_BADFILE:
      return ERROR_INTERNET_SEC_CERT_ERRORS;
    case CURLE_PARTIAL_FILE:
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
      return ERROR_INTERNET_CONNECTION_ABORTED;
    case CURLE_SEND_ERROR:
      return ERROR_INTERNET_CONNECTION_RESET;
    case CURLE_WEIRD_SERVER_REPLY:
      return ERROR_HTTP_INVALID_SERVER_RESPONSE;
    case CURLE_ABORTED_BY_CALLBACK:
      return ERROR_INTERNET_OPERATION_CANCELLED;
    default:
      return ERROR_INTERNET_INTERNAL_ERROR;
  }
}

std::u16string ErrorText(const CurlLibrary& library, CURLcode code, const TransferState& state,
                         const char* detail, std::uint64_t limit) {
  if (state.out_of_memory)
    return u"Not enough memory for the reply.";
  if (state.not_stored)
    return u"The reply could not be stored.";
  if (state.refused == ERROR_DISK_FULL)
    return u"The reply is larger than the free space for it.";
  if (state.refused != ERROR_SUCCESS)
    return u"The reply was refused before its body.";
  if (state.body_refused)
    return u"The reply was refused as its body arrived.";
  if (RefusedDowngrade(code, state))
    return u"A secure address was redirected to an address that is not secure.";
  if (state.too_large) {
    return u"The reply is larger than the limit of " + MultiByteToWide(std::to_string(limit)) +
           u" bytes.";
  }
  std::string text = library.easy_strerror(code);
  if (detail && *detail)
    text += std::string(": ") + detail;
  return MultiByteToWide(text, CP_UTF8);
}

struct CurlDeleter {
  const CurlLibrary* library;
  void operator()(CURL* curl) const { library->easy_cleanup(curl); }
};
struct SlistDeleter {
  const CurlLibrary* library;
  void operator()(curl_slist* list) const { library->slist_free_all(list); }
};

// Sets a protocol limit by its names (libcurl 7.85 on) or else by its older bit mask; false when
// this libcurl takes neither.
bool SetProtocolLimit(const CurlLibrary& library, CURL* curl, CURLoption by_names,
                      const char* names, CURLoption by_mask, long mask) {
  return library.easy_setopt(curl, by_names, names) == CURLE_OK ||
         library.easy_setopt(curl, by_mask, mask) == CURLE_OK;
}

// Limits the exchange to http and https, and its redirects to https when it starts on https.
// Returns whether redirects may be followed: only when both limits took, since a libcurl that
// cannot limit them would follow an https exchange on to plain http.
bool LimitProtocols(const CurlLibrary& library, CURL* curl, bool secure) {
  // The bit-mask options are deprecated from 7.85 on, and still needed before it.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  constexpr long kWeb = CURLPROTO_HTTP | CURLPROTO_HTTPS;
  const bool exchange =
      SetProtocolLimit(library, curl, CURLOPT_PROTOCOLS_STR, "http,https", CURLOPT_PROTOCOLS, kWeb);
  const bool redirects =
      SetProtocolLimit(library, curl, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https",
                       CURLOPT_REDIR_PROTOCOLS, secure ? CURLPROTO_HTTPS : kWeb);
#pragma GCC diagnostic pop
  return exchange && redirects;
}

}  // namespace

std::optional<std::string> FindHeader(const HttpHeaders& headers, std::string_view name) {
  for (const auto& [key, value] : headers) {
    if (EqualsNoCase(key, name))
      return value;
  }
  return std::nullopt;
}

bool IsHttpUrl(std::string_view url) {
  auto starts = [&](std::string_view prefix) {
    return url.size() > prefix.size() && EqualsNoCase(url.substr(0, prefix.size()), prefix);
  };
  return starts("http://") || starts("https://");
}

HttpTransferResult PerformHttpTransfer(const HttpTransferRequest& request) {
  HttpTransferResult result;
  const CurlLibrary* library = Curl();
  if (!library) {
    result.error = ERROR_INTERNET_INTERNAL_ERROR;
    result.error_text = u"The HTTP client library (libcurl) could not be loaded.";
    return result;
  }
  std::unique_ptr<CURL, CurlDeleter> curl(library->easy_init(), CurlDeleter{library});
  if (!curl) {
    result.error = ERROR_NOT_ENOUGH_MEMORY;
    result.error_text = u"The HTTP client could not be started.";
    return result;
  }
  if (!IsHttpUrl(request.url)) {
    result.error = ERROR_INTERNET_UNRECOGNIZED_SCHEME;
    result.error_text = u"Only http and https addresses are supported.";
    return result;
  }
  TransferState state{&request, &result};
  char error_buffer[CURL_ERROR_SIZE] = {};
  CURL* c = curl.get();
  library->easy_setopt(c, CURLOPT_URL, request.url.c_str());
  const bool follow_redirects = LimitProtocols(*library, c, IsHttpsUrl(request.url));
  library->easy_setopt(c, CURLOPT_FOLLOWLOCATION, follow_redirects ? 1L : 0L);
  library->easy_setopt(c, CURLOPT_MAXREDIRS, static_cast<long>(request.settings.max_redirects));
  library->easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  library->easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  library->easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  library->easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS,
                       static_cast<long>(request.settings.connect_timeout.count()));
  if (request.on_body) {
    library->easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, request.settings.low_speed_bytes_per_second);
    library->easy_setopt(c, CURLOPT_LOW_SPEED_TIME,
                         static_cast<long>(std::max<std::int64_t>(
                             1, request.settings.low_speed_time.count() / 1000)));
  } else {
    library->easy_setopt(c, CURLOPT_TIMEOUT_MS,
                         static_cast<long>(request.settings.total_timeout.count()));
  }
  if (!request.settings.certificate_authorities.empty())
    library->easy_setopt(c, CURLOPT_CAINFO, request.settings.certificate_authorities.c_str());
  library->easy_setopt(c, CURLOPT_USERAGENT, kUserAgent);
  library->easy_setopt(c, CURLOPT_ERRORBUFFER, error_buffer);
  library->easy_setopt(c, CURLOPT_WRITEFUNCTION, OnBody);
  library->easy_setopt(c, CURLOPT_WRITEDATA, &state);
  library->easy_setopt(c, CURLOPT_HEADERFUNCTION, OnHeader);
  library->easy_setopt(c, CURLOPT_HEADERDATA, &state);
  library->easy_setopt(c, CURLOPT_XFERINFOFUNCTION, OnProgress);
  library->easy_setopt(c, CURLOPT_XFERINFODATA, &state);
  library->easy_setopt(c, CURLOPT_NOPROGRESS, 0L);

  std::unique_ptr<curl_slist, SlistDeleter> headers(nullptr, SlistDeleter{library});
  auto add_header = [&](const std::string& line) {
    curl_slist* list = library->slist_append(headers.get(), line.c_str());
    if (list) {
      headers.release();
      headers.reset(list);
    }
  };
  for (const auto& [name, value] : request.headers) {
    // A header without a value would make libcurl drop it; send it empty as given.
    add_header(value.empty() ? name + ";" : name + ": " + value);
  }
  add_header("Expect:");  // no 100-continue round trip before a body

  const std::string& method = request.method;
  if (method == "GET" && !request.body) {
    library->easy_setopt(c, CURLOPT_HTTPGET, 1L);
  } else if (method == "HEAD") {
    library->easy_setopt(c, CURLOPT_NOBODY, 1L);
  } else {
    if (method != "POST")
      library->easy_setopt(c, CURLOPT_CUSTOMREQUEST, method.c_str());
    // The body stays in the request, which outlives the transfer.
    const std::size_t size = request.body ? request.body->size() : 0;
    library->easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(size));
    library->easy_setopt(c, CURLOPT_POSTFIELDS, request.body ? request.body->data() : "");
    if (!request.body || !FindHeader(request.headers, "Content-Type")) {
      add_header("Content-Type:");  // no made-up form type for a body the caller did not type
    }
  }
  library->easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());

  const CURLcode code = library->easy_perform(c);
  if (code == CURLE_OK || state.left_unread) {
    result.completed = true;
    library->easy_getinfo(c, CURLINFO_RESPONSE_CODE, &result.status);
    return result;
  }
  result.error = ErrorOf(code, state);
  result.error_text =
      ErrorText(*library, code, state, error_buffer, request.settings.max_reply_bytes);
  result.status = 0;
  return result;
}

}  // namespace win::detail
