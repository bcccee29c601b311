// The bounds of the synchronous exchanges that the window waits through: what each caller asks
// for, and the HTTP object holding a real exchange to them.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "core/http_fetch.h"
#include "core/platform_services.h"
#include "core/request_body.h"
#include "core/translation_client.h"
#include "platform/base/reset.h"
#include "tests/core/core_fakes.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/utf8_text.h"

namespace core {
namespace {

using namespace std::chrono_literals;
using test_support::CannedReply;

// The two bounds are ceilings chosen by the test, not the exact limits: a caller may ask for less
// and still pass.
struct CallerCase {
  const char* name;
  // Makes the caller's one exchange through `http`.
  std::function<void(HttpClient& http)> call;
  std::chrono::milliseconds longest_wait;
  std::size_t largest_reply;
};

void PrintTo(const CallerCase& c, std::ostream* os) {
  *os << c.name;
}

// Runs a whole translation on fakes so that the given client sees the request a real one would.
// The window handle 1 is no real window; it serves as the key under which the fake panes hold the
// source text.
void Translate(HttpClient& http) {
  SharedState state;
  state.hEditSource = reinterpret_cast<win::HWND>(std::uintptr_t{1});
  state.sLangInto = u"de";
  testing::FakeTranslatorHost host;
  testing::FakePaneTexts panes;
  testing::FakeFileSystem files;
  testing::FakeSystemServices system;
  panes.texts[state.hEditSource] = u"text";
  TranslationClient client(state, host, {panes, http, files, system}, ServiceAddresses{});
  client.fanYi(false);
}

class CallerLimitTest : public ::testing::TestWithParam<CallerCase> {};

// A server that accepts and never answers holds the window no longer than a person waits, and a
// reply larger than its use fails as no reply does.
TEST_P(CallerLimitTest, AsksForABoundedExchange) {
  testing::FakeHttpClient http;
  GetParam().call(http);
  // Stops the test here when the caller made no request, since the next line indexes the first
  // one. More than one fails as well, because the limits of the others would go unchecked.
  ASSERT_EQ(http.requests.size(), 1u);
  const HttpLimits& limits = http.requests[0].limits;
  // A limit of zero would pass the ceiling check below, so the lower bound is checked separately,
  // for the size as for the time.
  EXPECT_GT(limits.total_time, 0ms);
  EXPECT_LE(limits.total_time, GetParam().longest_wait);
  EXPECT_GT(limits.max_reply_bytes, 0u);
  EXPECT_LE(limits.max_reply_bytes, GetParam().largest_reply);
}

// The list and record fetches may take 10 seconds and 16 or 64 KiB; a translation gets 20 seconds
// and 1u << 20, which is 1,048,576 bytes. The case name becomes part of the test name, so it must
// be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Callers, CallerLimitTest,
                         ::testing::Values(CallerCase{"UpdateRecord",
                                                      [](HttpClient& http) {
                                                        testing::FakeSystemServices system;
                                                        HttpGetBody(http, system,
                                                                    u"http://127.0.0.1:1/u", true);
                                                      },
                                                      10s, 16 * 1024},
                                           CallerCase{"AdList",
                                                      [](HttpClient& http) {
                                                        testing::FakeSystemServices system;
                                                        HttpGetBody(http, system,
                                                                    u"http://127.0.0.1:1/a", false);
                                                      },
                                                      10s, 64 * 1024},
                                           CallerCase{"SiteOrTickerList",
                                                      [](HttpClient& http) {
                                                        HttpGetText(http, u"http://127.0.0.1:1/c");
                                                      },
                                                      10s, 64 * 1024},
                                           CallerCase{"Translation", &Translate, 20s, 1u << 20}),
                         [](const auto& info) { return std::string(info.param.name); });

// The HTTP object under the core: each exchange held to the limits its caller gave.
class XmlHttpClientLimitTest : public ::testing::Test {
 protected:
  void TearDown() override {
    server_.Stop();
    win::detail::RunResetHooks();
  }

