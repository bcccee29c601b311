// SendMessageW and SendMessageTimeoutW between threads: answers, threads sending to each other,
// receivers that end or hang, time-outs on the virtual clock, and sends into modal loops.
// Every wait is on a condition or on the layer's announcements of cross-thread work.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/dialogs/dialogs_testing.h"
#include "platform/dialogs/message_box.h"
#include "platform/system/last_error.h"
#include "platform/testing/layer_test.h"
#include "platform/window/window.h"

namespace win::testing {
namespace {

constexpr UINT kPing = WM_USER + 1;   // answered with wparam + 1; the worker's window may pong
constexpr UINT kPong = WM_USER + 2;   // answered with 10 by the main thread's window
constexpr UINT kQuit = WM_USER + 3;   // ends the worker's message loop
constexpr UINT kModal = WM_USER + 4;  // runs a nested message loop on the main thread
constexpr UINT kDone = WM_USER + 5;   // posted by a worker whose send was answered

// A flag that one thread sets and another waits for.
class Signal {
 public:
  void Set() {
    {
      std::lock_guard lock(mutex_);
      set_ = true;
    }
    changed_.notify_all();
  }
  void Wait() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return set_; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool set_ = false;
};

HWND g_main_window = nullptr;
std::atomic<bool> g_pong_back{false};  // the worker's window sends kPong to the main window
std::atomic<int> g_pings{0};
std::atomic<int> g_pongs{0};
std::atomic<BOOL> g_pong_in_send{FALSE};
std::function<void()> g_on_modal;  // runs once the nested loop of kModal is about to start

LRESULT WorkerProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case kPing: {
      ++g_pings;
      LRESULT extra = g_pong_back ? SendMessageW(g_main_window, kPong, 0, 0) : 0;
      return static_cast<LRESULT>(wparam) + 1 + extra;
    }
    case kQuit:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(hwnd, msg, wparam, lparam);
  }
}

LRESULT MainProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case kPong:
      ++g_pongs;
      g_pong_in_send = InSendMessage();
      return 10;
    case kModal: {
      if (g_on_modal)
        g_on_modal();
      MSG m;
      while (g_pongs == 0 && GetMessageW(&m, nullptr, 0, 0) > 0)
        DispatchMessageW(&m);
      return 1;
    }
    default:
      return DefWindowProcW(hwnd, msg, wparam, lparam);
  }
}

HWND MakeWindow(const char16_t* cls) {
  return CreateWindowExW(0, cls, u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
}

// A thread with a window of its own; `body` runs on it once the window exists (by default a
// message loop until kQuit). The main thread learns the window from window().
class Worker {
 public:
  explicit Worker(std::function<void(HWND)> body = RunLoop)
      : thread_([this, body = std::move(body)] {
          hwnd_ = MakeWindow(u"CrossThreadWorker");
          ready_.Set();
          body(hwnd_);
        }) {
    ready_.Wait();
  }
  ~Worker() { Join(); }
  Worker(const Worker&) = delete;
  Worker& operator=(const Worker&) = delete;

  HWND window() const { return hwnd_; }
  void Join() {
    if (thread_.joinable())
      thread_.join();
  }

  static void RunLoop(HWND) {
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0)
      DispatchMessageW(&msg);
  }

 private:
  HWND hwnd_ = nullptr;
  Signal ready_;
  std::thread thread_;
};

// A thread's look at its queue, which answers what other threads sent to it.
void LookAtQueue() {
  MSG msg;
  PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);
}

struct TimedSend {
  LRESULT sent = 0;
  DWORD_PTR result = 0;
  DWORD error = 0;
};

TimedSend SendPingWithTimeout(HWND hwnd, UINT flags, UINT timeout_ms) {
  TimedSend t;
  t.result = 7;
  SetLastError(0);
  t.sent = SendMessageTimeoutW(hwnd, kPing, 1, 0, flags, timeout_ms, &t.result);
  t.error = GetLastError();
  return t;
}

