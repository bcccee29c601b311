/*
 * Runs a Downloader against a local test server and checks the events it raises and the files it
 * leaves. The fixture gives the control a host window and connects a handler to four of its
 * signals; the handlers copy what they get into one shared record. A typical test sets the
 * server's reply, calls BeginDown, runs the message loop until the batch is reported over, and
 * then compares the record, the entries and the folder. The reply has to be set before the loop
 * runs, and the loop has to run before there are results to compare.
 */
#include "updater/downloader.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/dialogs/dialogs_testing.h"
#include "platform/dialogs/message_box.h"
#include "platform/system/last_error.h"
#include "platform/window/window.h"
#include "tests/updater/updater_test_support.h"

namespace updater {
namespace {

using testing::PatternBytes;
using testing::ReadFileBytes;
using testing::WriteFileBytes;

// Everything the control raised, in order.
struct Recorded {
  struct Progress {
    std::uint64_t received, total;
    std::u16string key;
  };
  std::vector<Progress> progress;
  std::vector<std::u16string> errors;
  std::vector<std::pair<std::uint64_t, std::u16string>> completions;
  // Has no value until the batch is over, so an ended batch can be told from a running one
  // whatever the list holds.
  std::optional<std::vector<std::u16string>> all_complete;
  // One list across the kinds of event; the separate vectors above cannot show that a completion
  // came before the end of the batch.
  std::vector<std::string> order;
};

class DownloaderTest : public testing::UpdaterTestBase {
 protected:
  // 1,048,576 bytes, far above the largest body served here (5000), so reads with this limit do
  // not fail for their size.
  static constexpr std::uint64_t kLimit = 1u << 20;

