// Timers on the virtual clock: due order, the 10 ms floor, killing, thread timers.
#include "tests/platform/window/recording_window.h"

namespace win::testing {
namespace {

using TimerTest = RecordingWindowTest;

// Reduces a log to the ids of its timer messages, which WM_TIMER carries in wparam, keeping their
// order.
std::vector<UINT_PTR> TimerIds(const std::vector<Recorded>& log) {
  std::vector<UINT_PTR> out;
  for (const Recorded& r : log) {
    if (r.msg == WM_TIMER)
      out.push_back(r.wparam);
  }
  return out;
}

TEST_F(TimerTest, TimersFireInDueOrderAsTheClockAdvances) {
  HWND w = CreateTopLevel({0, 0, 10, 10}, WS_POPUP);
  SetTimer(w, 1, 30, nullptr);
  SetTimer(w, 2, 20, nullptr);
  SetTimer(w, 3, 5, nullptr);  // raised to the 10 ms floor
  ClearLog();
  AdvanceClock(60);
  // By due time the list reads: 3 at 10; 2, 3 at 20; 1, 3 at 30; 2, 3 at 40; 3 at 50; 1, 2, 3 at
  // 60.
  std::vector<UINT_PTR> ids = TimerIds(Log());
  // Due times: 3 at 10,20,30,40,50,60; 2 at 20,40,60; 1 at 30,60 (ties in order of setting).
  EXPECT_EQ(ids, (std::vector<UINT_PTR>{3, 2, 3, 1, 3, 2, 3, 3, 1, 2, 3}));
}

// A step of the clock and the number of firings expected within that step alone.
struct StepCase {
  std::uint32_t advance;
  int expected_firings;
};

TEST_F(TimerTest, PeriodCountsFromEachFiring) {
  // The steps add up on one running timer of 10 ms: the clock stands at 9, 10, 35 and 135, so the
  // firings due are none, then 10, then 20 and 30, then 40 to 130.
  const std::vector<StepCase> cases = {{9, 0}, {1, 1}, {25, 2}, {100, 10}};
  HWND w = CreateTopLevel({0, 0, 10, 10}, WS_POPUP);
  SetTimer(w, 7, 10, nullptr);
  int total = 0;
  for (const StepCase& c : cases) {
    ClearLog();
    AdvanceClock(c.advance);
    total += Count(w, WM_TIMER);
    EXPECT_EQ(Count(w, WM_TIMER), c.expected_firings) << "after advancing " << c.advance;
  }
  EXPECT_EQ(total, 13);
}

TEST_F(TimerTest, KillTimerAndDestroyStopFirings) {
  HWND w = CreateTopLevel({0, 0, 10, 10}, WS_POPUP);
  SetTimer(w, 1, 10, nullptr);
  SetTimer(w, 2, 10, nullptr);
  EXPECT_TRUE(KillTimer(w, 1));
  // A second kill finds no timer and says so.
  EXPECT_FALSE(KillTimer(w, 1));
  ClearLog();
  AdvanceClock(10);
  // Both timers were due at 10 ms; the single message shows that the killed one stayed silent.
  EXPECT_EQ(Count(w, WM_TIMER), 1);
  DestroyWindow(w);
  // Destroying the window took its remaining timer along, so there is nothing left to kill.
  EXPECT_FALSE(KillTimer(w, 2));
}

int g_thread_timer_calls = 0;
void CountThreadTimer(HWND, UINT, UINT_PTR, DWORD) {
  ++g_thread_timer_calls;
}

TEST_F(TimerTest, ThreadTimerCallsItsProcedure) {
  g_thread_timer_calls = 0;
  // Without a window the id passed in is not used to name the timer; the returned id is the one to
  // kill it by.
  UINT_PTR id = SetTimer(nullptr, 0, 100, &CountThreadTimer);
  ASSERT_NE(id, 0u);
  // Due at 100, 200 and 300, so three calls; the fourth would come at 400.
  AdvanceClock(350);
  EXPECT_EQ(g_thread_timer_calls, 3);
  EXPECT_TRUE(KillTimer(nullptr, id));
}

int g_window_timer_calls = 0;
void CountWindowTimer(HWND, UINT, UINT_PTR, DWORD) {
  ++g_window_timer_calls;
}

// A live timer's procedure runs in place of the window procedure; a WM_TIMER whose lParam is no
// live timer's procedure is never called and reaches the window like any other message.
TEST_F(TimerTest, DispatchingATimerMessageCallsOnlyALiveTimersProcedure) {
  // The clock is not moved in this test: the timer stays live but never fires, and the messages
  // are built by hand.
  HWND w = CreateTopLevel({0, 0, 10, 10}, WS_POPUP);
  g_window_timer_calls = 0;
  ASSERT_NE(SetTimer(w, 4, 100, &CountWindowTimer), 0u);
  const LPARAM proc = reinterpret_cast<LPARAM>(&CountWindowTimer);
  struct Case {
    const char* name;
    UINT_PTR id;
    LPARAM lparam;
    int procedure_calls;
    int window_gets;
  };
  // A call needs both the id and the procedure to match the live timer. Id 5 fails on the first
  // and CountThreadTimer on the second, so both messages go to the window procedure.
  const Case cases[] = {
      {"live timer", 4, proc, 1, 0},
      {"no such timer", 5, proc, 0, 1},
      {"another procedure", 4, reinterpret_cast<LPARAM>(&CountThreadTimer), 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_window_timer_calls = 0;
    g_thread_timer_calls = 0;
    ClearLog();
    MSG msg{};
    msg.hwnd = w;
    msg.message = WM_TIMER;
    msg.wParam = c.id;
    msg.lParam = c.lparam;
    EXPECT_EQ(DispatchMessageW(&msg), 0);
    EXPECT_EQ(g_window_timer_calls, c.procedure_calls);
    EXPECT_EQ(g_thread_timer_calls, 0);
    EXPECT_EQ(Count(w, WM_TIMER), c.window_gets);
  }
}

TEST_F(TimerTest, GetMessageMovesTheVirtualClockToTheNextTimer) {
  // Created without WS_VISIBLE, so no paint message can come ahead of the timer.
  HWND w = CreateTopLevel({0, 0, 10, 10}, WS_POPUP);
  const std::uint64_t start = Now();
  SetTimer(w, 9, 5000, nullptr);
  MSG msg;
  // With nothing queued, waiting would block; the virtual clock jumps to the next due time
  // instead, so 5000 ms pass without real delay.
  ASSERT_EQ(GetMessageW(&msg, nullptr, 0, 0), TRUE);
  EXPECT_EQ(msg.message, WM_TIMER);
  EXPECT_EQ(Now() - start, 5000u);
  // The tick count has 32 bits, so the start is cut to the same width; unsigned subtraction stays
  // right across a wrap.
  EXPECT_EQ(GetTickCount() - static_cast<DWORD>(start), 5000u);
}

TEST_F(TimerTest, SleepMovesTheClockWithoutFiringTimers) {
  HWND w = CreateTopLevel({0, 0, 10, 10}, WS_POPUP);
  SetTimer(w, 1, 10, nullptr);
  const DWORD before = GetTickCount();
  // A hundred periods of 10 ms pass here, but a timer message needs the message loop, so none
  // arrives until PumpMessages.
  Sleep(1000);
  EXPECT_EQ(GetTickCount() - before, 1000u);
  EXPECT_EQ(Count(w, WM_TIMER), 0);
  PumpMessages();
  EXPECT_EQ(Count(w, WM_TIMER), 1);  // overdue periods do not pile up
}

}  // namespace
}  // namespace win::testing
