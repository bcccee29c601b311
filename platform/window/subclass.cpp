// Subclass entries on top of the window's procedure chain: one dispatch procedure per window
// calls the entries from the newest to the oldest.
#include "platform/window/subclass.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <memory>
#include <vector>

#include "platform/base/reset.h"
#include "platform/system/last_error.h"
#include "platform/window/message_ids.h"
#include "platform/window/procedures_internal.h"
#include "platform/window/window_api.h"

namespace win::detail {

struct SubclassEntry {
  SUBCLASSPROC proc = nullptr;
  UINT_PTR id = 0;
  DWORD_PTR ref_data = 0;
  bool removed = false;
  bool had_ncdestroy = false;
};

// A window's entries in the order they were set; the last is called first. Entries leave the
// vector only while no call of the chain runs, so a running call's position stays valid.
struct SubclassChain {
  std::vector<SubclassEntry> entries;
  WNDPROC below = nullptr;  // the procedure the dispatch procedure replaced
  int running = 0;          // dispatches of this chain on the stack
  bool untidy = false;      // removed entries wait until no dispatch runs
  bool ended = false;       // WM_NCDESTROY went round; no entry can be set any more
  ~SubclassChain();
};

namespace {

constexpr std::size_t kNoLimit = std::numeric_limits<std::size_t>::max();

// Live entries of the process, and the limit a test can set to stand for exhausted memory.
struct EntryCount {
  std::atomic<std::size_t> live{0};
  std::atomic<std::size_t> limit{kNoLimit};
};

EntryCount& Count() {
  static EntryCount count;
  static const bool reset_registered = [] {
    RegisterResetHook([] { count.limit = kNoLimit; });
    return true;
  }();
  (void)reset_registered;
  return count;
}

bool ReserveEntry() {
  EntryCount& count = Count();
  if (count.live.load() >= count.limit.load())
    return false;
  ++count.live;
  return true;
}

void MarkRemoved(SubclassEntry& entry) {
  if (entry.removed)
    return;
  entry.removed = true;
  --Count().live;
}

// A subclass procedure's call on the stack: where DefSubclassProc goes on from. The frames of a
// thread form a list from the innermost outwards.
struct Frame {
  Window* window = nullptr;
  SubclassChain* chain = nullptr;
  std::size_t index = 0;    // the entry whose procedure runs
  bool final_pass = false;  // WM_NCDESTROY for entries the window's own dispatch did not reach
  const Frame* outer = nullptr;
};

thread_local const Frame* t_innermost = nullptr;

class FrameScope {
 public:
  explicit FrameScope(Frame frame) : frame_(frame) {
    frame_.outer = t_innermost;
    t_innermost = &frame_;
  }
  ~FrameScope() { t_innermost = frame_.outer; }
  FrameScope(const FrameScope&) = delete;
  FrameScope& operator=(const FrameScope&) = delete;

 private:
  Frame frame_;
};

LRESULT Dispatch(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);

bool DispatchInstalled(const Window& w) {
  return std::find(w.procs.begin(), w.procs.end(), &Dispatch) != w.procs.end();
}

// Drops removed entries; without entries the dispatch procedure leaves the window's chain when
// nothing was installed on top of it since.
void Tidy(Window& w, SubclassChain& chain) {
  chain.untidy = false;
  std::erase_if(chain.entries, [](const SubclassEntry& e) { return e.removed; });
  if (chain.entries.empty() && w.procs.size() > 1 && w.procs.back() == &Dispatch &&
      w.proc_previous.back() == chain.below) {
    SetWindowProc(w, chain.below);
  }
}

// Keeps a chain's positions while its procedures run; whoever makes it keeps the window and the
// chain alive meanwhile.
class RunningScope {
 public:
  RunningScope(Window& w, SubclassChain& chain) : window_(w), chain_(chain) { ++chain_.running; }
  ~RunningScope() {
    if (--chain_.running == 0 && (chain_.untidy || chain_.entries.empty()))
      Tidy(window_, chain_);
  }
  RunningScope(const RunningScope&) = delete;
  RunningScope& operator=(const RunningScope&) = delete;

