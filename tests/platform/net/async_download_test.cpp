/*
 * Runs downloads against a loopback HTTP server and checks the notifications they post, the events
 * behind those notifications and, for downloads into a file, what is left in the target's folder.
 * The poster is replaced so that each notification number lands in one shared queue; a test takes
 * numbers from it and exchanges them for events with TakeAsyncDownloadEvent. A reply has to be set
 * on the server before the download of its path begins. Tests of unfinished downloads stall the
 * server partway through a body, act on the running download and then release it. The fixtures
 * build on one another: the base one drives the queue, the file one adds a temporary folder and a
 * target in it.
 */
#include "platform/net/async_download.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <fstream>
#include <limits>
#include <mutex>

#include "platform/base/reset.h"
#include "platform/net/http_settings.h"
#include "platform/net/net_testing.h"
#include "platform/system/last_error.h"
#include "platform/system/leftover_files.h"
#include "platform/system/path_text.h"
#include "platform/system/system_testing.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/scoped_temp_dir.h"

namespace win {
namespace {

using test_support::CannedReply;

// Stands in for the UI thread's queue: collects the posted notifications.
struct PostedQueue {
  // Guards the fields below, which the posting thread writes and the test thread reads.
  std::mutex mutex;
  std::condition_variable arrived;
  std::deque<LPARAM> numbers;
  // Window and message of the latest post; SetUp clears the numbers but leaves these two as they
  // were.
  HWND window = nullptr;
  UINT message = 0;
};

// One queue for the whole process, because the poster is a plain function pointer and can carry no
// fixture with it. What one test leaves behind would reach the next, hence the clearing in SetUp.
PostedQueue& Queue() {
  static PostedQueue queue;
  return queue;
}

// Takes the place of the real post and reports success, so the sender goes on as if a window had
// accepted the message. The number is stored under the mutex before the waiters are woken, so a
// woken Next finds it.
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
    // Numbers left over from an earlier test would otherwise be taken for notifications of this
    // one.
    std::lock_guard lock(Queue().mutex);
    Queue().numbers.clear();
  }
  void TearDown() override {
    server_.Stop();
    // The recording poster is still installed while the hooks run, so a notification posted until
    // then goes to the queue and not to the made-up window handle.
    detail::RunResetHooks();
    detail::SetAsyncDownloadPoster(nullptr);
  }

  // Widens the URL byte by byte, which is right for ASCII text such as a loopback address and the
  // short paths used here.
  std::u16string Url(const std::string& path) const {
    const std::string url = server_.Url(path);
    return std::u16string(url.begin(), url.end());
  }

  // The next notification, waiting for the worker to post it (bounded, for a broken worker).
  std::optional<AsyncDownloadEvent> Next() {
    PostedQueue& queue = Queue();
    std::unique_lock lock(queue.mutex);
    // The predicate is tested before the first wait, so a number posted before this call is found
    // at once and no wake-up is lost.
    if (!queue.arrived.wait_for(lock, std::chrono::seconds(30),
                                [&] { return !queue.numbers.empty(); })) {
      return std::nullopt;
    }
    LPARAM number = queue.numbers.front();
    queue.numbers.pop_front();
    // The mutex is released before the number is exchanged for its event, so a worker can post
    // meanwhile. The result is empty when the number no longer stands for an event, as after a
    // cancel.
    lock.unlock();
    return TakeAsyncDownloadEvent(number);
  }

  // Every notification up to and including the completion.
  std::vector<AsyncDownloadEvent> UntilComplete() {
    std::vector<AsyncDownloadEvent> events;
    // Also ends when Next returns nothing, so the list can be empty or lack a completion; callers
    // check for that before they rely on the last event.
    while (auto event = Next()) {
      events.push_back(*event);
      if (event->kind == AsyncDownloadEvent::Kind::kComplete)
        break;
    }
    return events;
  }

  test_support::LoopbackHttpServer server_;
  // An arbitrary non-null value: it is handed to the download and compared with what the poster
  // received, and no window has to exist.
  HWND window_ = reinterpret_cast<HWND>(0x1234);
};

