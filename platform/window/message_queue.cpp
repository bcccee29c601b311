// Thread message queues, posting from any thread, retrieval and the idle rule of GetMessageW.
#include <chrono>
#include <condition_variable>
#include <deque>
#include <iostream>
#include <map>
#include <mutex>
#include <unordered_map>

#include "platform/base/reset.h"
#include "platform/system/last_error.h"
#include "platform/window/backend.h"
#include "platform/window/input.h"
#include "platform/window/input_internal.h"
#include "platform/window/message_api.h"
#include "platform/window/message_sources.h"
#include "platform/window/termination_signals.h"
#include "platform/window/text_util.h"
#include "platform/window/timers.h"
#include "platform/window/window_api.h"

namespace win {

namespace detail {

namespace {

// Idle callbacks that keep returning true without producing a message are cut off here.
constexpr int kMaxIdleRounds = 10000;

// A thread that leaves a message in its queue this long, and is not waiting for messages, is
// hung (SMTO_ABORTIFHUNG).
constexpr std::uint64_t kHungAfterMs = 5000;

// A message sent from another thread, answered by the window's thread when it next looks at its
// queue; the sender waits for `done`.
struct SentMessage {
  HWND hwnd = nullptr;
  UINT msg = 0;
  WPARAM wparam = 0;
  LPARAM lparam = 0;
  LRESULT result = 0;
  std::uint64_t queued_ms = 0;
  bool taken = false;  // the receiving thread is answering it
  bool done = false;
  bool failed = false;  // the receiving thread ended without answering
};

struct ThreadQueue {
  std::deque<std::shared_ptr<SentMessage>> sent;
  std::deque<MSG> posted;
  bool quit_pending = false;
  int quit_code = 0;
  bool ended = false;  // the thread is gone: nothing sent or posted to it arrives
  int waiting = 0;     // blocked in a wait that answers sent messages
};

struct Queues {
  std::mutex mutex;
  std::condition_variable changed;
  std::unordered_map<DWORD, ThreadQueue> by_thread;
  int cross_thread_work = 0;
};

struct LoopControl {
  std::map<int, std::function<bool()>> idle_callbacks;
  int next_id = 1;
  std::function<void(const std::string&)> stall_handler;
};

struct LastMessage {
  DWORD time = 0;
  POINT pt;
};

thread_local LastMessage t_last_message;

// Wakes threads waiting on the queues, and a wait on the display.
void WakeWaiters(Queues& q) {
  q.changed.notify_all();
  CurrentBackend().WakeUp();
}

thread_local int t_stalls_in_a_row = 0;

// The announced cross-thread work is left alone by a reset: it counts threads that still run
// and will end their work themselves.
Queues& TheQueues() {
  static Queues queues;
  static const bool reset_registered = [] {
    RegisterResetHook([] {
      {
        std::lock_guard lock(queues.mutex);
        // Senders still waiting get 0, as for a window that went away.
        for (auto& [thread, queue] : queues.by_thread) {
          for (auto& item : queue.sent)
            item->done = true;
        }
        queues.by_thread.clear();
      }
      queues.changed.notify_all();
    });
    return true;
  }();
  (void)reset_registered;
  return queues;
}

LoopControl& Control() {
  static LoopControl control = [] {
    RegisterResetHook([] {
      Control().idle_callbacks.clear();
      Control().stall_handler = nullptr;
      t_stalls_in_a_row = 0;
    });
    return LoopControl{};
  }();
  return control;
}

ThreadQueue& QueueOfLocked(Queues& q, DWORD thread) {
  return q.by_thread[thread];
}

// At the end of a thread that had a queue: its senders get their failure, and later sends and
// posts to it fail at once instead of waiting for an answer that never comes.
void EndQueueOfThisThread() {
  Queues& q = TheQueues();
  {
    std::lock_guard lock(q.mutex);
    ThreadQueue& tq = QueueOfLocked(q, CurrentThreadId());
    tq.ended = true;
    for (auto& item : tq.sent) {
      item->failed = true;
      item->done = true;
    }
    tq.sent.clear();
    tq.posted.clear();
  }
  q.changed.notify_all();
}

// A thread's first look at its queue gives it a fresh one: the kernel may reuse the id of a
// thread that ended.
void BeginQueueOfThisThread() {
  Queues& q = TheQueues();
  std::lock_guard lock(q.mutex);
  QueueOfLocked(q, CurrentThreadId()) = ThreadQueue{};
}

struct ThreadEndWatch {
  ThreadEndWatch() { BeginQueueOfThisThread(); }
  ThreadEndWatch(const ThreadEndWatch&) = delete;
  ThreadEndWatch& operator=(const ThreadEndWatch&) = delete;
  ~ThreadEndWatch() { EndQueueOfThisThread(); }
};

// Counts the current thread as waiting for messages (not hung) for the scope's life; made and
// ended with the queues' mutex held.
class WaitingScope {
 public:
  explicit WaitingScope(Queues& q) : q_(q) { ++QueueOfLocked(q_, CurrentThreadId()).waiting; }
  ~WaitingScope() {
    ThreadQueue& tq = QueueOfLocked(q_, CurrentThreadId());
    if (tq.waiting > 0)  // a reset may have made the queue anew meanwhile
      --tq.waiting;
  }
  WaitingScope(const WaitingScope&) = delete;
  WaitingScope& operator=(const WaitingScope&) = delete;

