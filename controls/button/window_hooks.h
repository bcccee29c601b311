// Per-instance hooks on window procedures. Each hooked window gets a subclass entry
// (SetWindowSubclass) of the instance; for the messages listed for it the entry calls the
// instance back before and/or after the window's previous procedure ran. Several instances may
// hook one window and stop in any order, also from inside their callbacks; a window's
// destruction ends its hooks (Stop then only forgets the window).
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/base/win_types.h"

namespace button {

namespace detail {
struct HookRecord;
}

// Where a message is given to the instance.
enum class HookWhen { kAfter = 1, kBefore = 2, kBoth = 3 };

// Stands for every message in a list.
inline constexpr win::UINT kAllMessages = 0xFFFFFFFFu;

class WindowHooks {
 public:
  // before: called ahead of the previous procedure (it may set handled and the result);
  // otherwise after it, with its result.
  using Callback =
      std::function<void(bool before, bool& handled, win::LRESULT& result, win::HWND window,
                         win::UINT message, win::WPARAM wparam, win::LPARAM lparam)>;

  explicit WindowHooks(Callback callback);
  ~WindowHooks();
  WindowHooks(const WindowHooks&) = delete;
  WindowHooks& operator=(const WindowHooks&) = delete;

  // Hooks a window; false for a window that does not exist or belongs to another thread.
  bool Start(win::HWND window);
  // Lists a message for a hooked window; a message listed already changes nothing.
  void AddMessage(win::HWND window, win::UINT message, HookWhen when);
  // Takes the hook out of the window's chain (wherever it stands) and forgets the window.
  void Stop(win::HWND window);
  void StopAll();

  int HookCount() const { return static_cast<int>(records_.size()); }

 private:
  friend struct detail::HookRecord;
  Callback callback_;
  std::vector<std::shared_ptr<detail::HookRecord>> records_;
};

}  // namespace button
