// Posting, retrieval order, cross-thread posts, the idle rule of GetMessageW and modal loops.
#include <algorithm>
#include <atomic>
#include <memory>
#include <optional>
#include <thread>

#include "platform/backend/headless/headless_backend.h"
#include "tests/platform/window/recording_window.h"

namespace win::testing {
namespace {

using MessageLoopTest = RecordingWindowTest;

TEST_F(MessageLoopTest, PostedMessagesComeInOrderBeforeQuit) {
  HWND w = CreateTopLevel({0, 0, 50, 50}, WS_POPUP);
  PostQuitMessage(3);
  PostMessageW(w, WM_USER + 1, 0, 0);
  PostMessageW(w, WM_USER + 2, 0, 0);
  PostThreadMessageW(GetCurrentThreadId(), WM_USER + 3, 0, 0);
  std::vector<UINT> got;
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0)
    got.push_back(msg.message);
  EXPECT_EQ(msg.message, WM_QUIT);
  EXPECT_EQ(msg.wParam, 3u);
  EXPECT_EQ(got, (std::vector<UINT>{WM_USER + 1, WM_USER + 2, WM_USER + 3}));
}

TEST_F(MessageLoopTest, PeekHonoursWindowAndRangeFilters) {
  HWND a = CreateTopLevel({0, 0, 50, 50}, WS_POPUP);
  HWND b = CreateTopLevel({0, 0, 50, 50}, WS_POPUP);
  PostMessageW(a, WM_USER + 1, 0, 0);
  PostMessageW(b, WM_USER + 2, 0, 0);
  PostMessageW(a, WM_APP, 0, 0);
  MSG msg;
  ASSERT_TRUE(PeekMessageW(&msg, b, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_USER + 2);
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_APP, WM_APP, PM_NOREMOVE));
  EXPECT_EQ(msg.hwnd, a);
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_USER + 1);
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_APP);
  EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(MessageLoopTest, PostFromAnotherThreadWakesWaitingGetMessage) {
  HWND w = CreateTopLevel({0, 0, 50, 50}, WS_POPUP);
  constexpr int kPosts = 100;
  detail::BeginCrossThreadWork();
  std::thread worker([w] {
    for (int i = 0; i < kPosts; ++i)
      PostMessageW(w, WM_USER, static_cast<WPARAM>(i), 0);
    detail::EndCrossThreadWork();
  });
  int received = 0;
  MSG msg;
  while (received < kPosts && GetMessageW(&msg, nullptr, 0, 0) > 0) {
    if (msg.message == WM_USER) {
      EXPECT_EQ(msg.wParam, static_cast<WPARAM>(received));
      ++received;
    }
  }
  worker.join();
  EXPECT_EQ(received, kPosts);
}

// A display's backend with a clock that the waits move: waiting for the display until a time
// lets that time come. A wait without a deadline while a timer is pending would keep the timer
// from firing until the display had something; it is noted, and the other thread's work let go
// so that the loop still ends.
class DisplayClockBackend : public detail::HeadlessBackend {
 public:
  bool HasVirtualClock() const override { return false; }
  bool WaitForDisplay(std::optional<std::uint64_t> due_ms) override {
    if (!due_ms) {
      waited_without_deadline = true;
      detail::EndCrossThreadWork();
      return true;
    }
    MoveClockTo(std::max(*due_ms, NowMs()));
    return true;
  }
  bool waited_without_deadline = false;
};

class RealClockMessageLoopTest : public RecordingWindowTest {
 protected:
  void SetUp() override {
    RecordingWindowTest::SetUp();
    auto backend = std::make_unique<DisplayClockBackend>();
    backend_ = backend.get();
    detail::InstallBackend(std::move(backend));
  }
  void TearDown() override {
    detail::InstallBackend(nullptr);
    RecordingWindowTest::TearDown();
  }
  DisplayClockBackend* backend_ = nullptr;
};

// Another thread at work (a download, a started program's watch) that posts nothing for a while
// does not hold a real clock's timers back.
TEST_F(RealClockMessageLoopTest, ATimerFiresOnTimeWhileAnotherThreadWorks) {
  HWND w = CreateTopLevel({0, 0, 50, 50});
  const std::uint64_t start = backend_->NowMs();
  ASSERT_NE(SetTimer(w, 7, 5000, nullptr), 0u);
  detail::BeginCrossThreadWork();
  MSG msg{};
  while (GetMessageW(&msg, nullptr, 0, 0) > 0 && msg.message != WM_TIMER)
    DispatchMessageW(&msg);
  EXPECT_EQ(msg.message, WM_TIMER);
  EXPECT_FALSE(backend_->waited_without_deadline);
  EXPECT_EQ(backend_->NowMs() - start, 5000u);
  if (!backend_->waited_without_deadline)
    detail::EndCrossThreadWork();
  KillTimer(w, 7);
}

DWORD g_answering_thread = 0;
BOOL g_in_send = FALSE;

LRESULT AnswerProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_USER + 7) {
    g_answering_thread = GetCurrentThreadId();
    g_in_send = InSendMessage();
    return static_cast<LRESULT>(wparam * 2);
  }
  return DefWindowProcW(hwnd, msg, wparam, lparam);
}

