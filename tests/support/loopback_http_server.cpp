/*
 * Answers HTTP/1.1 requests on a loopback port with replies the test has prepared, over plain TCP
 * or TLS. AcceptLoop runs on one thread and starts a thread per connection, where Serve loops
 * through ReadRequest, Record, ReplyFor and SendReply until one side wants to close. `mutex_`
 * guards the replies, the records and the connection lists, and `changed_` wakes both tests
 * waiting for requests and replies held in a stall. Stop ends the stalls, wakes the accept thread
 * and joins every thread before the listening descriptors are closed.
 */
#include "tests/support/loopback_http_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "tests/support/loopback_tls.h"

namespace test_support {

namespace {

// Checked before each further read, so the buffer can pass it by one read.
constexpr std::size_t kMaxHeaderBytes = 64 * 1024;
constexpr std::size_t kFillerChunk = 64 * 1024;

// The sizes are compared first, because std::equal takes no end for the second range. The casts
// are needed as tolower is undefined for negative values.
bool EqualsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// Drops a carriage return at the end only: " 12 \r" becomes "12".
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
    s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

const char* ReasonPhrase(int status) {
  switch (status) {
    case 100:
      return "Continue";
    case 200:
      return "OK";
    case 201:
      return "Created";
    case 204:
      return "No Content";
    case 206:
      return "Partial Content";
    case 301:
      return "Moved Permanently";
    case 302:
      return "Found";
    case 303:
      return "See Other";
    case 304:
      return "Not Modified";
    case 307:
      return "Temporary Redirect";
    case 308:
      return "Permanent Redirect";
    case 400:
      return "Bad Request";
    case 401:
      return "Unauthorized";
    case 403:
      return "Forbidden";
    case 404:
      return "Not Found";
    case 500:
      return "Internal Server Error";
    case 502:
      return "Bad Gateway";
    case 503:
      return "Service Unavailable";
    // Any other status still gets a phrase, so the status line keeps its three parts.
    default:
      return "Status";
  }
}

bool HasHeader(const HeaderList& headers, std::string_view name) {
  return std::any_of(headers.begin(), headers.end(),
                     [&](const auto& h) { return EqualsNoCase(h.first, name); });
}

}  // namespace

// The name is matched without regard to case, and the first of repeated headers wins.
std::optional<std::string> RecordedRequest::Header(std::string_view name) const {
  for (const auto& [key, value] : headers) {
    if (EqualsNoCase(key, name))
      return value;
  }
  return std::nullopt;
}

CannedReply CannedReply::Text(int status, std::string body, std::string content_type) {
  CannedReply reply;
  reply.status = status;
  reply.headers.emplace_back("Content-Type", std::move(content_type));
  reply.body = std::move(body);
  return reply;
}

CannedReply CannedReply::NotFound() {
  return Text(404, "not found");
}

CannedReply CannedReply::Redirect(int status, std::string location) {
  CannedReply reply;
  reply.status = status;
  reply.headers.emplace_back("Location", std::move(location));
  return reply;
}

// Shared by the list in the server and the thread that serves it. `mutex` guards `fd` against Stop
// shutting it down while the serving thread closes it. `done` tells AcceptLoop that the thread can
// be joined.
struct LoopbackHttpServer::Connection {
  std::mutex mutex;
  int fd = -1;
  std::unique_ptr<TlsStream> tls;  // https only, used by the connection's thread alone
  std::string pending;             // bytes read past the previous request
  std::atomic<bool> done{false};

  long Receive(char* buffer, std::size_t size) {
    return tls ? tls->Receive(buffer, size) : ::recv(fd, buffer, size, 0);
  }
  // Writing to a connection the client has closed would raise SIGPIPE and end the test process
  // without MSG_NOSIGNAL.
  long Send(std::string_view data) {
    return tls ? tls->Send(data.data(), data.size())
               : ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
  }