class CrossThreadSendTest : public LayerTest {
 protected:
  void SetUp() override {
    LayerTest::SetUp();
    for (auto [name, proc] :
         {std::pair{u"CrossThreadWorker", &WorkerProc}, std::pair{u"CrossThreadMain", &MainProc}}) {
      WNDCLASSEXW wc;
      wc.lpfnWndProc = proc;
      wc.lpszClassName = name;
      ASSERT_NE(RegisterClassExW(&wc), 0);
    }
    g_main_window = MakeWindow(u"CrossThreadMain");
    g_pong_back = false;
    g_pings = 0;
    g_pongs = 0;
    g_pong_in_send = FALSE;
    g_on_modal = nullptr;
    // Worker loops wait for the main thread's sends and posts instead of reporting a stall.
    detail::BeginCrossThreadWork();
  }
  void TearDown() override {
    detail::EndCrossThreadWork();
    g_on_modal = nullptr;
    LayerTest::TearDown();
  }
};

TEST_F(CrossThreadSendTest, ASendIsAnsweredByTheWindowsThread) {
  Worker worker;
  EXPECT_EQ(SendMessageW(worker.window(), kPing, 1, 0), 2);
  DWORD_PTR result = 0;
  EXPECT_EQ(SendMessageTimeoutW(worker.window(), kPing, 4, 0, SMTO_NORMAL, 1000, &result), 1);
  EXPECT_EQ(result, 5u);
  PostMessageW(worker.window(), kQuit, 0, 0);
}

// The worker's window answers a ping by sending to the main thread's window, which waits for
// that very answer: the waiting send answers it.
TEST_F(CrossThreadSendTest, ASendAnsweredWithASendBackDoesNotBlock) {
  g_pong_back = true;
  Worker worker;
  EXPECT_EQ(SendMessageW(worker.window(), kPing, 1, 0), 12);
  EXPECT_EQ(g_pongs, 1);
  EXPECT_TRUE(g_pong_in_send);
  PostMessageW(worker.window(), kQuit, 0, 0);
}

// Both threads send to each other at about the same time; each answers the other while it waits.
TEST_F(CrossThreadSendTest, TwoThreadsSendingToEachOtherBothGetTheirAnswers) {
  Signal go;
  LRESULT workers_answer = 0;
  Worker worker([&](HWND) {
    go.Wait();
    workers_answer = SendMessageW(g_main_window, kPong, 0, 0);
    PostMessageW(g_main_window, kDone, 0, 0);
    Worker::RunLoop(nullptr);  // a ping that came after its own answer
  });
  go.Set();
  EXPECT_EQ(SendMessageW(worker.window(), kPing, 1, 0), 2);
  // A pong that came after the ping's answer.
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0 && msg.message != kDone) {
  }
  PostMessageW(worker.window(), kQuit, 0, 0);
  worker.Join();
  EXPECT_EQ(workers_answer, 10);
  EXPECT_EQ(g_pongs, 1);
}

TEST_F(CrossThreadSendTest, ASendToAThreadThatEndedFailsAtOnce) {
  Worker worker([](HWND) {});
  worker.Join();
  const HWND orphan = worker.window();
  EXPECT_EQ(SendMessageW(orphan, kPing, 1, 0), 0);
  const TimedSend timed = SendPingWithTimeout(orphan, SMTO_NORMAL, 1000);
  EXPECT_EQ(timed.sent, 0);
  EXPECT_EQ(timed.error, ERROR_INVALID_WINDOW_HANDLE);
  EXPECT_EQ(timed.result, 0u);
  EXPECT_FALSE(PostMessageW(orphan, kPing, 0, 0));
  EXPECT_EQ(g_pings, 0);
}

// The receiving thread ends with the send waiting in its queue: the sender gets its failure.
TEST_F(CrossThreadSendTest, ASendWaitingWhenItsReceiverEndsFails) {
  Worker receiver([](HWND) { WaitForIncomingSend(); });
  std::optional<LRESULT> answer;
  std::thread sender([&] { answer = SendMessageW(receiver.window(), kPing, 1, 0); });
  receiver.Join();
  sender.join();
  EXPECT_EQ(answer, 0);
  EXPECT_EQ(g_pings, 0);
}