  // The server gives its address as bytes while the client takes UTF-16, hence the conversion.
  std::u16string Url(const std::string& path) const {
    return test_support::Utf16(server_.Url(path));
  }

  test_support::LoopbackHttpServer server_;
  XmlHttpClient http_;
};

// Lets a stalled server answer after a long while, unless the exchange gave up first: an
// exchange that ignores its time limit then gets the late reply instead of failing.
class LateRelease {
 public:
  explicit LateRelease(test_support::LoopbackHttpServer& server)
      : thread_([this, &server] {
          std::unique_lock lock(mutex_);
          // wait_for returns the predicate's value, so it is false only when 30 seconds have
          // passed with done_ still unset. The predicate also covers a destructor that sets the
          // flag before this thread starts to wait: it then returns at once.
          if (!done_changed_.wait_for(lock, 30s, [this] { return done_; }))
            server.ReleaseStalls();
        }) {}
  ~LateRelease() {
    {
      // The flag changes under the mutex, so the change cannot fall between the thread's check and
      // its wait and be missed. The inner block frees the mutex before the notification, and the
      // join keeps the members alive until the thread has ended.
      std::lock_guard lock(mutex_);
      done_ = true;
    }
    done_changed_.notify_all();
    thread_.join();
  }

 private:
  std::mutex mutex_;
  std::condition_variable done_changed_;
  bool done_ = false;
  // Must stay the last member: members are built in declaration order, and the thread uses the
  // mutex, the condition and the flag as soon as it starts.
  std::thread thread_;
};

TEST_F(XmlHttpClientLimitTest, AServerThatNeverAnswersIsGivenUpAtTheTimeLimit) {
  // A complete reply with status 200, so an exchange that outwaits its limit would succeed and
  // fail the checks below.
  CannedReply silent = CannedReply::Text(200, "=LVC_ADCD=late|reply");
  silent.stall_before_reply = true;
  server_.SetDefaultReply(silent);
  // Two exchanges at 200 ms need about 0.4 seconds, far below the 30 seconds after which
  // LateRelease lets the server answer.
  const HttpLimits limits{200ms, 1024};
  {
    // The block ends the helper thread before the request count is read.
    LateRelease release(server_);
    EXPECT_FALSE(http_.Get(Url("/list"), limits).has_value());
    EXPECT_FALSE(http_.Post(Url("/translate_t"), kFormContentType, u"text=a", limits).has_value());
  }
  // Both requests reached the server, so the failures above come from waiting and not from a
  // refused connection.
  EXPECT_EQ(server_.RequestCount(), 2u);
  server_.ReleaseStalls();
}

struct SizeCase {
  const char* name;
  std::size_t body_bytes;
  bool arrives;
};

void PrintTo(const SizeCase& c, std::ostream* os) {
  *os << c.name;
}

// Takes the parameter through WithParamInterface because the base fixture already derives from
// Test; TestWithParam would bring in a second Test base.
class XmlHttpClientSizeTest : public XmlHttpClientLimitTest,
                              public ::testing::WithParamInterface<SizeCase> {};

TEST_P(XmlHttpClientSizeTest, AReplyOverTheSizeLimitIsNoReply) {
  server_.SetDefaultReply(CannedReply::Text(200, std::string(GetParam().body_bytes, 'r')));
  // Ten seconds is ample for a local reply, so the size alone decides. The limit is inclusive:
  // 4096 bytes arrive and 4097 do not.
  const HttpLimits limits{10s, 4096};
  const auto got = http_.Get(Url("/file"), limits);
  const auto posted = http_.Post(Url("/translate_t"), kFormContentType, u"text=a", limits);
  EXPECT_EQ(got.has_value(), GetParam().arrives);
  EXPECT_EQ(posted.has_value(), GetParam().arrives);
  if (got) {
    EXPECT_EQ(got->body.size(), GetParam().body_bytes);
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, XmlHttpClientSizeTest,
                         ::testing::Values(SizeCase{"AtTheLimit", 4096, true},
                                           SizeCase{"OneByteOver", 4097, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace core