TEST_F(AsyncDownloadTest, ProgressComesInOrderThenCompletionWithTheBytes) {
  CannedReply reply;
  reply.body = std::string(300 * 1024, 'a');
  // A zero byte at the front shows that the body is carried by length: handled as a C string it
  // would come out empty.
  reply.body[0] = '\0';
  server_.SetReply("/file", reply);
  ASSERT_TRUE(BeginAsyncDownload(window_, 0x8001, Url("/file"), u"/tmp/tmp.tmp"));

  auto events = UntilComplete();
  // The least a successful download posts: a progress event for the beginning, one for the end,
  // and the completion.
  ASSERT_GE(events.size(), 3u);
  EXPECT_EQ(Queue().window, window_);
  EXPECT_EQ(Queue().message, 0x8001u);
  EXPECT_EQ(events.front().status_code, BINDSTATUS_BEGINDOWNLOADDATA);
  std::uint64_t last_bytes = 0;
  DWORD last_status = 0;
  // Written as i + 1 < size to leave out the completion, which is checked separately below.
  for (std::size_t i = 0; i + 1 < events.size(); ++i) {
    const auto& e = events[i];
    EXPECT_EQ(e.kind, AsyncDownloadEvent::Kind::kProgress);
    EXPECT_EQ(e.key, u"/tmp/tmp.tmp");
    EXPECT_EQ(e.total, reply.body.size());
    EXPECT_GE(e.bytes_read, last_bytes);
    // Status codes may repeat but not go back. This works as a comparison because
    // BINDSTATUS_BEGINDOWNLOADDATA, BINDSTATUS_DOWNLOADINGDATA and BINDSTATUS_ENDDOWNLOADDATA have
    // rising values.
    EXPECT_GE(e.status_code, last_status);
    last_bytes = e.bytes_read;
    last_status = e.status_code;
  }
  // The last progress event and the completion carry the same status code, so the kind is what
  // tells them apart.
  EXPECT_EQ(events[events.size() - 2].status_code, BINDSTATUS_ENDDOWNLOADDATA);
  EXPECT_EQ(events[events.size() - 2].bytes_read, reply.body.size());
  const auto& done = events.back();
  EXPECT_EQ(done.kind, AsyncDownloadEvent::Kind::kComplete);
  EXPECT_EQ(done.status_code, BINDSTATUS_ENDDOWNLOADDATA);
  EXPECT_EQ(done.total, reply.body.size());
  EXPECT_EQ(std::string(done.data.begin(), done.data.end()), reply.body);
  EXPECT_EQ(RunningAsyncDownloads(), 0u);
}

// One reply that must make a download into memory fail; the name becomes part of the test's name.
struct ErrorCase {
  const char* name;
  CannedReply reply;
};

// GoogleTest finds this by argument-dependent lookup and prints the name where it would otherwise
// dump the bytes of the struct.
void PrintTo(const ErrorCase& c, std::ostream* os) {
  *os << c.name;
}

class AsyncDownloadErrorTest : public AsyncDownloadTest,
                               public ::testing::WithParamInterface<ErrorCase> {};

// Failure shows as status zero with an error code and text. Bytes that arrived before the failure
// are not handed over, and no event, progress included, may claim the end of the data.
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

// Starts from a good reply of 5000 bytes and applies one change, so each case differs from a
// success in a single point. The lambdas capture nothing and therefore convert to the function
// pointer.
CannedReply Reply(void (*apply)(CannedReply&)) {
  CannedReply reply = CannedReply::Text(200, std::string(5000, 'x'));
  apply(reply);
  return reply;
}

// The last two cases have status 200 and fail on length alone: one announces 6000 bytes and sends
// 5000, the other closes the connection after 100 of its 5000.
INSTANTIATE_TEST_SUITE_P(
    Errors, AsyncDownloadErrorTest,
    ::testing::Values(
        ErrorCase{"NotFound", Reply([](CannedReply& r) { r.status = 404; })},
        ErrorCase{"ServerError", Reply([](CannedReply& r) { r.status = 500; })},
        ErrorCase{"ShorterThanAnnounced", Reply([](CannedReply& r) { r.declared_length = 6000; })},
        ErrorCase{"ClosedEarly", Reply([](CannedReply& r) { r.close_after_body_bytes = 100; })}),
    [](const auto& info) { return std::string(info.param.name); });

