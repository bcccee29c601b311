// One window procedure put in front of a window's procedure: it saves the procedure it replaces,
// forwards every message it does not answer itself to that one, and puts it back when removed.
// The main window carries three (clipboard, tray, hot key), installed once each at start and
// removed in the reverse order at exit.
#pragma once

#include "platform/window/window.h"

namespace app {

class WindowProcHook {
 public:
  WindowProcHook() = default;
  WindowProcHook(const WindowProcHook&) = delete;
  WindowProcHook& operator=(const WindowProcHook&) = delete;
  ~WindowProcHook() { Remove(); }

  // Puts `procedure` in front; nothing when this hook is already installed.
  void Install(win::HWND hwnd, win::WNDPROC procedure) {
    if (hwnd_ != nullptr)
      return;
    previous_ = reinterpret_cast<win::WNDPROC>(win::SetWindowLongPtrW(
        hwnd, win::GWLP_WNDPROC, reinterpret_cast<win::LONG_PTR>(procedure)));
    if (previous_ != nullptr)
      hwnd_ = hwnd;
  }
  // Puts the saved procedure back (nothing when not installed or the window is gone).
  void Remove() {
    if (hwnd_ != nullptr && win::IsWindow(hwnd_))
      win::SetWindowLongPtrW(hwnd_, win::GWLP_WNDPROC, reinterpret_cast<win::LONG_PTR>(previous_));
    hwnd_ = nullptr;
    previous_ = nullptr;
  }
  bool Installed() const { return hwnd_ != nullptr; }
  win::HWND Window() const { return hwnd_; }
  win::WNDPROC Previous() const { return previous_; }
  // The saved procedure's answer to a message.
  win::LRESULT Forward(win::HWND hwnd, win::UINT msg, win::WPARAM wparam,
                       win::LPARAM lparam) const {
    return Forward(previous_, hwnd, msg, wparam, lparam);
  }
  // As Forward, with the procedure saved before a handler that may remove the hook ran; the
  // default procedure answers when the hook was removed before it was installed.
  static win::LRESULT Forward(win::WNDPROC previous, win::HWND hwnd, win::UINT msg,
                              win::WPARAM wparam, win::LPARAM lparam) {
    if (previous == nullptr)
      return win::DefWindowProcW(hwnd, msg, wparam, lparam);
    return win::CallWindowProcW(previous, hwnd, msg, wparam, lparam);
  }

 private:
  win::HWND hwnd_ = nullptr;
  win::WNDPROC previous_ = nullptr;
};

}  // namespace app
