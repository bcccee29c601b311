/*
 * Talks to the server through a plain TCP client that writes request bytes by hand and checks the
 * raw bytes that come back, so broken framing stays visible instead of being turned into an error
 * by an HTTP library. Each test starts its own plain-HTTP server, registers replies before it
 * connects, then reads the response and sometimes the server's record of requests. Reading to the
 * end returns only when the connection closes, so each such read relies on a cause for that: a
 * Connection: close header, a malformed request, a fault in the reply or Stop().
 */
#include "tests/support/loopback_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

namespace test_support {
namespace {

// A bare socket client, so the server is tested without any HTTP library in between.
class RawClient {
 public:
  explicit RawClient(std::uint16_t port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    // The result is kept rather than asserted, since a refused connection is the expected outcome
    // once a server has stopped.
    connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
  }
  ~RawClient() { ::close(fd_); }

  bool connected() const { return connected_; }
  // A failed assertion here leaves only Send(), and the calling test runs on. MSG_NOSIGNAL turns a
  // write to a closed connection into an error return instead of a SIGPIPE that would end the test
  // program.
  void Send(const std::string& data) {
    ASSERT_EQ(::send(fd_, data.data(), data.size(), MSG_NOSIGNAL),
              static_cast<ssize_t>(data.size()));
  }
  // Everything until the server closes the connection.
  std::string ReadToEnd() {
    std::string out;
    char buffer[65536];
    ssize_t n;
    // An orderly close (0) and a socket error (-1) both end the loop, so the caller gets whatever
    // arrived before either.
    while ((n = ::recv(fd_, buffer, sizeof(buffer), 0)) > 0)
      out.append(buffer, n);
    return out;
  }
  // Reads until the text holds `needle`; false when the connection ends first.
  bool ReadUntil(const std::string& needle, std::string& out) {
    char buffer[4096];
    // The search covers all text gathered so far, so a needle split over two reads is still found.
    // Bytes that arrive after the needle stay in out, which is why callers append later reads to
    // the same string.
    while (out.find(needle) == std::string::npos) {
      ssize_t n = ::recv(fd_, buffer, sizeof(buffer), 0);
      if (n <= 0)
        return false;
      out.append(buffer, n);
    }
    return true;
  }
  bool HasDataNow() {
    // A zero time-out makes this a snapshot that never waits. A closed connection also counts as
    // readable, so false means neither data nor an end has arrived.
    pollfd p{fd_, POLLIN, 0};
    return ::poll(&p, 1, 0) > 0;
  }