 private:
  Queues& q_;
};

bool IsHungLocked(const ThreadQueue& tq) {
  if (tq.waiting > 0)
    return false;
  const std::uint64_t now = CurrentBackend().NowMs();
  if (!tq.sent.empty() && now - tq.sent.front()->queued_ms >= kHungAfterMs)
    return true;
  // Posted messages carry the clock's low 32 bits.
  return !tq.posted.empty() && static_cast<DWORD>(now) - tq.posted.front().time >= kHungAfterMs;
}

bool HasSentLocked(Queues& q) {
  return !QueueOfLocked(q, CurrentThreadId()).sent.empty();
}

MSG MakeMessage(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  MSG m;
  m.hwnd = hwnd;
  m.message = msg;
  m.wParam = wparam;
  m.lParam = lparam;
  m.time = GetTickCount();
  m.pt = CursorForMessageStamp();
  return m;
}

bool PostTo(DWORD thread, const MSG& m, bool require_queue) {
  Queues& q = TheQueues();
  {
    std::lock_guard lock(q.mutex);
    auto it = q.by_thread.find(thread);
    if (it == q.by_thread.end()) {
      if (require_queue)
        return false;
      it = q.by_thread.emplace(thread, ThreadQueue{}).first;
    }
    if (it->second.ended)
      return false;
    it->second.posted.push_back(m);
  }
  WakeWaiters(q);
  return true;
}

bool TakePosted(const MessageFilter& filter, bool remove, MSG* out) {
  Queues& q = TheQueues();
  std::lock_guard lock(q.mutex);
  ThreadQueue& tq = QueueOfLocked(q, CurrentThreadId());
  for (auto it = tq.posted.begin(); it != tq.posted.end(); ++it) {
    if (!filter.Accepts(it->hwnd, it->message))
      continue;
    *out = *it;
    if (remove)
      tq.posted.erase(it);
    return true;
  }
  return false;
}

bool TakeQuit(bool remove, MSG* out) {
  Queues& q = TheQueues();
  std::lock_guard lock(q.mutex);
  ThreadQueue& tq = QueueOfLocked(q, CurrentThreadId());
  if (!tq.quit_pending)
    return false;
  *out = MSG{};
  out->message = WM_QUIT;
  out->wParam = static_cast<WPARAM>(tq.quit_code);
  out->time = GetTickCount();
  if (remove)
    tq.quit_pending = false;
  return true;
}

thread_local int t_answering_other_thread = 0;

// Answers the messages other threads sent to this thread's windows.
void AnswerSentMessages() {
  Queues& q = TheQueues();
  for (;;) {
    std::shared_ptr<SentMessage> item;
    {
      std::lock_guard lock(q.mutex);
      ThreadQueue& tq = QueueOfLocked(q, CurrentThreadId());
      if (tq.sent.empty())
        return;
      item = tq.sent.front();
      item->taken = true;
      tq.sent.pop_front();
    }
    ++t_answering_other_thread;
    LRESULT result = Send(FindWindowObject(item->hwnd), item->msg, item->wparam, item->lparam);
    --t_answering_other_thread;
    {
      std::lock_guard lock(q.mutex);
      item->result = result;
      item->done = true;
    }
    WakeWaiters(q);
  }
}

bool PeekInternal(const MessageFilter& filter, bool remove, MSG* out) {
  EndSessionIfSignalled();
  CurrentBackend().DispatchDisplayEvents();
  AnswerSentMessages();
  // Input can post (WM_MOUSELEAVE for a pointer that left): posted messages are looked at again.
  bool found = TakePosted(filter, remove, out) || TakeInputMessage(filter, remove, out) ||
               TakePosted(filter, remove, out) || TakeQuit(remove, out) ||
               FindPaintMessage(filter, out) || TakeTimerMessage(filter, remove, out);
  if (found && remove)
    t_last_message = {out->time, out->pt};
  return found;
}

bool RunIdleCallbacks() {
  std::vector<std::function<bool()>> callbacks;
  for (auto& [id, cb] : Control().idle_callbacks)
    callbacks.push_back(cb);
  bool progressed = false;
  for (auto& cb : callbacks)
    progressed = cb() || progressed;
  return progressed;
}

bool HasPostedLocked(Queues& q, const MessageFilter* filter = nullptr) {
  ThreadQueue& tq = QueueOfLocked(q, CurrentThreadId());
  if (tq.quit_pending || !tq.sent.empty())
    return true;
  if (!filter)
    return !tq.posted.empty();
  for (const MSG& m : tq.posted) {
    if (filter->Accepts(m.hwnd, m.message))
      return true;
  }
  return false;
}

// Waits while another thread has announced work; true when a post may have arrived (one that
// came in since the last look counts too) or, on a real clock, a timer has come due: the other
// thread's work holds a virtual clock still, never a real one.
bool WaitForCrossThreadWork(const MessageFilter& filter) {
  Queues& q = TheQueues();
  std::unique_lock lock(q.mutex);
  if (HasPostedLocked(q, &filter))
    return true;
  if (q.cross_thread_work <= 0)
    return false;
  lock.unlock();
  Backend& backend = CurrentBackend();
  const std::optional<std::uint64_t> due =
      backend.HasVirtualClock() ? std::nullopt : NextTimerDue(filter);
  if (backend.WaitForDisplay(due))
    return true;
  lock.lock();
  WaitingScope waiting(q);
  const auto answered = [&] { return q.cross_thread_work <= 0 || HasPostedLocked(q, &filter); };
  if (!due) {
    q.changed.wait(lock, answered);
  } else if (const std::uint64_t now = backend.NowMs(); *due > now) {
    q.changed.wait_for(lock, std::chrono::milliseconds(*due - now), answered);
  }
  return true;
}

// Waits on a real clock until a post arrives or `due` passes.
void WaitUntil(std::optional<std::uint64_t> due) {
  Queues& q = TheQueues();
  std::unique_lock lock(q.mutex);
  if (HasPostedLocked(q))
    return;
  lock.unlock();
  if (CurrentBackend().WaitForDisplay(due))
    return;
  lock.lock();
  if (HasPostedLocked(q))
    return;
  WaitingScope waiting(q);
  if (!due) {
    q.changed.wait(lock, [&] { return HasPostedLocked(q); });
    return;
  }
  std::uint64_t now = CurrentBackend().NowMs();
  if (*due <= now)
    return;
  q.changed.wait_for(lock, std::chrono::milliseconds(*due - now),
                     [&] { return HasPostedLocked(q); });
}

void ReportStall(const char* where) {
  std::string text = std::string(where) +
                     ": the message queue is empty and nothing can arrive (no idle callback made "
                     "progress, no other thread announced work, no timer is pending)";
  if (Control().stall_handler) {
    Control().stall_handler(text);
  } else {
    std::cerr << text << '\n';
  }
}

// Makes something retrievable by `filter` (true) or reports that nothing ever will (false).
bool WaitForMessage(const MessageFilter& filter, const char* where) {
  Backend& backend = CurrentBackend();
  for (int idle_rounds = 0;;) {
    MSG probe;
    if (PeekInternal(filter, false, &probe))
      return true;
    if (RunIdleCallbacks()) {
      if (++idle_rounds < kMaxIdleRounds)
        continue;
    } else if (WaitForCrossThreadWork(filter)) {
      continue;
    } else if (auto due = NextTimerDue(filter)) {
      if (backend.HasVirtualClock()) {
        backend.MoveClockTo(*due);
        WakeWaiters(TheQueues());  // timed sends of other threads look at the clock
      } else {
        WaitUntil(due);
      }
      continue;
    } else if (!backend.HasVirtualClock()) {
      WaitUntil(std::nullopt);
      continue;
    }
    ReportStall(where);
    return false;
  }
}

MessageFilter MakeFilter(HWND hwnd, UINT min, UINT max) {
  MessageFilter filter;
  filter.hwnd = hwnd;
  filter.min = min;
  filter.max = max;
  return filter;
}

}  // namespace

bool MessageFilter::AcceptsWindow(HWND target) const {
  if (!hwnd)
    return true;
  if (hwnd == reinterpret_cast<HWND>(-1))
    return target == nullptr;
  if (target == hwnd)
    return true;
  WindowPtr filter_window = FindWindowObject(hwnd);
  WindowPtr w = FindWindowObject(target);
  return filter_window && w && IsDescendant(filter_window, w);
}

void PostToFront(const MSG& m) {
  Queues& q = TheQueues();
  {
    std::lock_guard lock(q.mutex);
    QueueOfLocked(q, CurrentThreadId()).posted.push_front(m);
  }
  WakeWaiters(q);
}

void EnsureQueue() {
  Control();
  Queues& q = TheQueues();
  std::lock_guard lock(q.mutex);
  QueueOfLocked(q, CurrentThreadId());
}

void EnsureWindowThreadQueue() {
  thread_local ThreadEndWatch watch;
  (void)watch;
  EnsureQueue();
}

namespace {

// Takes a message that no thread has begun to answer back out of `thread`'s queue.
void WithdrawLocked(Queues& q, DWORD thread, const std::shared_ptr<SentMessage>& item) {
  auto it = q.by_thread.find(thread);
  if (it != q.by_thread.end())
    std::erase(it->second.sent, item);
}

// Waits for a change of the queues, or on a real clock until `deadline` at the latest.
void WaitForChange(Queues& q, std::unique_lock<std::mutex>& lock,
                   std::optional<std::uint64_t> deadline) {
  Backend& backend = CurrentBackend();
  if (!deadline || backend.HasVirtualClock()) {
    q.changed.wait(lock);  // a virtual clock that moves wakes the queues
    return;
  }
  const std::uint64_t now = backend.NowMs();
  if (*deadline > now)
    q.changed.wait_for(lock, std::chrono::milliseconds(*deadline - now));
}

}  // namespace

std::optional<LRESULT> SendAcrossThreads(DWORD thread, HWND hwnd, UINT msg, WPARAM wparam,
                                         LPARAM lparam, const CrossThreadSend& how) {
  auto item = std::make_shared<SentMessage>();
  item->hwnd = hwnd;
  item->msg = msg;
  item->wparam = wparam;
  item->lparam = lparam;
  Queues& q = TheQueues();
  std::unique_lock lock(q.mutex);
  auto target = q.by_thread.find(thread);
  if (target == q.by_thread.end() || target->second.ended) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return std::nullopt;
  }
  if (how.abort_if_hung && IsHungLocked(target->second)) {
    SetLastError(ERROR_TIMEOUT);
    return std::nullopt;
  }
  item->queued_ms = CurrentBackend().NowMs();
  target->second.sent.push_back(item);
  WakeWaiters(q);
  std::optional<WaitingScope> waiting;
  if (how.answer_incoming)
    waiting.emplace(q);
  while (!item->done) {
    if (how.answer_incoming && HasSentLocked(q)) {
      lock.unlock();
      AnswerSentMessages();
      lock.lock();
      continue;
    }
    // Once the receiver runs the message it is waited for: its arguments may point into this
    // thread's memory.
    if (how.deadline_ms && !item->taken && CurrentBackend().NowMs() >= *how.deadline_ms) {
      WithdrawLocked(q, thread, item);
      SetLastError(ERROR_TIMEOUT);
      return std::nullopt;
    }
    WaitForChange(q, lock, item->taken ? std::nullopt : how.deadline_ms);
  }
  if (item->failed) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return std::nullopt;
  }
  return item->result;
}

