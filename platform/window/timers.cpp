// Timers on the layer's clock. WM_TIMER is produced at retrieval for the earliest due timer
// (ties in the order the timers were set); retrieving it schedules the next period from now.
#include "platform/window/timers.h"

#include <algorithm>
#include <vector>

#include "platform/base/reset.h"
#include "platform/system/layer_sleep.h"
#include "platform/window/backend.h"
#include "platform/window/message_ids.h"
#include "platform/window/message_sources.h"
#include "platform/window/mouse_tracking.h"
#include "platform/window/timers_internal.h"

namespace win {

namespace detail {

namespace {

struct Timer {
  HWND hwnd = nullptr;
  UINT_PTR id = 0;
  UINT period = 0;
  TIMERPROC proc = nullptr;
  std::uint64_t due = 0;
  std::uint64_t sequence = 0;  // order of setting, for ties
  DWORD thread = 0;
};

struct TimerStore {
  std::vector<Timer> timers;
  std::uint64_t next_sequence = 1;
  UINT_PTR next_thread_timer_id = 0x7F00;
};

TimerStore& Store() {
  static TimerStore store = [] {
    RegisterResetHook([] { Store() = TimerStore{}; });
    return TimerStore{};
  }();
  return store;
}

std::vector<Timer>::iterator Find(HWND hwnd, UINT_PTR id) {
  auto& timers = Store().timers;
  return std::find_if(timers.begin(), timers.end(),
                      [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
}

// The earliest timer of this thread that `filter` admits, whether due or not.
Timer* Earliest(const MessageFilter& filter) {
  if (!filter.AcceptsMessage(WM_TIMER))
    return nullptr;
  Timer* best = nullptr;
  DWORD thread = CurrentThreadId();
  for (Timer& t : Store().timers) {
    if (t.thread != thread || !filter.AcceptsWindow(t.hwnd))
      continue;
    if (!best || t.due < best->due || (t.due == best->due && t.sequence < best->sequence)) {
      best = &t;
    }
  }
  return best;
}

}  // namespace

bool TakeTimerMessage(const MessageFilter& filter, bool remove, MSG* out) {
  Timer* t = Earliest(filter);
  std::uint64_t now = CurrentBackend().NowMs();
  if (!t || t->due > now)
    return false;
  *out = MSG{};
  out->hwnd = t->hwnd;
  out->message = WM_TIMER;
  out->wParam = t->id;
  out->lParam = reinterpret_cast<LPARAM>(t->proc);
  out->time = static_cast<DWORD>(now);
  if (remove) {
    t->due = now + t->period;
    t->sequence = Store().next_sequence++;
  }
  return true;
}

std::optional<std::uint64_t> NextTimerDue(const MessageFilter& filter) {
  Timer* t = Earliest(filter);
  std::optional<std::uint64_t> due;
  if (t)
    due = t->due;
  if (auto hover = HoverDue(); hover && filter.AcceptsMessage(WM_MOUSEHOVER))
    due = due ? std::min(*due, *hover) : *hover;
  return due;
}

std::optional<std::uint64_t> NextTimerDueAnyThread() {
  std::optional<std::uint64_t> best = HoverDue();
  for (const Timer& t : Store().timers) {
    if (!best || t.due < *best)
      best = t.due;
  }
  return best;
}

bool CallTimerProc(const MSG& msg) {
  auto it = Find(msg.hwnd, msg.wParam);
  TIMERPROC proc = reinterpret_cast<TIMERPROC>(msg.lParam);
  // Only the procedure the timer was set with is called (a forged lParam is ignored).
  if (it == Store().timers.end() || it->proc != proc)
    return false;
  proc(msg.hwnd, WM_TIMER, msg.wParam, msg.time);
  return true;
}

void ForgetTimersOf(HWND hwnd) {
  std::erase_if(Store().timers, [&](const Timer& t) { return t.hwnd == hwnd; });
}

}  // namespace detail

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse_ms, TIMERPROC proc) {
  if (hwnd && !detail::FindWindowObject(hwnd))
    return 0;
  detail::TimerStore& store = detail::Store();
  if (!hwnd) {
    // Thread timers get an id of their own unless an existing one is named.
    if (id == 0 || detail::Find(nullptr, id) == store.timers.end())
      id = ++store.next_thread_timer_id;
  }
  UINT period = std::clamp(elapse_ms, USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM);
  auto it = detail::Find(hwnd, id);
  if (it == store.timers.end()) {
    store.timers.push_back({});
    it = store.timers.end() - 1;
  }
  it->hwnd = hwnd;
  it->id = id;
  it->period = period;
  it->proc = proc;
  it->due = detail::CurrentBackend().NowMs() + period;
  it->sequence = store.next_sequence++;
  it->thread = detail::CurrentThreadId();
  detail::NotifyQueueChanged();
  return hwnd ? (id == 0 ? 1 : id) : id;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
  auto it = detail::Find(hwnd, id);
  if (it == detail::Store().timers.end())
    return FALSE;
  detail::Store().timers.erase(it);
  return TRUE;
}

DWORD GetTickCount() {
  return static_cast<DWORD>(detail::CurrentBackend().NowMs());
}
std::uint64_t GetTickCount64() {
  return detail::CurrentBackend().NowMs();
}
void Sleep(DWORD ms) {
  detail::CurrentBackend().Sleep(ms);
  detail::NotifyQueueChanged();  // timed sends of other threads look at a virtual clock
}

namespace {

// The bounded waits of the layer's file functions pause on this clock too, so that they are
// virtual where the clock is.
[[maybe_unused]] const detail::SleepFunction kSleepBeforeTheWindowLayer =
    detail::SetLayerSleep(&Sleep);

}  // namespace

}  // namespace win
