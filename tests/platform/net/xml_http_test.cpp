/*
 * Drives XmlHttpRequest against a loopback server on plain http: what goes out, how replies are
 * decoded, and how failures are reported. A typical test installs a canned reply under a path,
 * opens and sends a request, then looks at the reply or at lastError(), and in some cases at the
 * request the server recorded. Parameterized fixtures derive from XmlHttpTest and so share its
 * server and helpers. The last group raises SIGTERM to see which exchanges are given up.
 */
#include "platform/net/xml_http.h"

#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include "platform/base/reset.h"
#include "platform/system/last_error.h"
#include "platform/window/termination_signals.h"
#include "tests/support/loopback_http_server.h"

namespace win {
namespace {

using test_support::CannedReply;
using test_support::LoopbackHttpServer;

class XmlHttpTest : public ::testing::Test {
 protected:
  void TearDown() override {
    server_.Stop();
    detail::RunResetHooks();
  }

  // Widens byte by byte, which is correct only while the paths are ASCII.
  std::u16string Url(const std::string& path) const {
    const std::string url = server_.Url(path);
    return std::u16string(url.begin(), url.end());
  }

  // Built from pointer and size, so NUL bytes in the body are kept.
  static std::string BodyOf(const XmlHttpRequest& http) {
    auto body = http.responseBody();
    return std::string(reinterpret_cast<const char*>(body.data()), body.size());
  }