void WaitForIncomingSend() {
  EnsureWindowThreadQueue();
  Queues& q = TheQueues();
  std::unique_lock lock(q.mutex);
  q.changed.wait(lock, [&] { return HasSentLocked(q); });
}

bool AnsweringOtherThread() {
  return t_answering_other_thread > 0;
}

void NotifyQueueChanged() {
  WakeWaiters(TheQueues());
}

int AddIdleCallback(std::function<bool()> callback) {
  LoopControl& control = Control();
  int id = control.next_id++;
  control.idle_callbacks[id] = std::move(callback);
  return id;
}

void RemoveIdleCallback(int id) {
  Control().idle_callbacks.erase(id);
}

void SetStallHandler(std::function<void(const std::string&)> handler) {
  Control().stall_handler = std::move(handler);
}

bool HasQueuedMessages() {
  Queues& q = TheQueues();
  std::lock_guard lock(q.mutex);
  return HasPostedLocked(q);
}

void BeginCrossThreadWork() {
  Queues& q = TheQueues();
  std::lock_guard lock(q.mutex);
  ++q.cross_thread_work;
}

void EndCrossThreadWork() {
  Queues& q = TheQueues();
  {
    std::lock_guard lock(q.mutex);
    if (q.cross_thread_work > 0)
      --q.cross_thread_work;
  }
  WakeWaiters(q);
}

}  // namespace detail

