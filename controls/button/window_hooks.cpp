#include "controls/button/window_hooks.h"

#include <algorithm>
#include <utility>

#include "platform/window/window.h"

namespace button {
namespace detail {

struct HookRecord : std::enable_shared_from_this<HookRecord> {
  win::HWND window = nullptr;
  std::vector<win::UINT> after;
  std::vector<win::UINT> before;
  bool after_all = false;
  bool before_all = false;
  WindowHooks* owner = nullptr;  // null once the hook is stopped

  static bool Lists(const std::vector<win::UINT>& list, bool all, win::UINT message) {
    return all || std::find(list.begin(), list.end(), message) != list.end();
  }
  void CallOwner(bool before_phase, bool& handled, win::LRESULT& result, win::HWND hwnd,
                 win::UINT message, win::WPARAM wparam, win::LPARAM lparam) {
    if (owner && owner->callback_)
      owner->callback_(before_phase, handled, result, hwnd, message, wparam, lparam);
  }
  win::UINT_PTR Id() const { return reinterpret_cast<win::UINT_PTR>(this); }
};

}  // namespace detail

namespace {

using detail::HookRecord;

// Every hook is a subclass entry of this procedure; its id and reference data are its record.
win::LRESULT HookProc(win::HWND hwnd, win::UINT message, win::WPARAM wparam, win::LPARAM lparam,
                      win::UINT_PTR, win::DWORD_PTR ref_data) {
  HookRecord* const entered = reinterpret_cast<HookRecord*>(ref_data);
  const bool before = HookRecord::Lists(entered->before, entered->before_all, message);
  if (!before && !HookRecord::Lists(entered->after, entered->after_all, message))
    return win::DefSubclassProc(hwnd, message, wparam, lparam);
  // Alive for this call even when the hook is stopped during it.
  const std::shared_ptr<HookRecord> record = entered->shared_from_this();
  bool handled = false;
  win::LRESULT result = 0;
  if (before)
    record->CallOwner(true, handled, result, hwnd, message, wparam, lparam);
  if (!handled)
    result = win::DefSubclassProc(hwnd, message, wparam, lparam);
  if (HookRecord::Lists(record->after, record->after_all, message))
    record->CallOwner(false, handled, result, hwnd, message, wparam, lparam);
  return result;
}

void AddTo(std::vector<win::UINT>& list, bool& all, win::UINT message) {
  if (message == kAllMessages) {
    all = true;
    return;
  }
  if (std::find(list.begin(), list.end(), message) == list.end())
    list.push_back(message);
}

}  // namespace

WindowHooks::WindowHooks(Callback callback) : callback_(std::move(callback)) {}

WindowHooks::~WindowHooks() {
  StopAll();
}

bool WindowHooks::Start(win::HWND window) {
  auto record = std::make_shared<HookRecord>();
  record->window = window;
  record->owner = this;
  if (!win::SetWindowSubclass(window, &HookProc, record->Id(),
                              reinterpret_cast<win::DWORD_PTR>(record.get()))) {
    return false;
  }
  records_.push_back(std::move(record));
  return true;
}

void WindowHooks::AddMessage(win::HWND window, win::UINT message, HookWhen when) {
  for (const auto& record : records_) {
    if (record->window != window)
      continue;
    if (when == HookWhen::kAfter || when == HookWhen::kBoth)
      AddTo(record->after, record->after_all, message);
    if (when == HookWhen::kBefore || when == HookWhen::kBoth)
      AddTo(record->before, record->before_all, message);
    return;
  }
}

void WindowHooks::Stop(win::HWND window) {
  auto it = std::find_if(records_.begin(), records_.end(),
                         [window](const auto& record) { return record->window == window; });
  if (it == records_.end())
    return;
  std::shared_ptr<HookRecord> record = *it;
  records_.erase(it);
  win::RemoveWindowSubclass(window, &HookProc, record->Id());
  record->owner = nullptr;
}

void WindowHooks::StopAll() {
  while (!records_.empty())
    Stop(records_.back()->window);
}

}  // namespace button