  LoopbackHttpServer server_;
};

TEST_F(XmlHttpTest, PostSendsTextAsUtf8WithTheCallersHeader) {
  server_.SetReply("/translate_t", CannedReply::Text(200, "ok"));
  XmlHttpRequest http;
  ASSERT_TRUE(http.open(u"POST", Url("/translate_t")));
  ASSERT_TRUE(http.setRequestHeader(u"Content-Type", u"application/x-www-form-urlencoded"));
  ASSERT_TRUE(http.send(u"text=\u4e2d a+b%26&sl=en"));
  EXPECT_EQ(http.status(), 200);
  EXPECT_EQ(http.readyState(), XmlHttpRequest::kCompleted);

  auto request = server_.LastRequest();
  ASSERT_TRUE(request);
  EXPECT_EQ(request->method, "POST");
  EXPECT_EQ(request->path, "/translate_t");
  EXPECT_EQ(request->body, "text=\xE4\xB8\xAD a+b%26&sl=en");
  EXPECT_EQ(request->Header("Content-Type"), "application/x-www-form-urlencoded");
  // The length counts UTF-8 bytes, not characters: 5 for "text=", 3 for U+4E2D and 13 for the rest
  // make 21, while the text has only 19 UTF-16 units.
  EXPECT_EQ(request->Header("Content-Length"), "21");
  // libcurl can add "Expect: 100-continue" to an upload and then wait for the server's go-ahead
  // before sending the body.
  EXPECT_EQ(request->Header("Expect"), std::nullopt);
}

TEST_F(XmlHttpTest, BytesGoAndComeBackUnchanged) {
  // The explicit length is needed because the first byte is NUL, at which a plain C string would
  // end.
  const std::string bytes("\x00\x01\xFF\xFE\r\n\x80", 7);
  server_.SetHandler("/echo", [](const test_support::RecordedRequest& r) {
    CannedReply reply;
    reply.headers.emplace_back("Content-Type", "application/octet-stream");
    reply.headers.emplace_back("X-Method", r.method);
    reply.body = r.body;
    return reply;
  });
  XmlHttpRequest http;
  // The method is given in lower case on purpose: the handler returns what it received in
  // X-Method, which must read PUT. The lookup of "x-method" below likewise shows that header names
  // match in any case.
  ASSERT_TRUE(http.open(u"put", Url("/echo")));
  ASSERT_TRUE(http.send(std::span<const BYTE>(reinterpret_cast<const BYTE*>(bytes.data()), 7)));
  EXPECT_EQ(BodyOf(http), bytes);
  EXPECT_EQ(http.getResponseHeader(u"x-method"), u"PUT");
  EXPECT_EQ(http.getResponseHeader(u"No-Such-Header"), u"");
  EXPECT_NE(http.getAllResponseHeaders().find(u"X-Method: PUT\r\n"), std::u16string::npos);
}

struct DecodeCase {
  const char* name;
  // With nullopt the test adds no Content-Type header, which is different from declaring an
  // unknown charset.
  std::optional<std::string> content_type;
  std::string body;
  std::u16string text;
};

void PrintTo(const DecodeCase& c, std::ostream* os) {
  *os << c.name;
}

class ResponseTextTest : public XmlHttpTest, public ::testing::WithParamInterface<DecodeCase> {};

TEST_P(ResponseTextTest, DecodesByTheDeclaredCharset) {
  CannedReply reply;
  if (GetParam().content_type)
    reply.headers.emplace_back("Content-Type", *GetParam().content_type);
  reply.body = GetParam().body;
  server_.SetReply("/t", reply);
  XmlHttpRequest http;
  ASSERT_TRUE(http.open(u"GET", Url("/t")));
  ASSERT_TRUE(http.send());
  EXPECT_EQ(http.responseText(), GetParam().text);
  // Decoding must leave the raw bytes alone: in the BomWinsOverHeader case the text is the single
  // character U+00E9, while the body still has all five bytes, mark included.
  EXPECT_EQ(BodyOf(http), GetParam().body);
}

// A byte order mark takes precedence over the header, and without a usable charset the text is
// read as UTF-8. For Utf16Bom, FF FE announces little-endian order, so 2D 4E becomes U+4E2D.
INSTANTIATE_TEST_SUITE_P(
    Charsets, ResponseTextTest,
    ::testing::Values(
        DecodeCase{"Gbk", "text/html; charset=GBK", "\xD6\xD0\xCE\xC4", u"\u4e2d\u6587"},
        DecodeCase{"Gb2312Quoted", "text/plain;charset=\"gb2312\"", "\xB7\xAD\xD2\xEB",
                   u"\u7ffb\u8bd1"},
        DecodeCase{"Big5", "text/plain; Charset=Big5", "\xA4\xA4", u"\u4e2d"},
        DecodeCase{"Windows1252", "text/plain; charset=windows-1252", "caf\xE9 \x80",
                   u"caf\u00e9 \u20ac"},
        DecodeCase{"DefaultUtf8", std::nullopt, "\xE0\xB8\x81", u"\u0e01"},
        DecodeCase{"UnknownCharsetIsUtf8", "text/plain; charset=x-nothing", "\xC3\xA9", u"\u00e9"},
        DecodeCase{"BomWinsOverHeader", "text/plain; charset=GBK", "\xEF\xBB\xBF\xC3\xA9",
                   u"\u00e9"},
        DecodeCase{"Utf16Bom", std::nullopt, std::string("\xFF\xFE\x2D\x4E", 4), u"\u4e2d"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(XmlHttpTest, ErrorStatusIsAReplyNotAFailure) {
  server_.SetReply("/missing", CannedReply::NotFound());
  XmlHttpRequest http;
  ASSERT_TRUE(http.open(u"GET", Url("/missing")));
  EXPECT_TRUE(http.send());
  EXPECT_EQ(http.status(), 404);
  EXPECT_EQ(http.statusText(), u"Not Found");
  EXPECT_EQ(http.responseText(), u"not found");
}

TEST_F(XmlHttpTest, RedirectsAreFollowedUpToFive) {
  // Builds the chain /r0 to /r6, each path redirecting to the next. Starting at /r1 takes five
  // redirects to arrive, the most that are followed; starting at /r0 takes six and fails.
  for (int i = 0; i < 6; ++i) {
    server_.SetReply("/r" + std::to_string(i),
                     CannedReply::Redirect(302, server_.Url("/r" + std::to_string(i + 1))));
  }
  server_.SetReply("/r6", CannedReply::Text(200, "arrived"));
  XmlHttpRequest http;
  ASSERT_TRUE(http.open(u"GET", Url("/r1")));
  ASSERT_TRUE(http.send());
  EXPECT_EQ(http.status(), 200);
  EXPECT_EQ(http.responseText(), u"arrived");

  ASSERT_TRUE(http.open(u"GET", Url("/r0")));  // six redirects
  EXPECT_FALSE(http.send());
  EXPECT_EQ(http.lastError(), ERROR_HTTP_REDIRECT_FAILED);
  // The same object held status 200 from the exchange before, so 0 shows that a failed send leaves
  // no old reply behind.
  EXPECT_EQ(http.status(), 0);
}

TEST_F(XmlHttpTest, RedirectToAnotherSchemeIsRefused) {
  server_.SetReply("/r", CannedReply::Redirect(302, "file:///etc/passwd"));
  XmlHttpRequest http;
  ASSERT_TRUE(http.open(u"GET", Url("/r")));
  // The first URL is plain http and passes open(), so the refusal has to come while the redirect
  // is handled in send().
  EXPECT_FALSE(http.send());
  EXPECT_EQ(http.responseText(), u"");
}

struct FailureCase {
  const char* name;
  CannedReply reply;
  DWORD error;
};

void PrintTo(const FailureCase& c, std::ostream* os) {
  *os << c.name;
}

class FailureTest : public XmlHttpTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FailureTest, IsReportedWithItsErrorAndNoReply) {
  server_.SetReply("/f", GetParam().reply);
  XmlHttpRequest http;
  HttpSettings settings = http.settings();
  // Short enough that the stalled case ends quickly. It covers the other cases too, so they must
  // fail for their own reason within 200 ms.
  settings.total_timeout = std::chrono::milliseconds(200);
  // The limit is 1 MiB: the generated bodies of 3 MiB and the declared length of 1 GiB exceed it,
  // while the cut replies stay far below it and must report an aborted connection instead.
  settings.max_reply_bytes = 1 << 20;
  http.setSettings(settings);
  ASSERT_TRUE(http.open(u"GET", Url("/f")));
  EXPECT_FALSE(http.send());
  EXPECT_EQ(http.lastError(), GetParam().error)
      << std::string(http.lastErrorText().begin(), http.lastErrorText().end());
  EXPECT_FALSE(http.lastErrorText().empty());
  EXPECT_EQ(http.status(), 0);
  EXPECT_TRUE(http.responseBody().empty());
  // Lets go of the reply that the stalled case still holds back.
  server_.ReleaseStalls();
}

// Every fault starts from a sound ten-byte reply. A declared length of 50 therefore leaves 40
// bytes missing, and closing after 3 leaves 7 missing. The parameter is a plain function pointer,
// so the lambdas passed here cannot capture anything.
CannedReply Faulty(void (*apply)(CannedReply&)) {
  CannedReply reply = CannedReply::Text(200, "0123456789");
  apply(reply);
  return reply;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FailureTest,
    ::testing::Values(
        FailureCase{"StallTimesOut", Faulty([](CannedReply& r) { r.stall_before_reply = true; }),
                    ERROR_INTERNET_TIMEOUT},
        FailureCase{"HugeBodyIsCapped",
                    Faulty([](CannedReply& r) { r.generated_body_bytes = 3u << 20; }),
                    ERROR_FILE_TOO_LARGE},
        FailureCase{"HugeLengthIsCappedBeforeReading",
                    Faulty([](CannedReply& r) { r.declared_length = 1u << 30; }),
                    ERROR_FILE_TOO_LARGE},
        FailureCase{"UnannouncedHugeBodyIsCapped", Faulty([](CannedReply& r) {
                      r.generated_body_bytes = 3u << 20;
                      // Without an announced length the excess shows only in the bytes as they
                      // come in, so checking the header alone would miss this case.
                      r.unannounced_length = true;
                    }),
                    ERROR_FILE_TOO_LARGE},
        FailureCase{"ShortBodyIsCut", Faulty([](CannedReply& r) { r.declared_length = 50; }),
                    ERROR_INTERNET_CONNECTION_ABORTED},
        FailureCase{"ClosedEarly", Faulty([](CannedReply& r) { r.close_after_body_bytes = 3; }),
                    ERROR_INTERNET_CONNECTION_ABORTED}),
    [](const auto& info) { return std::string(info.param.name); });

struct SizeLimitCase {
  const char* name;
  std::size_t body_bytes;
  bool announced;
  bool arrives;
};

void PrintTo(const SizeLimitCase& c, std::ostream* os) {
  *os << c.name;
}

class SizeLimitTest : public XmlHttpTest, public ::testing::WithParamInterface<SizeLimitCase> {};

// The limit is the largest body that still arrives, whether the reply announces its size or not.
TEST_P(SizeLimitTest, ABodyUpToTheLimitArrivesAndOneByteMoreDoesNot) {
  CannedReply reply = CannedReply::Text(200, std::string(GetParam().body_bytes, 'b'));
  reply.unannounced_length = !GetParam().announced;
  server_.SetReply("/f", reply);
  XmlHttpRequest http;
  HttpSettings settings = http.settings();
  settings.max_reply_bytes = 1000;
  http.setSettings(settings);
  ASSERT_TRUE(http.open(u"GET", Url("/f")));
  EXPECT_EQ(http.send(), GetParam().arrives);
  // A body over the limit is dropped whole: 1001 bytes leave an empty body, not the first 1000.
  EXPECT_EQ(http.responseBody().size(), GetParam().arrives ? GetParam().body_bytes : 0u);
  if (!GetParam().arrives) {
    EXPECT_EQ(http.lastError(), ERROR_FILE_TOO_LARGE);
  }
}

INSTANTIATE_TEST_SUITE_P(Bodies, SizeLimitTest,
                         ::testing::Values(SizeLimitCase{"AnnouncedAtTheLimit", 1000, true, true},
                                           SizeLimitCase{"AnnouncedOver", 1001, true, false},
                                           SizeLimitCase{"UnannouncedAtTheLimit", 1000, false,
                                                         true},
                                           SizeLimitCase{"UnannouncedOver", 1001, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A HEAD request's announced length describes a body that never comes: it is not held to the
// limit.
TEST_F(XmlHttpTest, HeadIsNotHeldToTheLimitOfTheBodyItDescribes) {
  server_.SetReply("/f", CannedReply::Text(200, std::string(5000, 'h')));
  XmlHttpRequest http;
  HttpSettings settings = http.settings();
  settings.max_reply_bytes = 1000;
  http.setSettings(settings);
  ASSERT_TRUE(http.open(u"HEAD", Url("/f")));
  EXPECT_TRUE(http.send()) << std::string(http.lastErrorText().begin(), http.lastErrorText().end());
  // The announced 5000 is five times the limit, yet the header must stay readable.
  EXPECT_EQ(http.getResponseHeader(u"Content-Length"), u"5000");
}

TEST_F(XmlHttpTest, RefusedConnectionIsReported) {
  std::u16string url;
  {
    // The server lives only in this block, so the URL names a port where nothing listens any more
    // once the request is made.
    LoopbackHttpServer closed;
    const std::string text = closed.Url("/x");
    url.assign(text.begin(), text.end());
  }
  XmlHttpRequest http;
  ASSERT_TRUE(http.open(u"GET", url));
  EXPECT_FALSE(http.send());
  EXPECT_EQ(http.lastError(), ERROR_INTERNET_CANNOT_CONNECT);
}

TEST_F(XmlHttpTest, RefusesOtherSchemesBadHeadersAndCallsOutOfOrder) {
  XmlHttpRequest http;
  for (const char16_t* url :
       {u"file:///etc/passwd", u"javascript:alert(1)", u"ftp://host/x", u"relative/path", u""}) {
    // The refusal comes from open() itself, before anything is sent. Relative and empty URLs count
    // as an unrecognized scheme as well.
    EXPECT_FALSE(http.open(u"GET", url));
    EXPECT_EQ(http.lastError(), ERROR_INTERNET_UNRECOGNIZED_SCHEME);
  }
  // Every open() so far has failed, so there is no request to send or to give a header to.
  EXPECT_FALSE(http.send());
  EXPECT_FALSE(http.setRequestHeader(u"A", u"b"));
  // The same method and URL are accepted on the next line without the third argument.
  EXPECT_FALSE(http.open(u"GET", Url("/"), true));
  ASSERT_TRUE(http.open(u"GET", Url("/")));
  // A line break in a value would start a header line of its own, and a blank inside a header name
  // or method would break the syntax of the request.
  EXPECT_FALSE(http.setRequestHeader(u"X-Evil", u"a\r\nInjected: yes"));
  EXPECT_FALSE(http.setRequestHeader(u"Bad Name", u"v"));
  EXPECT_FALSE(http.open(u"GE T", Url("/")));
}

// The proxy comes from the environment, as for every program of the desktop.
TEST_F(XmlHttpTest, ProxyFromTheEnvironmentCarriesTheRequest) {
  struct SavedVariable {
    const char* name;
    std::optional<std::string> value;
  };
  std::vector<SavedVariable> saved;
  // The values are copied because setenv may invalidate the pointer getenv returned. A variable
  // that was not set is kept as nullopt, so that it is unset again afterwards and not left empty.
  // The two no_proxy spellings are cleared since either could exempt the host from the proxy.
  for (const char* name : {"http_proxy", "no_proxy", "NO_PROXY"}) {
    const char* value = std::getenv(name);
    saved.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
  }
  ::setenv("http_proxy", server_.BaseUrl().c_str(), 1);
  ::unsetenv("no_proxy");
  ::unsetenv("NO_PROXY");
  server_.SetDefaultReply(CannedReply::Text(200, "via proxy"));

  XmlHttpRequest http;
  // Names under .invalid never resolve, so a reply can only have come through the proxy.
  ASSERT_TRUE(http.open(u"GET", u"http://lingvaro.invalid/page?q=1"));
  const bool sent = http.send();
  // The environment is restored before the assertion on the result, because a failing ASSERT
  // returns from the test and would leave the proxy set for later tests.
  for (const auto& variable : saved) {
    if (variable.value) {
      ::setenv(variable.name, variable.value->c_str(), 1);
    } else {
      ::unsetenv(variable.name);
    }
  }
  ASSERT_TRUE(sent) << std::string(http.lastErrorText().begin(), http.lastErrorText().end());
  EXPECT_EQ(http.responseText(), u"via proxy");
  auto request = server_.LastRequest();
  ASSERT_TRUE(request);
  // A proxy is given the absolute URL in the request line, where a server addressed directly would
  // see only /page?q=1.
  EXPECT_EQ(request->target, "http://lingvaro.invalid/page?q=1");
}

// A termination signal makes a synchronous exchange of the thread whose message loop takes the
// signal give up at once, so that the program can end: whether the signal comes while the reply
// is awaited or came before the exchange and waits for the loop. An exchange of another thread
// (a download in the background) is not cut short.
class SignalledTransferTest : public XmlHttpTest {
 protected:
  // Longer than any wait the test makes: a send still waiting this long missed the signal.
  static constexpr std::chrono::seconds kReplyTimeLimit{20};

  void SetUp() override {
    XmlHttpTest::SetUp();
    CannedReply silent;
    silent.stall_before_reply = true;
    server_.SetReply("/silent", silent);
    server_.SetReply("/answered", CannedReply::Text(200, "answered"));
  }

  // Sends a GET to `path` and says whether it arrived.
  bool Get(XmlHttpRequest& http, const std::string& path) const {
    HttpSettings settings = http.settings();
    settings.total_timeout = kReplyTimeLimit;
    http.setSettings(settings);
    // A failed open() skips the send, so false can mean either step; lastError() tells the cause.
    return http.open(u"GET", Url(path)) && http.send();
  }

  // Lives as long as the fixture, so the SIGTERM raised by a test does not end the test program.
  const TerminationSignalsEndSession guard_;
};

TEST_F(SignalledTransferTest, ASignalWhileTheReplyIsAwaitedEndsTheExchangeAtOnce) {
  // The signal is sent only once the server has the request, so it surely falls into the wait for
  // the reply. kill() addresses the whole process; raise() here would direct the signal at this
  // helper thread. If no request comes, no signal is sent and the checks below fail.
  std::thread signaller([this] {
    if (server_.WaitForRequests(1, kReplyTimeLimit))
      ::kill(::getpid(), SIGTERM);
  });
  XmlHttpRequest http;
  const bool sent = Get(http, "/silent");
  // Must come before any check that could leave the test, since destroying a thread that is still
  // joinable terminates the program.
  signaller.join();

  EXPECT_FALSE(sent);
  EXPECT_EQ(http.lastError(), ERROR_INTERNET_OPERATION_CANCELLED)
      << std::string(http.lastErrorText().begin(), http.lastErrorText().end());
  EXPECT_EQ(http.status(), 0);
  EXPECT_TRUE(detail::TerminationSignalWaits()) << "the signal is left for the message loop";
}

// A handler that makes several exchanges in a row gives up each of them, not only the first.
TEST_F(SignalledTransferTest, ASignalThatWaitsForTheLoopEndsEveryLaterExchange) {
  ASSERT_EQ(std::raise(SIGTERM), 0);
  // Giving up the first exchange must not use up the signal, so the second one, on a fresh object,
  // has to end the same way. The silent path makes a missed signal visible: the send would last
  // until its time limit and report another error.
  for (const char* path : {"/silent", "/silent"}) {
    XmlHttpRequest http;
    EXPECT_FALSE(Get(http, path));
    EXPECT_EQ(http.lastError(), ERROR_INTERNET_OPERATION_CANCELLED);
  }
}

TEST_F(SignalledTransferTest, AnExchangeOfAnotherThreadGoesOn) {
  ASSERT_EQ(std::raise(SIGTERM), 0);
  // Stays empty if the exchange fails, so a failure cannot pass for an empty reply.
  std::optional<std::u16string> text;
  std::thread other([&] {
    XmlHttpRequest http;
    if (Get(http, "/answered"))
      text = http.responseText();
  });
  other.join();
  EXPECT_EQ(text, u"answered");
}

}  // namespace
}  // namespace win