 private:
  int fd_ = -1;
  bool connected_ = false;
};

std::string BodyOf(const std::string& response) {
  // The first blank line ends the headers, and 4 is the length of its "\r\n\r\n". Later blank
  // lines belong to the body.
  auto split = response.find("\r\n\r\n");
  return split == std::string::npos ? std::string() : response.substr(split + 4);
}

TEST(LoopbackHttpServerTest, RecordsRequestAndServesCannedReplyByPath) {
  LoopbackHttpServer server;
  server.SetReply("/hello", CannedReply::Text(201, "hi there"));
  RawClient client(server.port());
  ASSERT_TRUE(client.connected());
  // The uneven spaces around the X-Test value check that the server trims it, and the lookup below
  // uses lower case to check that names match in any case.
  client.Send(
      "POST /hello?a=1&b=2 HTTP/1.1\r\nHost: x\r\nX-Test:  value \r\nContent-Length: 5\r\n"
      "Connection: close\r\n\r\nabcde");
  std::string response = client.ReadToEnd();

  // With start position 0, rfind can only match at the very beginning, so this is a prefix test.
  EXPECT_EQ(response.rfind("HTTP/1.1 201 Created\r\n", 0), 0u) << response;
  EXPECT_NE(response.find("Content-Length: 8\r\n"), std::string::npos);
  EXPECT_EQ(BodyOf(response), "hi there");
  auto request = server.LastRequest();
  ASSERT_TRUE(request);
  EXPECT_EQ(request->method, "POST");
  EXPECT_EQ(request->path, "/hello");
  EXPECT_EQ(request->query, "a=1&b=2");
  EXPECT_EQ(request->Header("x-test"), "value");
  EXPECT_EQ(request->body, "abcde");
}

TEST(LoopbackHttpServerTest, UnknownPathGets404AndHandlerSeesRequest) {
  LoopbackHttpServer server;
  server.SetHandler("/echo",
                    [](const RecordedRequest& r) { return CannedReply::Text(200, r.body); });
  {
    RawClient client(server.port());
    client.Send("GET /missing HTTP/1.1\r\nConnection: close\r\n\r\n");
    EXPECT_EQ(client.ReadToEnd().rfind("HTTP/1.1 404", 0), 0u);
  }
  RawClient client(server.port());
  // Chunks of 3 and 2 bytes, then the empty one that ends the body. The echo yields "abcde" only
  // if the handler receives the joined data without the chunk sizes.
  client.Send(
      "POST /echo HTTP/1.1\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n"
      "3\r\nabc\r\n2\r\nde\r\n0\r\n\r\n");
  EXPECT_EQ(BodyOf(client.ReadToEnd()), "abcde");
}

TEST(LoopbackHttpServerTest, MalformedRequestClosesOnlyItsConnection) {
  LoopbackHttpServer server;
  server.SetReply("/a", CannedReply::Text(200, "fine"));
  {
    RawClient bad(server.port());
    bad.Send("POST /a HTTP/1.1\r\nContent-Length: lots\r\n\r\n");
    // An empty result means the server closed without sending even an error status.
    EXPECT_EQ(bad.ReadToEnd(), "");
  }
  RawClient good(server.port());
  good.Send("GET /a HTTP/1.1\r\nConnection: close\r\n\r\n");
  EXPECT_EQ(BodyOf(good.ReadToEnd()), "fine");
}

TEST(LoopbackHttpServerTest, KeepAliveServesSeveralRequestsOnOneConnection) {
  LoopbackHttpServer server;
  server.SetReply("/a", CannedReply::Text(200, "one"));
  RawClient client(server.port());
  std::string response;
  client.Send("GET /a HTTP/1.1\r\n\r\n");
  // Without Connection: close the server leaves the connection open, so reading to the end would
  // block here. The body's last bytes mark the end of the first reply instead.
  ASSERT_TRUE(client.ReadUntil("one", response));
  client.Send("GET /a HTTP/1.1\r\nConnection: close\r\n\r\n");
  response += client.ReadToEnd();
  EXPECT_EQ(server.RequestCount(), 2u);
  EXPECT_EQ(server.ConnectionCount(), 1u);
}

struct FaultCase {
  const char* name;
  CannedReply reply;
  std::string expected_header;
  // Bytes that really arrive, which may differ from the declared length: 10 against a declared
  // 100, or 4 against 10.
  std::size_t expected_body_bytes;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FaultCase.
void PrintTo(const FaultCase& c, std::ostream* os) {
  *os << c.name;
}

class LoopbackHttpServerFaultTest : public ::testing::TestWithParam<FaultCase> {};

TEST_P(LoopbackHttpServerFaultTest, SendsWhatTheFaultDescribesThenCloses) {
  LoopbackHttpServer server;
  server.SetReply("/f", GetParam().reply);
  RawClient client(server.port());
  // No Connection: close is sent, so the close that ends the read below has to come from the
  // reply's own settings.
  client.Send("GET /f HTTP/1.1\r\n\r\n");
  std::string response = client.ReadToEnd();
  EXPECT_NE(response.find(GetParam().expected_header), std::string::npos)
      << response.substr(0, 200);
  // Compares two truth values: the header must be missing exactly when the case asks for an
  // unannounced length.
  EXPECT_EQ(response.find("Content-Length") == std::string::npos,
            GetParam().reply.unannounced_length);
  EXPECT_EQ(BodyOf(response).size(), GetParam().expected_body_bytes);
}

// The base body has 10 bytes, from which the expected counts of the cases follow. Lambdas passed
// here must capture nothing, or they would not convert to a function pointer.
CannedReply WithFault(void (*apply)(CannedReply&)) {
  CannedReply reply = CannedReply::Text(200, "0123456789");
  apply(reply);
  return reply;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, LoopbackHttpServerFaultTest,
    ::testing::Values(FaultCase{"LongerDeclaredLength",
                                WithFault([](CannedReply& r) { r.declared_length = 100; }),
                                "Content-Length: 100\r\n", 10},
                      FaultCase{"CloseEarly",
                                WithFault([](CannedReply& r) { r.close_after_body_bytes = 4; }),
                                "Content-Length: 10\r\n", 4},
                      FaultCase{"HugeBody", WithFault([](CannedReply& r) {
                                  // 5 * 1048576 = 5242880 bytes: the ten of the base body, then
                                  // filler.
                                  r.generated_body_bytes = 5u << 20;
                                  // This body matches its Content-Length, so without this setting
                                  // the connection would stay open and the test would hang.
                                  r.close_after_reply = true;
                                }),
                                "Content-Length: 5242880\r\n", 5u << 20},
                      FaultCase{"UnannouncedLength",
                                WithFault([](CannedReply& r) { r.unannounced_length = true; }),
                                "Connection: close\r\n", 10}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LoopbackHttpServerTest, StalledReplyWaitsForReleaseThenCompletes) {
  LoopbackHttpServer server;
  CannedReply reply = CannedReply::Text(200, "late");
  reply.stall_before_reply = true;
  reply.close_after_reply = true;
  server.SetReply("/stall", reply);
  RawClient client(server.port());
  client.Send("GET /stall HTTP/1.1\r\n\r\n");
  // A release reaches only requests already received. Releasing before this wait succeeds could
  // leave the request stalled and the final read blocked.
  ASSERT_TRUE(server.WaitForRequests(1, std::chrono::seconds(10)));
  EXPECT_FALSE(client.HasDataNow());
  server.ReleaseStalls();
  EXPECT_EQ(BodyOf(client.ReadToEnd()), "late");
}

TEST(LoopbackHttpServerTest, StopEndsStalledConnections) {
  LoopbackHttpServer server;
  CannedReply reply = CannedReply::Text(200, "abcdef");
  reply.stall_after_body_bytes = 2;
  server.SetReply("/stall", reply);
  RawClient client(server.port());
  client.Send("GET /stall HTTP/1.1\r\n\r\n");
  std::string response;
  // Seeing the first two body bytes proves that the reply has reached its stall before Stop() is
  // called.
  ASSERT_TRUE(client.ReadUntil("\r\n\r\nab", response));
  server.Stop();
  response += client.ReadToEnd();
  EXPECT_EQ(BodyOf(response), "ab");
  RawClient late(server.port());
  EXPECT_FALSE(late.connected());
}

}  // namespace
}  // namespace test_support
