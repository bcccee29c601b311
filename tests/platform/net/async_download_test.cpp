#include "platform/net/async_download.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

#include "platform/base/reset.h"
#include "platform/net/net_testing.h"
#include "platform/system/last_error.h"
#include "tests/support/loopback_http_server.h"

namespace win {
namespace {

using test_support::CannedReply;

// Stands in for the UI thread's queue: collects the posted notifications.
struct PostedQueue {
  std::mutex mutex;
  std::condition_variable arrived;
  std::deque<LPARAM> numbers;
  HWND window = nullptr;
  UINT message = 0;
};

PostedQueue& Queue() {
  static PostedQueue queue;
  return queue;
}

BOOL RecordPost(HWND window, UINT message, WPARAM, LPARAM number) {
  PostedQueue& queue = Queue();
  std::lock_guard lock(queue.mutex);
  queue.window = window;
  queue.message = message;
  queue.numbers.push_back(number);
  queue.arrived.notify_all();
  return TRUE;
}

class AsyncDownloadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    detail::SetAsyncDownloadPoster(&RecordPost);
    std::lock_guard lock(Queue().mutex);
    Queue().numbers.clear();
  }
  void TearDown() override {
    server_.Stop();
    detail::RunResetHooks();
    detail::SetAsyncDownloadPoster(nullptr);
  }

  std::u16string Url(const std::string& path) const {
    const std::string url = server_.Url(path);
    return std::u16string(url.begin(), url.end());
  }

  // The next notification, waiting for the worker to post it (bounded, for a broken worker).
  std::optional<AsyncDownloadEvent> Next() {
    PostedQueue& queue = Queue();
    std::unique_lock lock(queue.mutex);
    if (!queue.arrived.wait_for(lock, std::chrono::seconds(30),
                                [&] { return !queue.numbers.empty(); })) {
      return std::nullopt;
    }
    LPARAM number = queue.numbers.front();
    queue.numbers.pop_front();
    lock.unlock();
    return TakeAsyncDownloadEvent(number);
  }

  // Every notification up to and including the completion.
  std::vector<AsyncDownloadEvent> UntilComplete() {
    std::vector<AsyncDownloadEvent> events;
    while (auto event = Next()) {
      events.push_back(*event);
      if (event->kind == AsyncDownloadEvent::Kind::kComplete)
        break;
    }
    return events;
  }

  test_support::LoopbackHttpServer server_;
  HWND window_ = reinterpret_cast<HWND>(0x1234);
};

TEST_F(AsyncDownloadTest, ProgressComesInOrderThenCompletionWithTheBytes) {
  CannedReply reply;
  reply.body = std::string(300 * 1024, 'a');
  reply.body[0] = '\0';
  server_.SetReply("/file", reply);
  ASSERT_TRUE(BeginAsyncDownload(window_, 0x8001, Url("/file"), u"/tmp/tmp.tmp"));

  auto events = UntilComplete();
  ASSERT_GE(events.size(), 3u);
  EXPECT_EQ(Queue().window, window_);
  EXPECT_EQ(Queue().message, 0x8001u);
  EXPECT_EQ(events.front().status_code, BINDSTATUS_BEGINDOWNLOADDATA);
  std::uint64_t last_bytes = 0;
  DWORD last_status = 0;
  for (std::size_t i = 0; i + 1 < events.size(); ++i) {
    const auto& e = events[i];
    EXPECT_EQ(e.kind, AsyncDownloadEvent::Kind::kProgress);
    EXPECT_EQ(e.key, u"/tmp/tmp.tmp");
    EXPECT_EQ(e.total, reply.body.size());
    EXPECT_GE(e.bytes_read, last_bytes);
    EXPECT_GE(e.status_code, last_status);
    last_bytes = e.bytes_read;
    last_status = e.status_code;
  }
  EXPECT_EQ(events[events.size() - 2].status_code, BINDSTATUS_ENDDOWNLOADDATA);
  EXPECT_EQ(events[events.size() - 2].bytes_read, reply.body.size());
  const auto& done = events.back();
  EXPECT_EQ(done.kind, AsyncDownloadEvent::Kind::kComplete);
  EXPECT_EQ(done.status_code, BINDSTATUS_ENDDOWNLOADDATA);
  EXPECT_EQ(done.total, reply.body.size());
  EXPECT_EQ(std::string(done.data.begin(), done.data.end()), reply.body);
  EXPECT_EQ(RunningAsyncDownloads(), 0u);
}