using detail::MakeFilter;

BOOL PostMessageW(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (!hwnd)
    return PostThreadMessageW(GetCurrentThreadId(), msg, wparam, lparam);
  if (hwnd == HWND_BROADCAST) {
    for (const auto& w : detail::TopLevelWindows()) {
      detail::PostTo(w->thread_id, detail::MakeMessage(w->handle, msg, wparam, lparam), false);
    }
    return TRUE;
  }
  detail::WindowPtr w = detail::FindWindowObject(hwnd);
  if (!w || w->destroyed)
    return FALSE;
  return detail::PostTo(w->thread_id, detail::MakeMessage(hwnd, msg, wparam, lparam), false);
}

BOOL PostThreadMessageW(DWORD thread_id, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (thread_id == GetCurrentThreadId())
    detail::EnsureQueue();
  return detail::PostTo(thread_id, detail::MakeMessage(nullptr, msg, wparam, lparam), true);
}

void PostQuitMessage(int exit_code) {
  detail::EnsureQueue();
  detail::Queues& q = detail::TheQueues();
  {
    std::lock_guard lock(q.mutex);
    detail::ThreadQueue& tq = detail::QueueOfLocked(q, detail::CurrentThreadId());
    tq.quit_pending = true;
    tq.quit_code = exit_code;
  }
  WakeWaiters(q);
}

