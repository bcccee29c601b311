// The global hot key that shows and hides the translator: function key n registered for the
// main window without modifiers (id n, virtual key 111 + n), the window's hot-key procedure, and
// the release of the key at exit.
#pragma once

#include <array>
#include <functional>
#include <memory>

#include "app/main_window/window_proc_hook.h"

namespace app {

// Virtual key of function key n (F1 112, F11 122).
inline constexpr win::UINT FunctionKey(int n) {
  return static_cast<win::UINT>(111 + n);
}

class HotKeys {
 public:
  struct Actions {
    // Keeps the window (and with it this object) alive while one message is handled.
    std::function<std::shared_ptr<const void>()> keep_alive;
    std::function<void()> toggle_window;
  };

  explicit HotKeys(Actions actions) : actions_(std::move(actions)) {}
  HotKeys(const HotKeys&) = delete;
  HotKeys& operator=(const HotKeys&) = delete;
  ~HotKeys();

  // Puts HotKeyWndProc in front of the window's procedure and registers function key n (1 to
  // 12) as hot key n of the window. False when the key could not be registered (another program
  // holds it); the procedure is installed all the same.
  bool HookHotKey(win::HWND window, int n);
  // Puts the saved procedure back and releases hot key n.
  void UnhookHotKey(win::HWND window, int n);
  // Entry n holds n while function key n is registered, else 0.
  const std::array<int, 13>& HotKeyIds() const { return hot_key_ids_; }

 private:
  static win::LRESULT HotKeyWndProc(win::HWND hwnd, win::UINT msg, win::WPARAM wparam,
                                    win::LPARAM lparam);
  win::LRESULT OnMessage(win::HWND hwnd, win::UINT msg, win::WPARAM wparam, win::LPARAM lparam);

  Actions actions_;
  WindowProcHook hook_;
  std::array<int, 13> hot_key_ids_{};
};

}  // namespace app