struct ErrorCase {
  const char* name;
  CannedReply reply;
};

void PrintTo(const ErrorCase& c, std::ostream* os) {
  *os << c.name;
}

class AsyncDownloadErrorTest : public AsyncDownloadTest,
                               public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(AsyncDownloadErrorTest, CompletesWithStatusZero) {
  server_.SetReply("/f", GetParam().reply);
  ASSERT_TRUE(BeginAsyncDownload(window_, 0x8001, Url("/f"), u"key"));
  auto events = UntilComplete();
  ASSERT_FALSE(events.empty());
  const auto& done = events.back();
  EXPECT_EQ(done.kind, AsyncDownloadEvent::Kind::kComplete);
  EXPECT_EQ(done.status_code, 0u);
  EXPECT_NE(done.error, 0u);
  EXPECT_FALSE(done.error_text.empty());
  EXPECT_TRUE(done.data.empty());
  for (const auto& e : events)
    EXPECT_NE(e.status_code, BINDSTATUS_ENDDOWNLOADDATA);
}

CannedReply Reply(void (*apply)(CannedReply&)) {
  CannedReply reply = CannedReply::Text(200, std::string(5000, 'x'));
  apply(reply);
  return reply;
}

INSTANTIATE_TEST_SUITE_P(
    Errors, AsyncDownloadErrorTest,
    ::testing::Values(
        ErrorCase{"NotFound", Reply([](CannedReply& r) { r.status = 404; })},
        ErrorCase{"ServerError", Reply([](CannedReply& r) { r.status = 500; })},
        ErrorCase{"ShorterThanAnnounced", Reply([](CannedReply& r) { r.declared_length = 6000; })},
        ErrorCase{"ClosedEarly", Reply([](CannedReply& r) { r.close_after_body_bytes = 100; })}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AsyncDownloadTest, CancelledDownloadNotifiesNothingMore) {
  CannedReply reply = CannedReply::Text(200, std::string(5000, 'x'));
  reply.stall_after_body_bytes = 10;
  server_.SetReply("/slow", reply);
  ASSERT_TRUE(BeginAsyncDownload(window_, 0x8001, Url("/slow"), u"key"));
  ASSERT_TRUE(server_.WaitForRequests(1, std::chrono::seconds(30)));
  EXPECT_FALSE(BeginAsyncDownload(window_, 0x8001, Url("/slow"), u"key"));  // still running
  EXPECT_TRUE(CancelAsyncDownload(u"key"));
  EXPECT_FALSE(CancelAsyncDownload(u"key"));
  EXPECT_EQ(RunningAsyncDownloads(), 0u);
  server_.ReleaseStalls();
  testing::WaitForAsyncDownloadWorkers();

  std::lock_guard lock(Queue().mutex);
  for (LPARAM number : Queue().numbers)
    EXPECT_FALSE(TakeAsyncDownloadEvent(number));
}

TEST_F(AsyncDownloadTest, RefusesOtherSchemesAndNotifiesARefusedConnection) {
  DWORD error = 0;
  EXPECT_FALSE(BeginAsyncDownload(window_, 0x8001, u"file:///etc/passwd", u"k", &error));
  EXPECT_EQ(error, ERROR_INTERNET_UNRECOGNIZED_SCHEME);
  EXPECT_FALSE(BeginAsyncDownload(window_, 0x8001, u"", u"k", &error));

  std::u16string url;
  {
    test_support::LoopbackHttpServer closed;
    const std::string text = closed.Url("/x");
    url.assign(text.begin(), text.end());
  }
  ASSERT_TRUE(BeginAsyncDownload(window_, 0x8001, url, u"k"));
  auto events = UntilComplete();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].status_code, 0u);
  EXPECT_EQ(events[0].error, ERROR_INTERNET_CANNOT_CONNECT);
}

}  // namespace
}  // namespace win