// Chooses where the bytes would go, since both ways of downloading must treat an error page alike.
struct ErrorPageCase {
  const char* name;
  bool to_file;
};

void PrintTo(const ErrorPageCase& c, std::ostream* os) {
  *os << c.name;
}

class ErrorPageProgressTest : public AsyncDownloadTest,
                              public ::testing::WithParamInterface<ErrorPageCase> {};

// A server's error page is no part of the download: its bytes are never reported as progress, so
// a progress bar does not stand full beside the failure.
TEST_P(ErrorPageProgressTest, CountsNoProgress) {
  CannedReply page = CannedReply::Text(404, std::string(200 * 1024, 'e'), "text/html");
  server_.SetReply("/missing", page);
  test_support::ScopedTempDir folder;
  const std::u16string target = detail::WideFromPath(folder.File("tmp.tmp"));
  // The file's limit of 1 MiB is well above the 200 KiB page, so the failure comes from the status
  // 404 and not from the size.
  ASSERT_TRUE(GetParam().to_file
                  ? BeginAsyncDownloadToFile(window_, 0x8001, Url("/missing"), target, 1u << 20)
                  : BeginAsyncDownload(window_, 0x8001, Url("/missing"), u"memory"));

  const auto events = UntilComplete();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().kind, AsyncDownloadEvent::Kind::kComplete);
  EXPECT_EQ(events.back().status_code, 0u);
  EXPECT_EQ(events.back().http_status, 404);
  // Progress events are allowed but not required here; those that do come must show neither bytes
  // nor a total.
  for (std::size_t i = 0; i + 1 < events.size(); ++i) {
    EXPECT_EQ(events[i].bytes_read, 0u) << "progress " << i;
    EXPECT_EQ(events[i].total, 0u) << "progress " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Sinks, ErrorPageProgressTest,
                         ::testing::Values(ErrorPageCase{"IntoMemory", false},
                                           ErrorPageCase{"IntoFile", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AsyncDownloadTest, CancelledDownloadNotifiesNothingMore) {
  CannedReply reply = CannedReply::Text(200, std::string(5000, 'x'));
  // Holds the reply after 10 of its 5000 bytes, so the download cannot complete before the cancel.
  reply.stall_after_body_bytes = 10;
  server_.SetReply("/slow", reply);
  ASSERT_TRUE(BeginAsyncDownload(window_, 0x8001, Url("/slow"), u"key"));
  // Waits until the server has the request, so the cancel meets a transfer under way and not one
  // still to start.
  ASSERT_TRUE(server_.WaitForRequests(1, std::chrono::seconds(30)));
  EXPECT_FALSE(BeginAsyncDownload(window_, 0x8001, Url("/slow"), u"key"));  // still running
  EXPECT_TRUE(CancelAsyncDownload(u"key"));
  // The first cancel has already removed the download, so the same key now finds nothing to
  // cancel.
  EXPECT_FALSE(CancelAsyncDownload(u"key"));
  EXPECT_EQ(RunningAsyncDownloads(), 0u);
  // The stalled reply is let go before the wait, so no worker is left waiting on the server.
  server_.ReleaseStalls();
  testing::WaitForAsyncDownloadWorkers();

  std::lock_guard lock(Queue().mutex);
  // Numbers posted before the cancel may still be queued. The cancel cannot take them back, so
  // each of them must lead to no event.
  for (LPARAM number : Queue().numbers)
    EXPECT_FALSE(TakeAsyncDownloadEvent(number));
}

struct LimitCase {
  const char* name;
  CannedReply reply;
};

void PrintTo(const LimitCase& c, std::ostream* os) {
  *os << c.name;
}

// The body is generated up to the largest size_t and its length is not announced, so the receiver
// learns nothing from the headers and has to stop by itself.
CannedReply EndlessReply() {
  CannedReply reply;
  reply.generated_body_bytes = std::numeric_limits<std::size_t>::max();
  reply.unannounced_length = true;
  return reply;
}

class AsyncDownloadLimitTest : public AsyncDownloadTest,
                               public ::testing::WithParamInterface<LimitCase> {};

// A download into memory is held to its own limit by its transfer, whatever the window thread
// does: a reply without end stops at the limit, one that announces more is refused before its
// body.
TEST_P(AsyncDownloadLimitTest, TransferStopsAtTheDownloadsOwnLimit) {
  constexpr std::uint64_t kLimit = 1u << 20;
  server_.SetReply("/f", GetParam().reply);
  AsyncDownloadLimits limits;
  limits.max_bytes = kLimit;
  ASSERT_TRUE(BeginAsyncDownload(window_, 0x8001, Url("/f"), u"key", nullptr, limits));
  const auto events = UntilComplete();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().error, ERROR_FILE_TOO_LARGE);
  // The peak is checked as well as the outcome: a download that buffered past the limit and failed
  // afterwards would give the same error.
  EXPECT_LE(testing::MostAsyncDownloadBytesHeld(), kLimit);
  // Taking the completion has released whatever the download held.
  EXPECT_EQ(testing::AsyncDownloadBytesHeld(), 0u);
}

// The two cases reach the limit from different sides: one has no announced length and is cut off
// while running, the other announces 1048577 bytes, one more than the limit of 1048576.
INSTANTIATE_TEST_SUITE_P(
    Replies, AsyncDownloadLimitTest,
    ::testing::Values(LimitCase{"WithoutEnd", EndlessReply()},
                      LimitCase{"AnnouncingMore",
                                CannedReply::Text(200, std::string((1u << 20) + 1, 'x'))}),
    [](const auto& info) { return std::string(info.param.name); });

// The check of the bytes so far stops a download as soon as it refuses them, before the rest.
TEST_F(AsyncDownloadTest, CheckStopsTheDownloadWhereItRefusesTheBytes) {
  CannedReply reply = EndlessReply();
  server_.SetReply("/f", reply);
  // Atomic because the check may run on a worker while the test thread waits. It is captured by
  // reference, so it has to outlive the download.
  std::atomic<std::uint64_t> checked{0};
  AsyncDownloadLimits limits;
  limits.check = [&checked](std::string_view bytes) {
    checked = bytes.size();
    // Accepts an empty prefix and refuses anything longer, so the first bytes to arrive end the
    // download.
    return bytes.empty();
  };
  ASSERT_TRUE(BeginAsyncDownload(window_, 0x8001, Url("/f"), u"key", nullptr, limits));
  const auto events = UntilComplete();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().error, ERROR_INVALID_DATA);
  EXPECT_GT(checked, 0u);
  // No more was held than the check had seen when it refused, so nothing was gathered after the
  // refusal.
  EXPECT_LE(testing::MostAsyncDownloadBytesHeld(), checked);
}