  void SetUp() override {
    UpdaterTestBase::SetUp();
    win::WNDCLASSEXW host_class{};
    host_class.lpfnWndProc = &win::DefWindowProcW;
    host_class.lpszClassName = u"DownloaderTestHost";
    // The result is not looked at: if the class were missing, creating the window would fail and
    // the assertion below would stop the test.
    win::RegisterClassExW(&host_class);
    host_ = win::CreateWindowExW(0, u"DownloaderTestHost", u"host", win::WS_OVERLAPPED, 0, 0, 100,
                                 100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(host_, nullptr);
    downloader_ = Downloader::Create(host_);
    // The handlers are connected before a test can call BeginDown, so no event goes unrecorded.
    // They capture the fixture, which outlives the control it resets in TearDown.
    downloader_->DownProgress.Connect(
        [this](std::uint64_t received, std::uint64_t total, const std::u16string& key) {
          seen_.progress.push_back({received, total, key});
          seen_.order.push_back("progress");
        });
    downloader_->DownError.Connect([this](const std::u16string& key) {
      seen_.errors.push_back(key);
      seen_.order.push_back("error");
    });
    downloader_->DownComplete.Connect([this](std::uint64_t total, const std::u16string& key) {
      seen_.completions.push_back({total, key});
      seen_.order.push_back("complete");
    });
    downloader_->DownAllComplete.Connect([this](const std::vector<std::u16string>& failed) {
      seen_.all_complete = failed;
      seen_.order.push_back("all");
    });
  }
  void TearDown() override {
    downloader_.reset();
    UpdaterTestBase::TearDown();
  }

  // Failed reads end a batch too, so this also serves the failure tests. A read that was refused
  // at its start raises no event at all, and waiting for it here would not end by itself.
  void RunUntilAllComplete() {
    RunUntil([this] { return seen_.all_complete.has_value(); });
  }

  win::HWND host_ = nullptr;
  std::shared_ptr<Downloader> downloader_;
  Recorded seen_;
};

TEST_F(DownloaderTest, WindowIsAHiddenFixedSizeChildOfTheHost) {
  ASSERT_NE(downloader_->hWnd(), nullptr);
  EXPECT_EQ(win::GetParent(downloader_->hWnd()), host_);
  EXPECT_FALSE(win::IsWindowVisible(downloader_->hWnd()));
  win::RECT rect{};
  win::GetClientRect(downloader_->hWnd(), &rect);
  // A client rectangle starts at 0,0, so right and bottom are the width and the height.
  EXPECT_EQ(rect.right, Downloader::kSizePixels);
  EXPECT_EQ(rect.bottom, Downloader::kSizePixels);
}

TEST_F(DownloaderTest, FinishedReadReportsProgressThenWritesItsFile) {
  const std::string body = PatternBytes(5000);
  server_.SetReply("/file", test_support::CannedReply::Text(200, body, "application/octet-stream"));
  const std::u16string key = InFolder("out.bin");

  downloader_->BeginDown(Url("/file"), key, kLimit);
  // Looked at before the loop runs: the entry is there as soon as BeginDown returns, and still
  // pending.
  ASSERT_EQ(downloader_->Entries().size(), 1u);
  EXPECT_EQ(downloader_->Entries()[0].status, Downloader::kPending);
  RunUntilAllComplete();

  ASSERT_FALSE(seen_.progress.empty());
  for (const auto& progress : seen_.progress) {
    EXPECT_EQ(progress.total, 5000u);
    EXPECT_EQ(progress.key, key);
  }
  EXPECT_EQ(seen_.progress.back().received, 5000u);
  ASSERT_EQ(seen_.completions.size(), 1u);
  EXPECT_EQ(seen_.completions[0], std::make_pair(std::uint64_t{5000}, key));
  // The list opens with one fixed entry even when nothing failed; the keys of failed reads follow
  // it.
  EXPECT_EQ(*seen_.all_complete, std::vector<std::u16string>{u""});
  EXPECT_EQ(seen_.order.back(), "all");
  // The checks above guarantee at least one progress event and one completion, so the index cannot
  // wrap below zero.
  EXPECT_EQ(seen_.order[seen_.order.size() - 2], "complete");
  EXPECT_TRUE(seen_.errors.empty());
  EXPECT_EQ(ReadFileBytes(folder_.File("out.bin")), body);
  EXPECT_TRUE(downloader_->Entries().empty()) << "a finished batch empties the lists";
}

TEST_F(DownloaderTest, OlderLongerFileIsReplacedNotOverwritten) {
  // The old file has 20000 bytes and the reply 5. Writing over the old bytes without cutting the
  // file would leave 19995 of them behind the new text.
  WriteFileBytes(folder_.File("out.bin"), std::string(20000, 'x'));
  server_.SetReply("/file", test_support::CannedReply::Text(200, "short"));

  downloader_->BeginDown(Url("/file"), InFolder("out.bin"), kLimit);
  RunUntilAllComplete();

  EXPECT_EQ(ReadFileBytes(folder_.File("out.bin")), "short");
}

TEST_F(DownloaderTest, FailedReadsAreListedInStartOrder) {
  server_.SetReply("/good", test_support::CannedReply::Text(200, "fine"));
  server_.SetReply("/missing", test_support::CannedReply::NotFound());
  test_support::CannedReply short_body = test_support::CannedReply::Text(200, "12345");
  // The reply announces 100 bytes, sends 5 and closes. Without the close the client would have to
  // wait for the other 95 instead of seeing a cut body.
  short_body.declared_length = 100;
  short_body.close_after_reply = true;
  server_.SetReply("/short", short_body);

  downloader_->BeginDown(Url("/missing"), InFolder("a"), kLimit);
  downloader_->BeginDown(Url("/good"), InFolder("b"), kLimit);
  downloader_->BeginDown(Url("/short"), InFolder("c"), kLimit);
  RunUntilAllComplete();

  // The order is that of the BeginDown calls, a before c, whichever read ended first; b succeeded
  // and is not listed.
  EXPECT_EQ(*seen_.all_complete, (std::vector<std::u16string>{u"", InFolder("a"), InFolder("c")}));
  EXPECT_EQ(seen_.errors.size(), 2u);
  ASSERT_EQ(seen_.completions.size(), 1u);
  EXPECT_EQ(seen_.completions[0].second, InFolder("b"));
  EXPECT_FALSE(std::filesystem::exists(folder_.File("a")));
  EXPECT_FALSE(std::filesystem::exists(folder_.File("c"))) << "a short body is never written";
}

// One reply with the limit it is read under, and the failure that LastFailure has to give for it.
struct FailedReadCase {
  const char* name;
  test_support::CannedReply reply;
  std::uint64_t max_bytes;
  win::DWORD error;
  int http_status;
};

// GoogleTest finds this by argument lookup and prints the name in its messages; otherwise it would
// dump the raw bytes of the struct.
void PrintTo(const FailedReadCase& c, std::ostream* out) {
  *out << c.name;
}

class DownloaderFailedReadTest : public DownloaderTest,
                                 public ::testing::WithParamInterface<FailedReadCase> {};

// A read that fails raises no progress: neither the server's error page nor a file over the
// read's limit moves a progress bar.
TEST_P(DownloaderFailedReadTest, FailsWithoutProgressAndWritesNothing) {
  server_.SetReply("/file", GetParam().reply);
  const std::u16string key = InFolder("out.bin");

  downloader_->BeginDown(Url("/file"), key, GetParam().max_bytes);
  RunUntilAllComplete();

  EXPECT_TRUE(seen_.progress.empty()) << seen_.progress.size() << " progress events";
  EXPECT_EQ(seen_.errors, std::vector<std::u16string>{key});
  EXPECT_EQ(downloader_->LastFailure().error, GetParam().error);
  EXPECT_EQ(downloader_->LastFailure().http_status, GetParam().http_status);
  EXPECT_FALSE(std::filesystem::exists(folder_.File("out.bin")));
}

// The error page stays under its limit (5000 of 1,048,576 bytes), so the status alone makes it
// fail. The other body is one byte over its limit of 4999, and its failure carries status 0
// although the server answered 200.
INSTANTIATE_TEST_SUITE_P(
    Reads, DownloaderFailedReadTest,
    ::testing::Values(
        FailedReadCase{"ErrorPage",
                       test_support::CannedReply::Text(404, PatternBytes(5000), "text/html"),
                       1u << 20, win::ERROR_INTERNET_INTERNAL_ERROR, 404},
        FailedReadCase{"OverItsLimit", test_support::CannedReply::Text(200, PatternBytes(5000)),
                       4999, win::ERROR_FILE_TOO_LARGE, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DownloaderTest, UnwritableTargetTurnsTheReadIntoAFailure) {
  server_.SetReply("/file", test_support::CannedReply::Text(200, "data"));
  // The folder in this path does not exist, so the read itself succeeds and the failure comes when
  // the file is to be written.
  const std::u16string key = InFolder("no-such-folder/out.bin");

  downloader_->BeginDown(Url("/file"), key, kLimit);
  RunUntilAllComplete();

  EXPECT_TRUE(seen_.completions.empty());
  EXPECT_EQ(seen_.errors, std::vector<std::u16string>{key});
  EXPECT_EQ(*seen_.all_complete, (std::vector<std::u16string>{u"", key}));
}

TEST_F(DownloaderTest, ReadThatCannotStartShowsAnErrorBoxAndListsNothing) {
  downloader_->BeginDown(u"ftp://127.0.0.1/file", InFolder("out.bin"), kLimit);

  // No loop has run: the box is shown within BeginDown itself, and no entry or event is left
  // behind.
  const auto boxes = win::testing::ShownMessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].request.caption, u"Error");
  // The mask keeps the icon bits of the box type, so the button bits do not matter to the
  // comparison.
  EXPECT_EQ(boxes[0].request.type & 0xF0u, win::MB_ICONERROR);
  EXPECT_NE(boxes[0].request.text.find(u":error: BeginDown().\r\n\r\n"), std::u16string::npos);
  EXPECT_TRUE(downloader_->Entries().empty());
  EXPECT_TRUE(seen_.order.empty());
}

TEST_F(DownloaderTest, SameKeyWhileItsReadRunsIsRefused) {
  test_support::CannedReply stalled = test_support::CannedReply::Text(200, "late");
  // The reply is held back so that the first read is still running when the second call brings the
  // same key.
  stalled.stall_before_reply = true;
  server_.SetReply("/slow", stalled);

  downloader_->BeginDown(Url("/slow"), InFolder("out.bin"), kLimit);
  downloader_->BeginDown(Url("/slow"), InFolder("out.bin"), kLimit);

  EXPECT_EQ(win::testing::ShownMessageBoxes().size(), 1u);
  EXPECT_EQ(downloader_->Entries().size(), 1u);
  EXPECT_TRUE(downloader_->CancelAllDown());
  server_.ReleaseStalls();
}

TEST_F(DownloaderTest, CancelAllDownStopsEveryReadSilently) {
  EXPECT_TRUE(downloader_->CancelAllDown()) << "nothing started";

  test_support::CannedReply stalled = test_support::CannedReply::Text(200, "late");
  stalled.stall_before_reply = true;
  server_.SetReply("/slow", stalled);
  downloader_->BeginDown(Url("/slow"), InFolder("out.bin"), kLimit);
  // Makes sure that the request has reached the server, so the cancel meets a read under way and
  // not one still to be sent.
  ASSERT_TRUE(server_.WaitForRequests(1, std::chrono::seconds(30)));

  EXPECT_TRUE(downloader_->CancelAllDown());
  EXPECT_TRUE(downloader_->Entries().empty());
  EXPECT_EQ(win::RunningAsyncDownloads(), 0u);
  // The order matters: the late reply is let go, the workers end, and the loop delivers whatever
  // they posted. Only then does an empty record show that the cancel was silent.
  server_.ReleaseStalls();
  win::testing::WaitForAsyncDownloadWorkers();
  win::testing::PumpMessages();

  EXPECT_TRUE(seen_.order.empty());
  EXPECT_FALSE(std::filesystem::exists(folder_.File("out.bin")));
}

TEST_F(DownloaderTest, HostDroppingTheControlInsideDownCompleteEndsTheBatchQuietly) {
  server_.SetReply("/file", test_support::CannedReply::Text(200, "data"));
  // Runs in addition to the fixture's handler, which still records the completion. It destroys the
  // host window and drops the fixture's reference while the control is raising this very event.
  downloader_->DownComplete.Connect([this](std::uint64_t, const std::u16string&) {
    win::DestroyWindow(host_);
    downloader_.reset();
  });

  // DownAllComplete never comes here, so the test waits for the control itself to be gone, seen
  // through a reference that does not keep it alive.
  std::weak_ptr<Downloader> watched = downloader_;
  downloader_->BeginDown(Url("/file"), InFolder("out.bin"), kLimit);
  RunUntil([&] { return watched.expired(); });

  EXPECT_EQ(seen_.completions.size(), 1u);
  EXPECT_FALSE(seen_.all_complete.has_value());
}

}  // namespace
}  // namespace updater
