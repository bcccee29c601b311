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

// SendMessageW to a window of another thread: queued for that thread, which answers it when it
// next retrieves messages; the calling thread waits for the answer.
LRESULT SendAcrossThreads(DWORD thread, HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
bool AnsweringOtherThread();  // InSendMessage

// Posting at the front of the current thread's queue (TranslateMessage).
void PostToFront(const MSG& msg);
// Drops every posted message of the current thread (reset).
void NotifyQueueChanged();

// Idle callbacks and the stall report, for the test API.
int AddIdleCallback(std::function<bool()> callback);
void RemoveIdleCallback(int id);
void SetStallHandler(std::function<void(const std::string&)> handler);
// True when a posted message or input is waiting for the current thread.
bool HasQueuedMessages();

}  // namespace win::detail