// A completion that holds a download's bytes and is never taken (its window went) is dropped
// with them when the download is cancelled, though it has completed.
TEST_F(AsyncDownloadTest, CancelDropsTheBytesOfACompletionNotTaken) {
  constexpr std::size_t kBytes = 1u << 20;
  server_.SetReply("/f", CannedReply::Text(200, std::string(kBytes, 'x')));
  ASSERT_TRUE(BeginAsyncDownload(window_, 0x8001, Url("/f"), u"key"));
  {
    std::unique_lock lock(Queue().mutex);
    // Watches the count of running downloads instead of calling Next, which would take the
    // completion; this test needs it left untaken.
    ASSERT_TRUE(Queue().arrived.wait_for(lock, std::chrono::seconds(30),
                                         [] { return RunningAsyncDownloads() == 0; }));
  }
  EXPECT_EQ(testing::AsyncDownloadBytesHeld(), kBytes);

  // Returns false because no download with this key is running any more, yet it still drops the
  // completion's bytes, as the count below shows.
  EXPECT_FALSE(CancelAsyncDownload(u"key"));

  EXPECT_EQ(testing::AsyncDownloadBytesHeld(), 0u);
  std::lock_guard lock(Queue().mutex);
  for (LPARAM number : Queue().numbers)
    EXPECT_FALSE(TakeAsyncDownloadEvent(number));
}

