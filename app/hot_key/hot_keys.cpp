/*
 * Catches the registered function key by standing in front of the window's own procedure. A window
 * procedure is a plain function with no object attached, so HookHotKey stores the instance in a
 * file-level pointer before it installs HotKeyWndProc, which passes messages through that pointer
 * to OnMessage. The window and the id given to UnhookHotKey must match those that were hooked.
 */
#include "app/hot_key/hot_keys.h"

#include "platform/window/input.h"
#include "platform/window/window.h"

namespace app {

namespace {

constexpr int kToggleKeyIndex = 11;

// The instance whose procedure is installed (one main window).
HotKeys* g_hot_keys = nullptr;

bool IsFunctionKeyNumber(int n) {
  return n >= 1 && n <= 12;
}

}  // namespace

HotKeys::~HotKeys() {
  hook_.Remove();
  if (g_hot_keys == this)
    g_hot_keys = nullptr;
}

bool HotKeys::HookHotKey(win::HWND window, int n) {
  g_hot_keys = this;
  hook_.Install(window, &HotKeyWndProc);
  if (!IsFunctionKeyNumber(n))
    return false;
  // The range check above keeps n inside the 13 entries; slot 0 stays unused.
  hot_key_ids_[static_cast<std::size_t>(n)] = n;
  return win::RegisterHotKey(window, n, 0, FunctionKey(n)) != win::FALSE;
}

void HotKeys::UnhookHotKey(win::HWND window, int n) {
  hook_.Remove();
  if (g_hot_keys == this)
    g_hot_keys = nullptr;
  if (IsFunctionKeyNumber(n))
    win::UnregisterHotKey(window, n);
}

win::LRESULT HotKeys::HotKeyWndProc(win::HWND hwnd, win::UINT msg, win::WPARAM wparam,
                                    win::LPARAM lparam) {
  if (g_hot_keys == nullptr)
    return win::DefWindowProcW(hwnd, msg, wparam, lparam);
  return g_hot_keys->OnMessage(hwnd, msg, wparam, lparam);
}

// The hot key's message goes on to the saved procedure too, as every other message does.
win::LRESULT HotKeys::OnMessage(win::HWND hwnd, win::UINT msg, win::WPARAM wparam,
                                win::LPARAM lparam) {
  // Held until the return, with the procedure and id copied too, so no member is read after the
  // toggle action has run.
  const auto alive = actions_.keep_alive ? actions_.keep_alive() : nullptr;
  const win::WNDPROC previous = hook_.Previous();
  const int toggle_id = hot_key_ids_[kToggleKeyIndex];
  if (msg == win::WM_HOTKEY && toggle_id != 0 && static_cast<int>(wparam) == toggle_id &&
      actions_.toggle_window) {
    actions_.toggle_window();
  }
  return WindowProcHook::Forward(previous, hwnd, msg, wparam, lparam);
}

}  // namespace app
