// A small HTTP/1.1 server on 127.0.0.1 for tests: canned replies per path, a record of every
// request, and faults on demand (stall, early close, wrong Content-Length, huge body) so that
// time-out and error paths of HTTP clients are exercised against a real socket.
//
// The server binds an ephemeral port at construction and serves each connection on its own
// thread (keep-alive included), over plain HTTP or over TLS with a certificate made at run time.
// Stop() (or the destructor) wakes stalled replies, closes every connection and joins all
// threads.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace test_support {

class TlsCertificate;

using HeaderList = std::vector<std::pair<std::string, std::string>>;

// One request as the server received it.
struct RecordedRequest {
  std::string method;
  std::string target;  // as on the request line: path and query
  std::string path;    // before '?'
  std::string query;   // after '?', without it; empty when there is none
  HeaderList headers;  // in arrival order, names as sent
  std::string body;    // decoded when the request was chunked

  // First header of that name (compared without letter case), or nullopt.
  std::optional<std::string> Header(std::string_view name) const;
};

// What the server answers to a request.
struct CannedReply {
  int status = 200;
  std::string reason;  // empty: the usual phrase for the status
  HeaderList headers;  // Content-Length is added unless a header of that name is given
  std::string body;

  // Faults, applied in this order.
  bool stall_before_reply = false;             // read the request, then send nothing until released
  std::optional<std::size_t> declared_length;  // Content-Length to send instead of the real one
  bool unannounced_length = false;  // no Content-Length: the body ends as the connection closes
  std::optional<std::size_t> generated_body_bytes;    // stream a body of this many bytes: the
                                                      // body's own, then filler
  std::optional<std::size_t> stall_after_body_bytes;  // send headers and this many body bytes,
                                                      // then stall until released
  std::optional<std::size_t> close_after_body_bytes;  // send this many body bytes, then close
  bool close_after_reply = false;                     // close the connection after this reply

  // Shorthands.
  static CannedReply Text(int status, std::string body, std::string content_type = "text/plain");
  static CannedReply NotFound();
  static CannedReply Redirect(int status, std::string location);
};

using ReplyHandler = std::function<CannedReply(const RecordedRequest&)>;

class LoopbackHttpServer {
 public:
  enum class Scheme { kHttp, kHttps };

  // Binds 127.0.0.1 on an ephemeral port and starts serving. Throws std::runtime_error when the
  // socket (or, for https, the certificate) cannot be set up.
  explicit LoopbackHttpServer(Scheme scheme = Scheme::kHttp);
  ~LoopbackHttpServer();
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  std::uint16_t port() const { return port_; }
  // "http://127.0.0.1:<port>" (or "https://...")
  std::string BaseUrl() const;
  // https: the PEM file of the server's certificate, which a client must trust; empty for http.
  std::string CertificateFile() const;
  // BaseUrl() followed by path_and_query (which starts with '/').
  std::string Url(std::string_view path_and_query) const;

  // Replies by path (the part before '?', compared exactly). A handler wins over a canned reply
  // for the same path. Unknown paths get the default reply (404 unless set).
  void SetReply(const std::string& path, CannedReply reply);
  void SetHandler(const std::string& path, ReplyHandler handler);
  void SetDefaultReply(CannedReply reply);
  void SetDefaultHandler(ReplyHandler handler);
  void ClearReplies();

  // Every complete request received so far, in order of arrival.
  std::vector<RecordedRequest> Requests() const;
  std::size_t RequestCount() const;
  std::optional<RecordedRequest> LastRequest() const;
  void ClearRequests();
  // Waits until at least count requests have been received or the wait gives up; true when they
  // have. For tests whose client runs on another thread.
  bool WaitForRequests(std::size_t count, std::chrono::milliseconds give_up_after) const;
  // Number of connections accepted so far.
  std::size_t ConnectionCount() const;

  // Lets the stalls of every request received so far go on (later requests stall again).
  void ReleaseStalls();
  // Stops serving: wakes stalls, closes all connections, joins all threads. Idempotent.
  void Stop();

 private:
  struct Connection;

  void AcceptLoop();
  void Serve(std::shared_ptr<Connection> connection);
  void ServeRequests(Connection& connection);
  bool ReadRequest(Connection& connection, RecordedRequest& request);
  bool SendReply(Connection& connection, const RecordedRequest& request, const CannedReply& reply,
                 std::uint64_t generation);
  bool SendAll(Connection& connection, std::string_view data);
  bool SendFiller(Connection& connection, std::size_t count);
  std::uint64_t ReleaseGeneration() const;
  // Waits until a release after `generation` (true) or until the server stops (false).
  bool WaitForRelease(std::uint64_t generation);
  CannedReply ReplyFor(const RecordedRequest& request);
  void Record(const RecordedRequest& request);

  std::unique_ptr<TlsCertificate> tls_;
  int listen_fd_ = -1;
  int wake_pipe_[2] = {-1, -1};
  std::uint16_t port_ = 0;
  std::thread accept_thread_;

  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  bool stopping_ = false;
  std::uint64_t release_generation_ = 0;
  std::map<std::string, CannedReply> replies_;
  std::map<std::string, ReplyHandler> handlers_;
  CannedReply default_reply_;
  ReplyHandler default_handler_;
  std::vector<RecordedRequest> requests_;
  std::size_t connection_count_ = 0;
  std::vector<std::shared_ptr<Connection>> connections_;
  std::vector<std::thread> connection_threads_;
};

}  // namespace test_support