TEST_F(AsyncDownloadTest, RefusesOtherSchemesAndNotifiesARefusedConnection) {
  DWORD error = 0;
  EXPECT_FALSE(BeginAsyncDownload(window_, 0x8001, u"file:///etc/passwd", u"k", &error));
  EXPECT_EQ(error, ERROR_INTERNET_UNRECOGNIZED_SCHEME);
  // An empty URL is refused at the call as well, so it posts no notification.
  EXPECT_FALSE(BeginAsyncDownload(window_, 0x8001, u"", u"k", &error));

  std::u16string url;
  {
    // Lives just long enough to give a URL with a real port; once the block ends, nothing listens
    // there and the connection is refused.
    test_support::LoopbackHttpServer closed;
    const std::string text = closed.Url("/x");
    url.assign(text.begin(), text.end());
  }
  ASSERT_TRUE(BeginAsyncDownload(window_, 0x8001, url, u"k"));
  auto events = UntilComplete();
  // Without a connection there is no progress to report: the failed completion is the sole event.
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].status_code, 0u);
  EXPECT_EQ(events[0].error, ERROR_INTERNET_CANNOT_CONNECT);
}

// Downloads into a file: the target changes only when the whole reply arrived.
class DownloadToFileTest : public AsyncDownloadTest {
 protected:
  static constexpr std::uint64_t kLimit = 16u << 20;