  // Wakes a thread blocked in a receive or send but keeps the descriptor open, so its number
  // cannot be reused under that thread.
  void ShutDown() {
    std::lock_guard lock(mutex);
    if (fd >= 0)
      ::shutdown(fd, SHUT_RDWR);
  }
  void Close() {
    std::lock_guard lock(mutex);
    if (fd >= 0) {
      ::shutdown(fd, SHUT_RDWR);
      ::close(fd);
      // Makes a repeated Close or a late ShutDown do nothing, rather than hit an unrelated
      // descriptor with the same number.
      fd = -1;
    }
  }
};

// Binds to port 0, so the system picks a free port that getsockname then reports. The accept
// thread starts last, when everything it uses is set.
LoopbackHttpServer::LoopbackHttpServer(Scheme scheme)
    : tls_(scheme == Scheme::kHttps ? std::make_unique<TlsCertificate>() : nullptr),
      default_reply_(CannedReply::NotFound()) {
  listen_fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listen_fd_ < 0)
    throw std::runtime_error("loopback server: socket failed");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  socklen_t length = sizeof(address);
  if (::bind(listen_fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
      ::listen(listen_fd_, 64) != 0 ||
      ::getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
      ::pipe2(wake_pipe_, O_CLOEXEC) != 0) {
    ::close(listen_fd_);
    throw std::runtime_error("loopback server: cannot listen on 127.0.0.1");
  }
  port_ = ntohs(address.sin_port);
  accept_thread_ = std::thread([this] { AcceptLoop(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
  Stop();
}

std::string LoopbackHttpServer::BaseUrl() const {
  return (tls_ ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(port_);
}

std::string LoopbackHttpServer::CertificateFile() const {
  return tls_ ? tls_->CertificateFile() : std::string();
}

std::string LoopbackHttpServer::Url(std::string_view path_and_query) const {
  return BaseUrl() + std::string(path_and_query);
}

// A handler for the same path takes precedence over this reply.
void LoopbackHttpServer::SetReply(const std::string& path, CannedReply reply) {
  std::lock_guard lock(mutex_);
  replies_[path] = std::move(reply);
}

void LoopbackHttpServer::SetHandler(const std::string& path, ReplyHandler handler) {
  std::lock_guard lock(mutex_);
  handlers_[path] = std::move(handler);
}

void LoopbackHttpServer::SetDefaultReply(CannedReply reply) {
  std::lock_guard lock(mutex_);
  default_reply_ = std::move(reply);
}

void LoopbackHttpServer::SetDefaultHandler(ReplyHandler handler) {
  std::lock_guard lock(mutex_);
  default_handler_ = std::move(handler);
}

// Handlers go too and the default is a 404 again; recorded requests are kept.
void LoopbackHttpServer::ClearReplies() {
  std::lock_guard lock(mutex_);
  replies_.clear();
  handlers_.clear();
  default_reply_ = CannedReply::NotFound();
  default_handler_ = nullptr;
}

std::vector<RecordedRequest> LoopbackHttpServer::Requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

std::size_t LoopbackHttpServer::RequestCount() const {
  std::lock_guard lock(mutex_);
  return requests_.size();
}

std::optional<RecordedRequest> LoopbackHttpServer::LastRequest() const {
  std::lock_guard lock(mutex_);
  if (requests_.empty())
    return std::nullopt;
  return requests_.back();
}

void LoopbackHttpServer::ClearRequests() {
  std::lock_guard lock(mutex_);
  requests_.clear();
}

// Returns at once if enough requests are already recorded, and false when the time runs out. The
// count starts over after ClearRequests.
bool LoopbackHttpServer::WaitForRequests(std::size_t count,
                                         std::chrono::milliseconds give_up_after) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, give_up_after, [&] { return requests_.size() >= count; });
}

std::size_t LoopbackHttpServer::ConnectionCount() const {
  std::lock_guard lock(mutex_);
  return connection_count_;
}

void LoopbackHttpServer::ReleaseStalls() {
  std::lock_guard lock(mutex_);
  // A counter rather than a flag, so that a release covers only earlier requests: one read at
  // generation 4 goes on when this becomes 5, while one read afterwards holds 5 and waits for 6.
  ++release_generation_;
  changed_.notify_all();
}

// Can be called again: the second call finds the accept thread already joined and returns. It must
// not run on a connection's own thread, which it joins.
void LoopbackHttpServer::Stop() {
  std::vector<std::shared_ptr<Connection>> connections;
  {
    std::lock_guard lock(mutex_);
    if (stopping_ && !accept_thread_.joinable())
      return;
    // AcceptLoop tests this under the same lock before it adds a connection, so the copy taken
    // below is complete.
    stopping_ = true;
    changed_.notify_all();
    connections = connections_;
  }
  char byte = 1;
  // Nothing reads the byte, so the pipe stays readable and the accept thread sees it whenever it
  // polls next.
  [[maybe_unused]] auto written = ::write(wake_pipe_[1], &byte, 1);
  for (auto& connection : connections)
    connection->ShutDown();
  if (accept_thread_.joinable())
    accept_thread_.join();
  std::vector<std::thread> threads;
  {
    std::lock_guard lock(mutex_);
    // Moved out so the joins happen without the lock; the threads need it to record requests and
    // choose replies.
    threads = std::move(connection_threads_);
    connection_threads_.clear();
  }
  for (auto& thread : threads)
    thread.join();
  for (auto& connection : connections)
    connection->Close();
  ::close(listen_fd_);
  ::close(wake_pipe_[0]);
  ::close(wake_pipe_[1]);
  listen_fd_ = wake_pipe_[0] = wake_pipe_[1] = -1;
}

// Waits without a timeout on the listening socket and the wake pipe together; only the pipe, a
// failed poll or `stopping_` ends it.
void LoopbackHttpServer::AcceptLoop() {
  for (;;) {
    pollfd fds[2] = {{listen_fd_, POLLIN, 0}, {wake_pipe_[0], POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR)
        continue;
      return;
    }
    if (fds[1].revents)
      return;
    if (!(fds[0].revents & POLLIN))
      continue;
    int fd = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0)
      continue;
    auto connection = std::make_shared<Connection>();
    connection->fd = fd;
    // Held until the thread is stored, so a connection and its thread have the same index in both
    // lists.
    std::lock_guard lock(mutex_);
    if (stopping_) {
      connection->Close();
      return;
    }
    // Forget connections that have finished, so long runs do not pile up threads.
    for (std::size_t i = 0; i < connections_.size();) {
      if (connections_[i]->done) {
        // Joining under the lock cannot deadlock, because `done` is the last thing Serve sets and
        // the thread does not take `mutex_` after it.
        connection_threads_[i].join();
        // The next entry moves into place `i`, so the index advances only when nothing is erased.
        connections_.erase(connections_.begin() + static_cast<std::ptrdiff_t>(i));
        connection_threads_.erase(connection_threads_.begin() + static_cast<std::ptrdiff_t>(i));
      } else {
        ++i;
      }
    }
    ++connection_count_;
    connections_.push_back(connection);
    connection_threads_.emplace_back([this, connection] { Serve(connection); });
  }
}

// An exception leaving a thread's function would end the whole process, so all of them stop here.
void LoopbackHttpServer::Serve(std::shared_ptr<Connection> connection) {
  try {
    // The handshake runs on the connection's thread, so a slow client does not hold up the
    // accepting of others.
    if (tls_ && !(connection->tls = tls_->Accept(connection->fd)))
      throw std::runtime_error("loopback server: TLS handshake failed");
    ServeRequests(*connection);
  } catch (...) {
    // A request the server cannot read (a bad length) or a handler that threw: the connection
    // is closed, the server goes on.
  }
  connection->Close();
  // Set after the close, so a connection that is swept away has already released its descriptor.
  connection->done = true;
}

// Serves one request after another on a kept connection, until a read or a send says to stop or
// the client asked for a close.
void LoopbackHttpServer::ServeRequests(Connection& connection_ref) {
  Connection* connection = &connection_ref;
  for (;;) {
    RecordedRequest request;
    if (!ReadRequest(*connection, request))
      break;
    // A release from now on lets this request's stalls go on, even one that comes before the
    // reply reaches its stall.
    const std::uint64_t generation = ReleaseGeneration();
    // Recording wakes WaitForRequests, and the test may release stalls at once; the generation
    // therefore has to be read before this.
    Record(request);
    CannedReply reply = ReplyFor(request);
    if (!SendReply(*connection, request, reply, generation))
      break;
    auto connection_header = request.Header("Connection");
    if (connection_header && EqualsNoCase(*connection_header, "close"))
      break;
  }
}

// Parses one request and leaves any bytes beyond it in `pending` for the next call. False means
// the connection cannot go on: it ended, the header is too long or the request line is malformed.
// A length that is not a number throws and is caught in Serve.
bool LoopbackHttpServer::ReadRequest(Connection& connection, RecordedRequest& request) {
  auto read_more = [&]() {
    char buffer[16 * 1024];
    for (;;) {
      const long n = connection.Receive(buffer, sizeof(buffer));
      if (n > 0) {
        connection.pending.append(buffer, static_cast<std::size_t>(n));
        return true;
      }
      if (n < 0 && errno == EINTR)
        continue;
      return false;
    }
  };
  std::size_t header_end;
  while ((header_end = connection.pending.find("\r\n\r\n")) == std::string::npos) {
    if (connection.pending.size() > kMaxHeaderBytes || !read_more())
      return false;
  }
  std::string head = connection.pending.substr(0, header_end);
  connection.pending.erase(0, header_end + 4);

  // Not found when there are no headers; the substr below then takes the whole head as the request
  // line.
  std::size_t line_end = head.find("\r\n");
  std::string_view request_line = std::string_view(head).substr(0, line_end);
  std::size_t first_space = request_line.find(' ');
  // If there was no first space, `first_space + 1` wraps to 0 and this search finds none either,
  // so the test below catches both.
  std::size_t second_space = request_line.find(' ', first_space + 1);
  if (first_space == std::string_view::npos || second_space == std::string_view::npos) {
    return false;
  }
  request.method = std::string(request_line.substr(0, first_space));
  request.target =
      std::string(request_line.substr(first_space + 1, second_space - first_space - 1));
  // "/a?x=1" gives path "/a" and query "x=1". Without a question mark the path is the whole target
  // and the query stays empty.
  std::size_t question = request.target.find('?');
  request.path = request.target.substr(0, question);
  if (question != std::string::npos)
    request.query = request.target.substr(question + 1);

  std::size_t pos = line_end == std::string::npos ? head.size() : line_end + 2;
  while (pos < head.size()) {
    std::size_t end = head.find("\r\n", pos);
    if (end == std::string::npos)
      end = head.size();
    std::string_view line = std::string_view(head).substr(pos, end - pos);
    std::size_t colon = line.find(':');
    // A line without a colon is passed over, not refused.
    if (colon != std::string_view::npos) {
      request.headers.emplace_back(std::string(Trim(line.substr(0, colon))),
                                   std::string(Trim(line.substr(colon + 1))));
    }
    pos = end + 2;
  }

  // Has to be answered before the body is read, because such a client may hold the body back until
  // it sees the 100.
  auto expect = request.Header("Expect");
  if (expect && EqualsNoCase(*expect, "100-continue")) {
    if (!SendAll(connection, "HTTP/1.1 100 Continue\r\n\r\n"))
      return false;
  }

  // Chunked bodies are read first and return from inside the loop, so a Content-Length beside them
  // is ignored.
  auto encoding = request.Header("Transfer-Encoding");
  if (encoding && EqualsNoCase(*encoding, "chunked")) {
    for (;;) {
      std::size_t size_end;
      while ((size_end = connection.pending.find("\r\n")) == std::string::npos) {
        if (!read_more())
          return false;
      }
      // The size is hexadecimal, and parsing stops at the first other character, so an extension
      // after ';' is ignored. For "5\r\nhello\r\n0\r\n\r\n" the first size is 5 and 7 bytes are
      // awaited, "hello" and its line end; the size 0 then ends the body.
      std::size_t chunk = std::stoul(connection.pending.substr(0, size_end), nullptr, 16);
      connection.pending.erase(0, size_end + 2);
      while (connection.pending.size() < chunk + 2) {
        if (!read_more())
          return false;
      }
      request.body.append(connection.pending, 0, chunk);
      connection.pending.erase(0, chunk + 2);
      if (chunk == 0)
        return true;
    }
  }
  // Without the header the length stays 0, and the body is empty.
  std::size_t length = 0;
  if (auto value = request.Header("Content-Length"))
    length = std::stoul(*value);
  while (connection.pending.size() < length) {
    if (!read_more())
      return false;
  }
  request.body = connection.pending.substr(0, length);
  connection.pending.erase(0, length);
  return true;
}

// Sends the head and the body with the stalls and early ends the reply asks for. True means that
// the connection can carry another request.
bool LoopbackHttpServer::SendReply(Connection& connection, const RecordedRequest& request,
                                   const CannedReply& reply, std::uint64_t generation) {
  if (reply.stall_before_reply && !WaitForRelease(generation))
    return false;

  // The generated size wins over the reply's own body: "ab" with a size of 5 is sent as "abxxx",
  // with a size of 1 as "a".
  const std::size_t length = reply.generated_body_bytes.value_or(reply.body.size());
  std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " " +
                     (reply.reason.empty() ? ReasonPhrase(reply.status) : reply.reason) + "\r\n";
  for (const auto& [name, value] : reply.headers)
    head += name + ": " + value + "\r\n";
  if (!HasHeader(reply.headers, "Content-Length") && !reply.unannounced_length) {
    head += "Content-Length: " + std::to_string(reply.declared_length.value_or(length)) + "\r\n";
  }
  // In these cases the client cannot rely on an announced length to find the next reply, so the
  // connection has to end.
  const bool close_after = reply.close_after_reply || reply.declared_length.has_value() ||
                           reply.close_after_body_bytes.has_value() || reply.unannounced_length;
  if (close_after)
    head += "Connection: close\r\n";
  head += "\r\n";
  if (!SendAll(connection, head))
    return false;
  // A HEAD reply has the same headers, length included, but no body.
  if (request.method == "HEAD")
    return !close_after;

  // Bytes [from, to) of the body: the reply's own, then filler.
  auto send_body = [&](std::size_t from, std::size_t to) {
    to = std::min(to, length);
    // With an own body of 2 bytes and a length of 5, the range from 1 to 5 sends own byte 1 and
    // then 3 bytes of filler.
    const std::size_t own_end = std::min(to, reply.body.size());
    if (from < own_end &&
        !SendAll(connection, std::string_view(reply.body).substr(from, own_end - from)))
      return false;
    from = std::max(from, own_end);
    return from >= to || SendFiller(connection, to - from);
  };
  std::size_t sent = 0;
  if (reply.stall_after_body_bytes) {
    if (!send_body(0, *reply.stall_after_body_bytes))
      return false;
    // The stall mark may lie beyond the body, so the position is limited to what was really sent.
    sent = std::min(*reply.stall_after_body_bytes, length);
    if (!WaitForRelease(generation))
      return false;
  }
  if (reply.close_after_body_bytes) {
    send_body(sent, *reply.close_after_body_bytes);
    // Ends the connection whether or not the partial send worked.
    return false;
  }
  if (!send_body(sent, length))
    return false;
  return !close_after;
}

// A send may take only part of the data, so it goes on with the rest; an interrupted call is
// repeated.
bool LoopbackHttpServer::SendAll(Connection& connection, std::string_view data) {
  while (!data.empty()) {
    const long n = connection.Send(data);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      return false;
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

bool LoopbackHttpServer::SendFiller(Connection& connection, std::size_t count) {
  // One block is reused for every reply, so a huge body costs no more memory: 150000 bytes go out
  // as 65536, 65536 and 18928.
  static const std::string filler(kFillerChunk, 'x');
  while (count > 0) {
    std::size_t part = std::min(count, filler.size());
    if (!SendAll(connection, std::string_view(filler).substr(0, part)))
      return false;
    count -= part;
  }
  return true;
}

std::uint64_t LoopbackHttpServer::ReleaseGeneration() const {
  std::lock_guard lock(mutex_);
  return release_generation_;
}

// Blocks until the generation moves on from the given one. It returns at once if that has already
// happened, and gives false when the server is stopping.
bool LoopbackHttpServer::WaitForRelease(std::uint64_t generation) {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return stopping_ || release_generation_ != generation; });
  return !stopping_;
}

// Looks for a handler of the path, then a fixed reply for it, then the default handler, then the
// default reply. The query plays no part in the lookup.
CannedReply LoopbackHttpServer::ReplyFor(const RecordedRequest& request) {
  ReplyHandler handler;
  {
    std::lock_guard lock(mutex_);
    if (auto it = handlers_.find(request.path); it != handlers_.end()) {
      handler = it->second;
    } else if (auto canned = replies_.find(request.path); canned != replies_.end()) {
      return canned->second;
    } else if (default_handler_) {
      handler = default_handler_;
    } else {
      return default_reply_;
    }
  }
  // Called on a copy and without the lock, so a handler may itself call the server, for instance
  // to set the next reply.
  return handler(request);
}

void LoopbackHttpServer::Record(const RecordedRequest& request) {
  std::lock_guard lock(mutex_);
  requests_.push_back(request);
  changed_.notify_all();
}

}  // namespace test_support