// A worker sends to the main thread while it runs a modal loop: a message box, or a nested
// GetMessageW loop inside a window procedure.
TEST_F(CrossThreadSendTest, ASendFromAWorkerIsAnsweredInsideAModalLoop) {
  for (const bool message_box : {true, false}) {
    SCOPED_TRACE(message_box ? "message box" : "nested loop");
    g_pongs = 0;
    Signal modal_running;
    LRESULT answer = 0;
    Worker worker([&](HWND) {
      modal_running.Wait();
      answer = SendMessageW(g_main_window, kPong, 0, 0);
      PostMessageW(g_main_window, WM_NULL, 0, 0);  // the loop looks at its state again
    });
    if (message_box) {
      SetMessageBoxResponder([&](const MessageBoxRequest&) -> std::optional<int> {
        modal_running.Set();
        return g_pongs > 0 ? std::optional<int>(IDOK) : std::nullopt;
      });
      EXPECT_EQ(MessageBoxW(g_main_window, u"Wait", u"Test", MB_OK), IDOK);
    } else {
      g_on_modal = [&] { modal_running.Set(); };
      EXPECT_EQ(SendMessageW(g_main_window, kModal, 0, 0), 1);
    }
    worker.Join();
    EXPECT_EQ(answer, 10);
    EXPECT_EQ(g_pongs, 1);
  }
}

TEST_F(CrossThreadSendTest, TimeOutOnTheLayerClockWhileTheReceiverIsBusy) {
  struct Case {
    const char* name;
    DWORD busy_ms;  // how long (layer clock) the receiver is busy before it looks at its queue
    bool answered;
  };
  const Case cases[] = {
      {"answered within the time-out", 99, true},
      {"time-out reached", 100, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_pings = 0;
    Signal sender_returned;
    Worker worker([&](HWND) {
      WaitForIncomingSend();
      Sleep(c.busy_ms);
      if (!c.answered)
        sender_returned.Wait();  // a send that timed out is not answered any more
      LookAtQueue();
    });
    const TimedSend timed = SendPingWithTimeout(worker.window(), SMTO_NORMAL, 100);
    sender_returned.Set();
    worker.Join();
    EXPECT_EQ(timed.sent, c.answered ? 1 : 0);
    EXPECT_EQ(timed.result, c.answered ? 2u : 0u);
    EXPECT_EQ(timed.error, c.answered ? 0u : ERROR_TIMEOUT);
    EXPECT_EQ(g_pings, c.answered ? 1 : 0);
  }
}

// A thread is hung when a message has waited in its queue for five seconds while the thread did
// not wait for messages.
TEST_F(CrossThreadSendTest, AbortIfHungGivesUpAtOnceOnAThreadThatLeavesItsMessagesWaiting) {
  struct Case {
    const char* name;
    bool message_waiting;  // posted to the receiver, which does not look at its queue
    DWORD waited_ms;       // layer time that passes before the send
    bool hung;
  };
  const Case cases[] = {
      {"a message waiting since just now", true, 0, false},
      {"a message waiting almost five seconds", true, 4999, false},
      {"a message waiting five seconds", true, 5000, true},
      {"nothing waiting for ten seconds", false, 10000, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_pings = 0;
    Signal sender_returned;
    Worker worker([&](HWND) {
      if (c.hung) {
        sender_returned.Wait();
      } else {
        WaitForIncomingSend();
      }
      LookAtQueue();
    });
    if (c.message_waiting)
      PostMessageW(worker.window(), WM_NULL, 0, 0);
    AdvanceClock(c.waited_ms);
    const TimedSend timed = SendPingWithTimeout(worker.window(), SMTO_ABORTIFHUNG, 60000);
    sender_returned.Set();
    worker.Join();
    EXPECT_EQ(timed.sent, c.hung ? 0 : 1);
    EXPECT_EQ(timed.error, c.hung ? ERROR_TIMEOUT : 0u);
    EXPECT_EQ(g_pings, c.hung ? 0 : 1);
  }
}

TEST_F(CrossThreadSendTest, TheCallingThreadsOwnWindowIsCalledDirectly) {
  DWORD_PTR result = 0;
  EXPECT_EQ(SendMessageTimeoutW(g_main_window, kPong, 0, 0, SMTO_ABORTIFHUNG, 0, &result), 1);
  EXPECT_EQ(result, 10u);
  EXPECT_FALSE(g_pong_in_send);
  const HWND gone = MakeWindow(u"CrossThreadMain");
  DestroyWindow(gone);
  SetLastError(0);
  EXPECT_EQ(SendMessageTimeoutW(gone, kPong, 0, 0, SMTO_NORMAL, 0, &result), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

}  // namespace
}  // namespace win::testing