  // The target path is also the download's key: it comes back in the events and is what a cancel
  // is given.
  std::u16string Target() const { return detail::WideFromPath(folder_.File("tmp.tmp")); }
  // A missing file reads as an empty string, so comparing with "old" also catches a target that
  // was deleted.
  std::string TargetBytes() const {
    std::ifstream in(folder_.File("tmp.tmp"), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void PutTarget(const std::string& bytes) const {
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before a download starts.
    std::ofstream(folder_.File("tmp.tmp"), std::ios::binary) << bytes;
  }
  // Starts a download of `body` from "/slow" that stalls halfway until the server releases it;
  // true once its first bytes are written (their progress arrived).
  bool StartStalledHalfway(const std::string& body) {
    CannedReply reply = CannedReply::Text(200, body);
    reply.stall_after_body_bytes = body.size() / 2;
    server_.SetReply("/slow", reply);
    if (!BeginAsyncDownloadToFile(window_, 0x8001, Url("/slow"), Target(), kLimit))
      return false;
    // Takes the events up to the first with bytes off the queue, so a later UntilComplete returns
    // just those that follow.
    while (auto event = Next()) {
      if (event->bytes_read > 0)
        return true;
    }
    return false;
  }
  // Runs one download to its end and returns the completion, or a default event if none came. It
  // uses EXPECT because the ASSERT macros return without a value and so need a void function.
  AsyncDownloadEvent Download(const std::string& path, std::uint64_t max_bytes = kLimit) {
    EXPECT_TRUE(BeginAsyncDownloadToFile(window_, 0x8001, Url(path), Target(), max_bytes));
    auto events = UntilComplete();
    EXPECT_FALSE(events.empty());
    return events.empty() ? AsyncDownloadEvent{} : events.back();
  }

  test_support::ScopedTempDir folder_;
};

TEST_F(DownloadToFileTest, ReplacesAnOlderLongerFileWholeAndKeepsNoDataInMemory) {
  std::string body(300 * 1024, 'n');
  body[0] = '\0';
  server_.SetReply("/file", CannedReply::Text(200, body, "application/octet-stream"));
  // The old file is 100 KiB longer than the new body, so writing over it in place would leave a
  // tail of 'o' behind.
  PutTarget(std::string(400 * 1024, 'o'));

  const AsyncDownloadEvent done = Download("/file");

  EXPECT_EQ(done.status_code, BINDSTATUS_ENDDOWNLOADDATA);
  EXPECT_EQ(done.key, Target());
  EXPECT_EQ(done.bytes_read, body.size());
  EXPECT_EQ(done.total, body.size());
  EXPECT_TRUE(done.data.empty());
  EXPECT_EQ(TargetBytes(), body);
  // With the target as the one name in the folder, no partial file has stayed beside it.
  EXPECT_EQ(folder_.Names(), std::vector<std::string>{"tmp.tmp"});
}

TEST_F(DownloadToFileTest, AFileIsHeldToItsOwnLimitNotToTheLimitOfRepliesInMemory) {
  HttpSettings settings;
  // The 3 MiB body lies between the two limits: above the 1 MiB for replies in memory, below the 4
  // MiB given to the file download. The same reply must therefore fail one way and succeed the
  // other.
  settings.max_reply_bytes = 1 << 20;
  SetHttpSettings(settings);
  CannedReply big;
  big.generated_body_bytes = 3u << 20;
  server_.SetReply("/big", big);

  ASSERT_TRUE(BeginAsyncDownload(window_, 0x8001, Url("/big"), u"memory"));
  EXPECT_EQ(UntilComplete().back().error, ERROR_FILE_TOO_LARGE);
  const AsyncDownloadEvent done = Download("/big", 4u << 20);
  EXPECT_EQ(done.status_code, BINDSTATUS_ENDDOWNLOADDATA);
  EXPECT_EQ(TargetBytes().size(), 3u << 20);
}

// A reply that takes longer than the total time-out of replies in memory still completes into a
// file: both start at once, the file download is released only after the one in memory timed
// out.
TEST_F(DownloadToFileTest, ASlowFileOutlastsTheTotalTimeOut) {
  HttpSettings settings;
  settings.total_timeout = std::chrono::milliseconds(200);
  SetHttpSettings(settings);
  CannedReply slow = CannedReply::Text(200, std::string(5000, 's'));
  slow.stall_after_body_bytes = 100;
  server_.SetReply("/slow", slow);

  // The file download starts first, so it has been running for longer when the one in memory times
  // out.
  ASSERT_TRUE(BeginAsyncDownloadToFile(window_, 0x8001, Url("/slow"), Target(), kLimit));
  ASSERT_TRUE(BeginAsyncDownload(window_, 0x8001, Url("/slow"), u"memory"));
  std::optional<AsyncDownloadEvent> file_done;
  for (;;) {
    auto event = Next();
    ASSERT_TRUE(event);
    if (event->kind != AsyncDownloadEvent::Kind::kComplete)
      continue;
    // Events of both downloads arrive mixed in one queue, and the key tells whose completion this
    // is.
    if (event->key == u"memory") {
      EXPECT_EQ(event->error, ERROR_INTERNET_TIMEOUT);
      // Released at this point and not earlier, so the file download has to sit through the
      // time-out before it gets its remaining bytes.
      server_.ReleaseStalls();
    } else {
      file_done = event;
      break;
    }
  }
  EXPECT_EQ(file_done->status_code, BINDSTATUS_ENDDOWNLOADDATA)
      << std::string(file_done->error_text.begin(), file_done->error_text.end());
  EXPECT_EQ(TargetBytes(), slow.body);
}

TEST_F(DownloadToFileTest, AStalledFileFailsAtTheLowSpeedLimit) {
  HttpSettings settings;
  // Asks for 1 MiB per second over one second. The server sends 100 bytes and then nothing, so the
  // transfer falls below that and fails, though no total time-out applies to a file.
  settings.low_speed_bytes_per_second = 1 << 20;
  settings.low_speed_time = std::chrono::seconds(1);
  SetHttpSettings(settings);
  CannedReply stalled = CannedReply::Text(200, std::string(5000, 's'));
  stalled.stall_after_body_bytes = 100;
  server_.SetReply("/stalled", stalled);
  PutTarget("old");

  const AsyncDownloadEvent done = Download("/stalled");

  EXPECT_EQ(done.status_code, 0u);
  EXPECT_EQ(done.error, ERROR_INTERNET_TIMEOUT);
  EXPECT_EQ(TargetBytes(), "old");
  EXPECT_EQ(folder_.Names(), std::vector<std::string>{"tmp.tmp"});
  server_.ReleaseStalls();
}

struct FileFaultCase {
  const char* name;
  // The file operation to fail, or empty when the reply itself is at fault.
  std::optional<testing::FileOperation> failing;  // else a fault of the reply
  void (*reply)(CannedReply&);
  // Serves twice: as the error injected into the file operation and as the one expected in the
  // completion.
  DWORD error;
};

void PrintTo(const FileFaultCase& fault, std::ostream* out) {
  *out << fault.name;
}

class DownloadToFileFaultTest : public DownloadToFileTest,
                                public ::testing::WithParamInterface<FileFaultCase> {};

TEST_P(DownloadToFileFaultTest, LeavesTheOldFileAndNoPartialFile) {
  CannedReply reply = CannedReply::Text(200, std::string(200 * 1024, 'n'));
  GetParam().reply(reply);
  server_.SetReply("/file", reply);
  PutTarget("old");
  // Armed after the old file is in place and directly before the download, so the failure falls on
  // the download's own file operation.
  if (GetParam().failing)
    testing::FailNextFileOperation(*GetParam().failing, GetParam().error);

  const AsyncDownloadEvent done = Download("/file");

  EXPECT_EQ(done.status_code, 0u);
  EXPECT_EQ(done.error, GetParam().error);
  EXPECT_FALSE(done.error_text.empty());
  EXPECT_EQ(TargetBytes(), "old");
  EXPECT_EQ(folder_.Names(), std::vector<std::string>{"tmp.tmp"});
}

// The cases follow a download from the reply through creating, writing and flushing the file to
// the final move. In the last one the body is complete on disk and the old file must still
// survive.
INSTANTIATE_TEST_SUITE_P(
    Faults, DownloadToFileFaultTest,
    ::testing::Values(FileFaultCase{"NotFound", std::nullopt,
                                    [](CannedReply& r) { r.status = 404; },
                                    ERROR_INTERNET_INTERNAL_ERROR},
                      FileFaultCase{"ClosedEarly", std::nullopt,
                                    [](CannedReply& r) { r.close_after_body_bytes = 1000; },
                                    ERROR_INTERNET_CONNECTION_ABORTED},
                      FileFaultCase{"CreateFails", testing::FileOperation::kCreate,
                                    [](CannedReply&) {}, ERROR_ACCESS_DENIED},
                      FileFaultCase{"DiskFull", testing::FileOperation::kWrite, [](CannedReply&) {},
                                    ERROR_DISK_FULL},
                      FileFaultCase{"FlushFails", testing::FileOperation::kFlush,
                                    [](CannedReply&) {}, ERROR_WRITE_FAULT},
                      FileFaultCase{"RenameFails", testing::FileOperation::kMove,
                                    [](CannedReply&) {}, ERROR_ACCESS_DENIED}),
    [](const auto& info) { return std::string(info.param.name); });

struct FileLimitCase {
  const char* name;
  void (*reply)(CannedReply&);
  std::uint64_t max_bytes;
  DWORD error;           // ERROR_SUCCESS: the download completes
  bool nothing_written;  // refused before any byte reached the file
};

void PrintTo(const FileLimitCase& c, std::ostream* out) {
  *out << c.name;
}

class DownloadToFileLimitTest : public DownloadToFileTest,
                                public ::testing::WithParamInterface<FileLimitCase> {};

// What a server announces is weighed before anything is written: more than the download's limit,
// or more than its folder's free space, is refused; a reply that announces nothing is stopped at
// the limit.
TEST_P(DownloadToFileLimitTest, HoldsTheDownloadToItsLimitAndTheFreeSpace) {
  // Exactly 65536 bytes, the size the limits of the cases are set against.
  CannedReply reply = CannedReply::Text(200, std::string(64 * 1024, 'n'));
  GetParam().reply(reply);
  server_.SetReply("/file", reply);
  PutTarget("old");
  // Atomic because the observer may be called from a worker.
  std::atomic<int> writes{0};
  testing::SetFileOperationObserver([&](testing::FileOperation operation, const std::u16string&) {
    if (operation == testing::FileOperation::kWrite)
      ++writes;
  });

  const AsyncDownloadEvent done = Download("/file", GetParam().max_bytes);
  // Removed before the checks, since the observer refers to the local counter and must not outlive
  // it.
  testing::SetFileOperationObserver(nullptr);

  EXPECT_EQ(done.error, GetParam().error)
      << std::string(done.error_text.begin(), done.error_text.end());
  EXPECT_EQ(folder_.Names(), std::vector<std::string>{"tmp.tmp"});
  if (GetParam().error == ERROR_SUCCESS) {
    EXPECT_EQ(done.status_code, BINDSTATUS_ENDDOWNLOADDATA);
    EXPECT_EQ(TargetBytes(), reply.body);
  } else {
    EXPECT_EQ(done.status_code, 0u);
    EXPECT_FALSE(done.error_text.empty());
    EXPECT_EQ(TargetBytes(), "old");
  }
  // Checked just for the cases refused on the announced length; one stopped while running may have
  // written some bytes to the partial file first.
  if (GetParam().nothing_written) {
    EXPECT_EQ(writes.load(), 0);
  }
}

// The limit is inclusive: 65536 bytes pass a limit of 65536 and are refused at 65535. The same
// holds with no length announced, where the body has to be counted as it arrives.
INSTANTIATE_TEST_SUITE_P(
    Limits, DownloadToFileLimitTest,
    ::testing::Values(
        FileLimitCase{"AnnouncedAtTheLimit", [](CannedReply&) {}, 64 * 1024, ERROR_SUCCESS, false},
        FileLimitCase{"AnnouncedOverTheLimit", [](CannedReply&) {}, 64 * 1024 - 1,
                      ERROR_FILE_TOO_LARGE, true},
        FileLimitCase{"UnannouncedAtTheLimit", [](CannedReply& r) { r.unannounced_length = true; },
                      64 * 1024, ERROR_SUCCESS, false},
        FileLimitCase{"UnannouncedRunsPastTheLimit",
                      [](CannedReply& r) {
                        r.unannounced_length = true;
                        r.generated_body_bytes = 8u << 20;
                      },
                      1u << 20, ERROR_FILE_TOO_LARGE, false},
        // A server announcing an exabyte that no disk here holds (the limit lets it through).
        FileLimitCase{"AnnouncedOverTheFreeSpace",
                      [](CannedReply& r) { r.declared_length = std::size_t{1} << 60; },
                      ~std::uint64_t{0}, ERROR_DISK_FULL, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DownloadToFileTest, CancelledDownloadRemovesItsPartialFile) {
  PutTarget("old");
  // Stalls after 256 KiB of the 512 KiB, with bytes already written to the partial file.
  ASSERT_TRUE(StartStalledHalfway(std::string(512 * 1024, 'x')));
  EXPECT_EQ(folder_.Names().size(), 2u) << "the partial file beside the target";

  EXPECT_TRUE(CancelAsyncDownload(Target()));
  server_.ReleaseStalls();
  // The folder is looked at once the workers have ended, so a removal done by a worker is finished
  // by then.
  testing::WaitForAsyncDownloadWorkers();

  EXPECT_EQ(TargetBytes(), "old");
  EXPECT_EQ(folder_.Names(), std::vector<std::string>{"tmp.tmp"});
}

// The partial file of a running download is known as the target's, and left alone by the sweep
// of leftovers while the download holds it; the download then completes.
TEST_F(DownloadToFileTest, ARunningDownloadsPartialFileIsNoLeftover) {
  const std::string body(512 * 1024, 'x');
  ASSERT_TRUE(StartStalledHalfway(body));
  const std::vector<std::string> running = folder_.Names();
  // No old target was put in place, so the single name is the partial file; the target does not
  // exist yet.
  ASSERT_EQ(running.size(), 1u);
  EXPECT_EQ(detail::WorkedOnName(running[0]), "tmp.tmp");
  // Zero files deleted: the sweep is given the target and has to pass over the partial file that
  // belongs to it.
  EXPECT_EQ(DeleteAbandonedFilesW(Target().c_str()), 0u);
  EXPECT_EQ(folder_.Names(), running);

  server_.ReleaseStalls();
  const auto events = UntilComplete();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().status_code, BINDSTATUS_ENDDOWNLOADDATA);
  // A complete body shows that the sweep did not disturb the file while the second half was still
  // to be written.
  EXPECT_EQ(TargetBytes(), body);
  EXPECT_EQ(folder_.Names(), std::vector<std::string>{"tmp.tmp"});
}

}  // namespace
}  // namespace win
