// Download notifications reach a window of the UI thread through its message loop.
#include <gtest/gtest.h>

#include <vector>

#include "platform/net/async_download.h"
#include "platform/testing/layer_test.h"
#include "platform/window/window.h"
#include "tests/support/loopback_http_server.h"

namespace win {
namespace {

constexpr UINT kDownloadMessage = WM_APP + 7;

// The window procedure receives no pointer to the test's data, so both share this static list. It
// outlives a test, which is why the test clears it before starting.
std::vector<AsyncDownloadEvent>& Received() {
  static std::vector<AsyncDownloadEvent> events;
  return events;
}

LRESULT DownloadSinkProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == kDownloadMessage) {
    // The message carries only a number in lparam; the event itself is fetched with it, and an
    // empty result is not recorded.
    if (auto event = TakeAsyncDownloadEvent(lparam))
      Received().push_back(std::move(*event));
    return 0;
  }
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

class DownloadMessagesTest : public testing::LayerTest {};

TEST_F(DownloadMessagesTest, MessageLoopWaitsForTheWorkerAndDispatchesInOrder) {
  test_support::LoopbackHttpServer server;
  server.SetReply("/Renovix.exe", test_support::CannedReply::Text(200, std::string(5000, 'z')));
  Received().clear();
  WNDCLASSW wc{};
  wc.lpfnWndProc = DownloadSinkProc;
  wc.lpszClassName = u"DownloadSink";
  ASSERT_NE(RegisterClassW(&wc), 0);
  HWND window =
      CreateWindowExW(0, u"DownloadSink", u"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);

  const std::string url = server.Url("/Renovix.exe");
  ASSERT_TRUE(BeginAsyncDownload(window, kDownloadMessage, std::u16string(url.begin(), url.end()),
                                 u"tmp.tmp"));
  MSG msg;
  // The emptiness test must come first, since back() on an empty vector is undefined. GetMessageW
  // blocks until a message arrives and returns 0 for WM_QUIT or -1 on error, so either one ends
  // the test instead of looping on.
  while (Received().empty() || Received().back().kind != AsyncDownloadEvent::Kind::kComplete) {
    ASSERT_GT(GetMessageW(&msg, nullptr, 0, 0), 0);
    DispatchMessageW(&msg);
  }
  ASSERT_GE(Received().size(), 3u);
  EXPECT_EQ(Received().front().status_code, BINDSTATUS_BEGINDOWNLOADDATA);
  EXPECT_EQ(Received().back().status_code, BINDSTATUS_ENDDOWNLOADDATA);
  EXPECT_EQ(Received().back().data.size(), 5000u);
  // The full size is expected in the first event too, before the body is complete.
  for (const auto& event : Received())
    EXPECT_EQ(event.total, 5000u);
  DestroyWindow(window);
}

}  // namespace
}  // namespace win