BOOL GetMessageW(MSG* msg, HWND hwnd, UINT filter_min, UINT filter_max) {
  if (!msg)
    return -1;
  if (hwnd && hwnd != reinterpret_cast<HWND>(-1) && !IsWindow(hwnd))
    return -1;
  detail::EnsureQueue();
  detail::MessageFilter filter = MakeFilter(hwnd, filter_min, filter_max);
  for (;;) {
    if (detail::PeekInternal(filter, true, msg)) {
      detail::t_stalls_in_a_row = 0;
      return msg->message == WM_QUIT ? FALSE : TRUE;
    }
    if (!detail::WaitForMessage(filter, "GetMessageW")) {
      // A loop written as while (GetMessageW(...)) takes -1 for a message; the second stall in
      // a row ends it as WM_QUIT would.
      if (++detail::t_stalls_in_a_row < 2)
        return -1;
      detail::t_stalls_in_a_row = 0;
      *msg = MSG{};
      msg->message = WM_QUIT;
      return FALSE;
    }
  }
}

BOOL PeekMessageW(MSG* msg, HWND hwnd, UINT filter_min, UINT filter_max, UINT remove) {
  if (!msg)
    return FALSE;
  // PeekInternal's first look at the thread's sent messages makes its queue.
  return detail::PeekInternal(MakeFilter(hwnd, filter_min, filter_max), (remove & PM_REMOVE) != 0,
                              msg)
             ? TRUE
             : FALSE;
}

BOOL WaitMessage() {
  detail::EnsureQueue();
  return detail::WaitForMessage(MakeFilter(nullptr, 0, 0), "WaitMessage") ? TRUE : FALSE;
}

DWORD GetMessageTime() {
  return detail::t_last_message.time;
}

DWORD GetMessagePos() {
  return MAKELONG(static_cast<WORD>(detail::t_last_message.pt.x),
                  static_cast<WORD>(detail::t_last_message.pt.y));
}

LRESULT DispatchMessageW(const MSG* msg) {
  if (!msg)
    return 0;
  // A live timer's procedure runs in place of the window procedure; any other lParam is never
  // called, and the message goes to the window like any other.
  if (msg->message == WM_TIMER && msg->lParam != 0 && detail::CallTimerProc(*msg))
    return 0;
  detail::WindowPtr w = detail::FindWindowObject(msg->hwnd);
  if (!w)
    return 0;
  LRESULT result = detail::Send(w, msg->message, msg->wParam, msg->lParam);
  if (msg->message == WM_PAINT)
    detail::AfterPaintDispatched(w);
  return result;
}

UINT RegisterWindowMessageW(LPCWSTR name) {
  static std::mutex mutex;
  static std::unordered_map<std::u16string, UINT> ids;
  static UINT next = 0xC000;
  if (!name || !*name)
    return 0;
  std::lock_guard lock(mutex);
  std::u16string key = detail::window_text::FoldCase(name);
  auto [it, inserted] = ids.emplace(key, next);
  if (inserted) {
    if (next == 0xFFFF) {
      ids.erase(it);
      return 0;
    }
    ++next;
  }
  return it->second;
}

}  // namespace win