 private:
  Window& window_;
  SubclassChain& chain_;
};

// Calls the newest live entry below position `from`, or else the procedure below the chain.
// WM_NCDESTROY goes to each entry once.
LRESULT CallBelow(Window& w, SubclassChain& chain, std::size_t from, bool final_pass, UINT msg,
                  WPARAM wparam, LPARAM lparam) {
  for (std::size_t i = from; i-- > 0;) {
    SubclassEntry& entry = chain.entries[i];
    if (entry.removed || (msg == WM_NCDESTROY && entry.had_ncdestroy))
      continue;
    if (msg == WM_NCDESTROY)
      entry.had_ncdestroy = true;
    const SubclassEntry call = entry;  // the vector may grow during the call
    FrameScope frame({&w, &chain, i, final_pass});
    return call.proc(w.handle, msg, wparam, lparam, call.id, call.ref_data);
  }
  if (final_pass)
    return 0;
  return CallProcOfWindow(w, chain.below, msg, wparam, lparam);
}

LRESULT DispatchTo(Window& w, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (!w.subclasses)
    return DefWindowProcW(w.handle, msg, wparam, lparam);
  SubclassChain& chain = *w.subclasses;  // lives as long as the window, which the caller keeps
  RunningScope running(w, chain);
  return CallBelow(w, chain, chain.entries.size(), false, msg, wparam, lparam);
}

LRESULT Dispatch(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  // The window of the send that called this, or one looked up (and kept here).
  if (Window* receiving = ReceivingWindow(hwnd))
    return DispatchTo(*receiving, msg, wparam, lparam);
  const WindowPtr w = FindWindowObject(hwnd);
  return w ? DispatchTo(*w, msg, wparam, lparam) : DefWindowProcW(hwnd, msg, wparam, lparam);
}

SubclassEntry* FindLive(SubclassChain* chain, SUBCLASSPROC proc, UINT_PTR id) {
  if (!chain)
    return nullptr;
  for (SubclassEntry& entry : chain->entries) {
    if (!entry.removed && entry.proc == proc && entry.id == id)
      return &entry;
  }
  return nullptr;
}

// The window, when the calling thread may subclass it; otherwise null with the last error set.
WindowPtr SubclassableWindow(HWND hwnd) {
  WindowPtr w = FindWindowObject(hwnd);
  if (!w || w->destroyed || w->is_desktop) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  if (w->thread_id != CurrentThreadId()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  return w;
}

}  // namespace

SubclassChain::~SubclassChain() {
  for (SubclassEntry& entry : entries)
    MarkRemoved(entry);
}

void EndSubclasses(const WindowPtr& w) {
  std::shared_ptr<SubclassChain> chain = w->subclasses;
  if (!chain)
    return;
  chain->ended = true;
  RunningScope running(*w, *chain);
  const auto unreached = [&] {
    return std::any_of(chain->entries.begin(), chain->entries.end(),
                       [](const SubclassEntry& e) { return !e.removed && !e.had_ncdestroy; });
  };
  // Each round reaches at least the newest entry not reached yet.
  while (unreached())
    CallBelow(*w, *chain, chain->entries.size(), true, WM_NCDESTROY, 0, 0);
  for (SubclassEntry& entry : chain->entries)
    MarkRemoved(entry);
  chain->untidy = true;
}

void SetSubclassEntryLimit(std::optional<std::size_t> limit) {
  Count().limit = limit.value_or(kNoLimit);
}

}  // namespace win::detail

namespace win {

using detail::WindowPtr;

BOOL SetWindowSubclass(HWND hwnd, SUBCLASSPROC proc, UINT_PTR id_subclass, DWORD_PTR ref_data) {
  WindowPtr w = detail::SubclassableWindow(hwnd);
  if (!w)
    return FALSE;
  if (!proc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!w->subclasses)
    w->subclasses = std::make_shared<detail::SubclassChain>();
  detail::SubclassChain& chain = *w->subclasses;
  if (chain.ended) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (detail::SubclassEntry* entry = detail::FindLive(&chain, proc, id_subclass)) {
    entry->ref_data = ref_data;
    return TRUE;
  }
  if (!detail::ReserveEntry()) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
  }
  chain.entries.push_back({proc, id_subclass, ref_data});
  if (!detail::DispatchInstalled(*w))
    chain.below = detail::SetWindowProc(*w, &detail::Dispatch);
  return TRUE;
}

BOOL GetWindowSubclass(HWND hwnd, SUBCLASSPROC proc, UINT_PTR id_subclass, DWORD_PTR* ref_data) {
  if (ref_data)
    *ref_data = 0;
  WindowPtr w = detail::SubclassableWindow(hwnd);
  const detail::SubclassEntry* entry =
      w ? detail::FindLive(w->subclasses.get(), proc, id_subclass) : nullptr;
  if (!entry)
    return FALSE;
  if (ref_data)
    *ref_data = entry->ref_data;
  return TRUE;
}

BOOL RemoveWindowSubclass(HWND hwnd, SUBCLASSPROC proc, UINT_PTR id_subclass) {
  WindowPtr w = detail::SubclassableWindow(hwnd);
  detail::SubclassEntry* entry =
      w ? detail::FindLive(w->subclasses.get(), proc, id_subclass) : nullptr;
  if (!entry)
    return FALSE;
  detail::MarkRemoved(*entry);
  w->subclasses->untidy = true;
  if (w->subclasses->running == 0)
    detail::Tidy(*w, *w->subclasses);
  return TRUE;
}

LRESULT DefSubclassProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  for (const detail::Frame* f = detail::t_innermost; f; f = f->outer) {
    if (f->window->handle == hwnd)
      return detail::CallBelow(*f->window, *f->chain, f->index, f->final_pass, msg, wparam, lparam);
  }
  return 0;
}

}  // namespace win
