// The browser control is its window's state: a window destroyed while its browser fetches or
// plays, and the layer's reset meanwhile, leave no fetch running, no sound playing, no message
// on its way and no GDI object behind, and the next browser works as the first did.
#include <gtest/gtest.h>

#include <ostream>

#include "platform/gdi/icon.h"
#include "platform/net/async_download.h"
#include "tests/platform/web/speaker_fixture.h"

namespace win::testing {
namespace {

using Outcome = SoundPlayback::Outcome;
using test_support::CannedReply;

// What the browser is busy with when its window or the whole layer goes.
enum class Work { kPage, kImage, kSoundFetch, kSound };

struct Case {
  const char* name;
  Work work;
};

void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

class BrowserLifetimeTest : public SpeakerTest, public ::testing::WithParamInterface<Case> {
 protected:
  // A browser busy with `work`: its fetch held on the server, or its sound arrived and playing.
  HWND BusyBrowser(Work work) {
    CannedReply held = CannedReply::Text(200, "<body>late</body>", "text/html");
    held.stall_before_reply = true;
    server_.SetReply("/held", held);
    HWND browser = nullptr;
    switch (work) {
      case Work::kPage:
        browser = CreateBrowser({0, 0, 100, 80});
        WebBrowser_Navigate(browser, Url("/held").c_str());
        break;
      case Work::kImage:
        // A local page shows at once and fetches its image in the background.
        browser = CreateBrowser({0, 0, 100, 80});
        WebBrowser_Navigate(browser, WriteFile("image.html", "<img src='" + server_.Url("/held") +
                                                                 "' width=9 height=9>")
                                         .c_str());
        break;
      case Work::kSoundFetch:
        browser = Speaker("soun(0).tmp", "Hello");
        StallSounds();
        Click(ScreenPoint(browser, 9, 9));
        break;
      case Work::kSound:
        browser = Speaker("soun(0).tmp", "Hello");
        Click(ScreenPoint(browser, 9, 9));
        RunUntilSoundArrived(0);
        break;
    }
    EXPECT_TRUE(BrowserBusy(browser));
    return browser;
  }

  static bool Plays(Work work) { return work == Work::kSoundFetch || work == Work::kSound; }

  // Lets the held replies go and the workers end, and runs whatever they posted.
  void Settle() {
    server_.ReleaseStalls();
    WaitForAsyncDownloadWorkers();
    PumpMessages();
  }
};

TEST_P(BrowserLifetimeTest, WindowDestroyedWhileBusyLeavesNothingBehind) {
  // The standard cursors the browser shows are loaded once and shared for good.
  LoadCursorW(nullptr, MAKEINTRESOURCEW(IDC_ARROW));
  LoadCursorW(nullptr, MAKEINTRESOURCEW(IDC_HAND));
  const HandleCounts before = CountHandles();
  const HWND browser = BusyBrowser(GetParam().work);
  DestroyWindow(browser);
  EXPECT_EQ(RunningAsyncDownloads(), 0u);
  Settle();
  EXPECT_FALSE(IsWindow(browser));
  EXPECT_FALSE(BrowserBusy(browser));
  EXPECT_EQ(CountHandles(), before);
  if (Plays(GetParam().work)) {
    ASSERT_EQ(SoundPlaybacks().size(), 1u);
    EXPECT_EQ(SoundPlaybacks()[0].outcome, Outcome::kStopped);
  }
}

TEST_P(BrowserLifetimeTest, ResetWhileBusyLeavesNothingOnItsWayAndTheNextBrowserWorks) {
  BusyBrowser(GetParam().work);
  ResetLayer();
  EXPECT_EQ(RunningAsyncDownloads(), 0u);
  Settle();
  MSG msg{};
  EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) << "message " << msg.message;
  EXPECT_TRUE(SoundPlaybacks().empty());
  EXPECT_TRUE(BrowserNavigations().empty());

  // The layer starts afresh: a new speaker plays its sound to the end.
  MakeHost();
  SetAudioSink("fakesink");
  translation_service::InstallServiceRoutes(server_, "0.0.0");
  const HWND speaker = Speaker("soun(1).tmp", "again");
  Click(ScreenPoint(speaker, 9, 9));
  RunWhileBusy(speaker);
  ASSERT_EQ(SoundPlaybacks().size(), 1u);
  EXPECT_EQ(SoundPlaybacks()[0].outcome, Outcome::kEnded);
}

INSTANTIATE_TEST_SUITE_P(Cases, BrowserLifetimeTest,
                         ::testing::Values(Case{"FetchingAPage", Work::kPage},
                                           Case{"FetchingAnImage", Work::kImage},
                                           Case{"FetchingASound", Work::kSoundFetch},
                                           Case{"PlayingASound", Work::kSound}),
                         [](const auto& info) { return std::string(info.param.name); });

// The reset drops a browser that fetches a page beside a speaker that plays, in one go.
TEST_F(SpeakerTest, ResetWithAPageFetchAndASoundInFlightIsClean) {
  CannedReply held = CannedReply::Text(200, "<body>late</body>", "text/html");
  held.stall_before_reply = true;
  server_.SetReply("/held", held);
  const HWND browser = CreateBrowser({0, 0, 100, 80});
  WebBrowser_Navigate(browser, Url("/held").c_str());
  const HWND speaker = Speaker("soun(0).tmp", "Hello");
  Click(ScreenPoint(speaker, 9, 9));
  RunUntilSoundArrived(0);
  ASSERT_TRUE(BrowserBusy(browser));
  ASSERT_TRUE(BrowserBusy(speaker));
  ResetLayer();
  EXPECT_EQ(RunningAsyncDownloads(), 0u);
  server_.ReleaseStalls();
  WaitForAsyncDownloadWorkers();
  MSG msg{};
  EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
}

}  // namespace
}  // namespace win::testing
