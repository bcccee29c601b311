// Window procedures: the subclass chain, CallWindowProcW and direct sending.
#include "platform/window/procedures_internal.h"

#include <algorithm>
#include <optional>

#include "platform/system/last_error.h"
#include "platform/window/backend.h"
#include "platform/window/message_api.h"
#include "platform/window/message_sources.h"
#include "platform/window/window_api.h"

namespace win {

namespace detail {

namespace {

WNDPROC ResolveRemoved(const Window& w, WNDPROC proc) {
  // Bounded: a removed procedure always maps to one installed before it.
  for (std::size_t guard = 0; guard <= w.removed_procs.size(); ++guard) {
    auto it = w.removed_procs.find(proc);
    if (it == w.removed_procs.end())
      return proc;
    proc = it->second;
  }
  return proc;
}
}  // namespace

void InstallClassProc(Window& w) {
  w.procs.assign(1, w.window_class->proc);
  w.proc_previous.assign(1, nullptr);
  w.removed_procs.clear();
}

LRESULT CallCurrentProc(const WindowPtr& w, UINT msg, WPARAM wparam, LPARAM lparam) {
  WNDPROC proc = w->procs.empty() ? &DefWindowProcW : w->procs.back();
  return proc(w->handle, msg, wparam, lparam);
}

namespace {

thread_local Window* t_receiving = nullptr;  // the window of the innermost Send of the thread

class ReceivingScope {
 public:
  explicit ReceivingScope(Window* w) : previous_(t_receiving) { t_receiving = w; }
  ~ReceivingScope() { t_receiving = previous_; }
  ReceivingScope(const ReceivingScope&) = delete;
  ReceivingScope& operator=(const ReceivingScope&) = delete;

 private:
  Window* previous_;
};

}  // namespace

LRESULT Send(const WindowPtr& w, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (!w || w->destroyed)
    return 0;
  WindowPtr keep_alive = w;  // the window object outlives a DestroyWindow inside the call
  ReceivingScope receiving(keep_alive.get());
  LRESULT result = CallCurrentProc(keep_alive, msg, wparam, lparam);
  return result;
}

Window* ReceivingWindow(HWND hwnd) {
  Window* w = t_receiving;
  return w && w->handle == hwnd && !w->destroyed ? w : nullptr;
}

LRESULT CallProcOfWindow(const Window& w, WNDPROC proc, UINT msg, WPARAM wparam, LPARAM lparam) {
  return ResolveRemoved(w, proc)(w.handle, msg, wparam, lparam);
}

WNDPROC SetWindowProc(Window& w, WNDPROC proc) {
  if (!proc)
    return nullptr;
  WNDPROC top = w.procs.back();
  if (proc == top)
    return top;
  // Putting back the procedure an entry received when it was installed removes that entry,
  // wherever it stands in the chain.
  for (std::size_t i = w.procs.size(); i-- > 1;) {
    if (w.proc_previous[i] == proc) {
      WNDPROC removed = w.procs[i];
      w.procs.erase(w.procs.begin() + static_cast<std::ptrdiff_t>(i));
      w.proc_previous.erase(w.proc_previous.begin() + static_cast<std::ptrdiff_t>(i));
      w.removed_procs[removed] = proc;
      return removed;
    }
  }
  w.removed_procs.erase(proc);
  w.procs.push_back(proc);
  w.proc_previous.push_back(top);
  return top;
}

}  // namespace detail

LRESULT CallWindowProcW(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (!proc)
    return 0;
  if (const detail::Window* receiving = detail::ReceivingWindow(hwnd))
    return detail::CallProcOfWindow(*receiving, proc, msg, wparam, lparam);
  detail::WindowPtr w = detail::FindWindowObject(hwnd);
  if (w)
    proc = detail::ResolveRemoved(*w, proc);
  return proc(hwnd, msg, wparam, lparam);
}

namespace {

// Sends to one window: directly on its own thread, through its thread's queue otherwise.
std::optional<LRESULT> SendToWindow(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam,
                                    const detail::CrossThreadSend& how) {
  detail::WindowPtr w = detail::FindWindowObject(hwnd);
  if (w && !w->is_desktop && w->thread_id != detail::CurrentThreadId())
    return detail::SendAcrossThreads(w->thread_id, hwnd, msg, wparam, lparam, how);
  return detail::Send(w, msg, wparam, lparam);
}

void Broadcast(UINT msg, WPARAM wparam, LPARAM lparam, const detail::CrossThreadSend& how) {
  for (const auto& w : detail::TopLevelWindows())
    SendToWindow(w->handle, msg, wparam, lparam, how);
}

}  // namespace

LRESULT SendMessageW(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (hwnd == HWND_BROADCAST) {
    Broadcast(msg, wparam, lparam, {});
    return 0;
  }
  // SendToWindow spelt out: this is the path of nearly every message.
  detail::WindowPtr w = detail::FindWindowObject(hwnd);
  if (w && !w->is_desktop && w->thread_id != detail::CurrentThreadId())
    return detail::SendAcrossThreads(w->thread_id, hwnd, msg, wparam, lparam).value_or(0);
  return detail::Send(w, msg, wparam, lparam);
}

LRESULT SendMessageTimeoutW(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam, UINT flags,
                            UINT timeout, DWORD_PTR* result) {
  if (result)
    *result = 0;
  if (hwnd != HWND_BROADCAST && !IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  detail::CrossThreadSend how;
  how.deadline_ms = detail::CurrentBackend().NowMs() + timeout;
  how.abort_if_hung = (flags & SMTO_ABORTIFHUNG) != 0;
  how.answer_incoming = (flags & SMTO_BLOCK) == 0;
  if (hwnd == HWND_BROADCAST) {
    Broadcast(msg, wparam, lparam, how);
    return 1;
  }
  const std::optional<LRESULT> answer = SendToWindow(hwnd, msg, wparam, lparam, how);
  if (!answer)
    return 0;
  if (result)
    *result = static_cast<DWORD_PTR>(*answer);
  return 1;
}

BOOL SendNotifyMessageW(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (hwnd != HWND_BROADCAST && !detail::FindWindowObject(hwnd))
    return FALSE;
  SendMessageW(hwnd, msg, wparam, lparam);
  return TRUE;
}

BOOL InSendMessage() {
  return detail::AnsweringOtherThread() ? TRUE : FALSE;
}

}  // namespace win