TEST_F(MessageLoopTest, SendFromAnotherThreadIsAnsweredOnTheWindowsThread) {
  WNDCLASSEXW wc;
  wc.lpfnWndProc = &AnswerProc;
  wc.lpszClassName = u"Answer";
  ASSERT_NE(RegisterClassExW(&wc), 0);
  HWND w =
      CreateWindowExW(0, u"Answer", u"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  g_answering_thread = 0;
  LRESULT answer = 0;
  detail::BeginCrossThreadWork();
  std::thread worker([&] {
    answer = SendMessageW(w, WM_USER + 7, 21, 0);
    PostMessageW(w, WM_USER + 8, 0, 0);
    detail::EndCrossThreadWork();
  });
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0 && msg.message != WM_USER + 8) {
  }
  worker.join();
  EXPECT_EQ(answer, 42);
  EXPECT_EQ(g_answering_thread, GetCurrentThreadId());
  EXPECT_TRUE(g_in_send);
  EXPECT_FALSE(InSendMessage());
}

TEST_F(MessageLoopTest, GetMessageWithNothingToComeReportsAStall) {
  std::string reason;
  SetStallHandler([&](const std::string& why) { reason = why; });
  MSG msg;
  EXPECT_EQ(GetMessageW(&msg, nullptr, 0, 0), -1);
  EXPECT_NE(reason.find("nothing can arrive"), std::string::npos);
  // A loop that takes -1 for a message still ends.
  int rounds = 0;
  while (GetMessageW(&msg, nullptr, 0, 0) && rounds < 10)
    ++rounds;
  EXPECT_EQ(rounds, 0);
  EXPECT_EQ(msg.message, WM_QUIT);
  EXPECT_FALSE(WaitMessage());
}

TEST_F(MessageLoopTest, IdleCallbacksDriveANestedModalLoop) {
  HWND owner = CreateTopLevel({0, 0, 100, 100});
  HWND dialog = Create(WS_POPUP | WS_VISIBLE, {10, 10, 60, 60}, owner);
  EnableWindow(owner, FALSE);
  int idle_calls = 0;
  int id = AddIdleCallback([&] {
    // The "user" answers the dialog: the owner comes back before the dialog goes.
    ++idle_calls;
    EnableWindow(owner, TRUE);
    return PostMessageW(dialog, WM_CLOSE, 0, 0) != FALSE;
  });
  // The modal loop runs until its dialog is gone.
  MSG msg;
  while (IsWindow(dialog) && GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  RemoveIdleCallback(id);
  EXPECT_FALSE(IsWindow(dialog));
  EXPECT_GE(idle_calls, 1);
  EXPECT_EQ(GetActiveWindow(), owner);
}

TEST_F(MessageLoopTest, SendMessageIsDirectAndReentrant) {
  static int depth = 0;
  static int max_depth = 0;
  struct Proc {
    static LRESULT Call(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
      if (msg != WM_USER)
        return DefWindowProcW(hwnd, msg, wparam, lparam);
      ++depth;
      max_depth = std::max(max_depth, depth);
      LRESULT r = wparam > 0 ? 1 + SendMessageW(hwnd, WM_USER, wparam - 1, 0) : 0;
      --depth;
      return r;
    }
  };
  WNDCLASSEXW wc;
  wc.lpfnWndProc = &Proc::Call;
  wc.lpszClassName = u"Reentrant";
  ASSERT_NE(RegisterClassExW(&wc), 0);
  HWND w = CreateWindowExW(0, u"Reentrant", u"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr,
                           nullptr);
  EXPECT_EQ(SendMessageW(w, WM_USER, 5, 0), 5);
  EXPECT_EQ(max_depth, 6);
  EXPECT_EQ(depth, 0);
}

TEST_F(MessageLoopTest, BroadcastReachesEveryTopLevelWindow) {
  HWND a = CreateTopLevel({0, 0, 10, 10}, WS_POPUP);
  HWND b = CreateTopLevel({0, 0, 10, 10}, WS_POPUP | WS_VISIBLE);
  HWND child = CreateChild(b, {0, 0, 5, 5});
  ClearLog();
  SendMessageW(HWND_BROADCAST, WM_SETTINGCHANGE, 0, 0);
  PostMessageW(HWND_BROADCAST, WM_THEMECHANGED, 0, 0);
  PumpMessages();
  for (HWND h : {a, b}) {
    EXPECT_EQ(Count(h, WM_SETTINGCHANGE), 1);
    EXPECT_EQ(Count(h, WM_THEMECHANGED), 1);
  }
  EXPECT_EQ(Count(child, WM_SETTINGCHANGE), 0);
  const int colors[] = {COLOR_WINDOW};
  const COLORREF values[] = {RGB(1, 2, 3)};
  ASSERT_TRUE(SetSysColors(1, colors, values));
  EXPECT_EQ(Count(a, WM_SYSCOLORCHANGE), 1);
  EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(1, 2, 3));
}

}  // namespace
}  // namespace win::testing
