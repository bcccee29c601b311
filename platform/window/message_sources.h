// What the message queue asks the other parts of the window core for, in retrieval order.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/window/window_internal.h"

namespace win::detail {

struct MessageFilter {
  HWND hwnd = nullptr;  // null: any window of the thread; (HWND)-1: thread messages only
  UINT min = 0;
  UINT max = 0;
  bool AcceptsMessage(UINT msg) const {
    return (min == 0 && max == 0) || (msg >= min && msg <= max);
  }
  bool AcceptsWindow(HWND target) const;
  bool Accepts(HWND target, UINT msg) const { return AcceptsWindow(target) && AcceptsMessage(msg); }
};

// Input (input_queue.cpp): turns the next raw input event into a message, running hooks.
bool TakeInputMessage(const MessageFilter& filter, bool remove, MSG* out);
// Painting (painting.cpp): a WM_PAINT for a window with an update region.
bool FindPaintMessage(const MessageFilter& filter, MSG* out);
void AfterPaintDispatched(const WindowPtr& w);
// Timers (timers.cpp).
bool TakeTimerMessage(const MessageFilter& filter, bool remove, MSG* out);
std::optional<std::uint64_t> NextTimerDue(const MessageFilter& filter);
bool CallTimerProc(const MSG& msg);  // WM_TIMER with a TIMERPROC; false when not a live timer

// Gives the current thread its message queue (a thread gets one with its first window or its
// first look at messages).
void EnsureQueue();
// The same for a thread that makes a window: its queue also ends with the thread, so that what
// other threads send or post to its windows afterwards fails instead of waiting for ever.
void EnsureWindowThreadQueue();

struct CrossThreadSend {
  std::optional<std::uint64_t> deadline_ms;  // layer clock; none: wait until it is answered
  bool abort_if_hung = false;                // fail at once when the receiving thread is hung
  bool answer_incoming = true;               // answer messages sent to this thread meanwhile
};
// SendMessageW to a window of another thread: queued for that thread, which answers it when it
// next retrieves messages; the calling thread waits for the answer, answering what other threads
// send to it meanwhile. nullopt, with the last error set, when the receiving thread has ended
// (ERROR_INVALID_WINDOW_HANDLE), is hung or has not begun to answer by the deadline
// (ERROR_TIMEOUT); a message it has begun to answer is always waited for.
std::optional<LRESULT> SendAcrossThreads(DWORD thread, HWND hwnd, UINT msg, WPARAM wparam,
                                         LPARAM lparam, const CrossThreadSend& how = {});
bool AnsweringOtherThread();  // InSendMessage
// Blocks until a message sent by another thread waits in the current thread's queue (test API).
void WaitForIncomingSend();

// Posting at the front of the current thread's queue (TranslateMessage).
void PostToFront(const MSG& msg);
// Wakes every thread waiting on the queues (something they wait for changed, or a virtual clock
// moved).
void NotifyQueueChanged();

// Idle callbacks and the stall report, for the test API.
int AddIdleCallback(std::function<bool()> callback);
void RemoveIdleCallback(int id);
void SetStallHandler(std::function<void(const std::string&)> handler);
// True when a posted message or input is waiting for the current thread.
bool HasQueuedMessages();

}  // namespace win::detail
