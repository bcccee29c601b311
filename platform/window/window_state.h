// State that a window procedure keeps for its window, held by the window itself.
//
// A procedure that keeps state for a window (a system control's model, the bars of a window's
// scroll bars, the bookkeeping of a subclass) attaches it with AttachWindowState, usually at
// WM_NCCREATE, and finds it with WindowState<T> on every message. A window holds at most one
// state of each type, so a control's state and, say, its scroll bars' values sit side by side;
// several windows may share one state (the windows of a combo box).
//
// Lifetime: the window holds a shared reference. The layer drops it after the window's
// WM_NCDESTROY has returned (so the procedure still finds its state while it handles
// WM_NCDESTROY), and the test API's reset (win::testing::ResetLayer) drops it with every window.
// A procedure that keeps its own copy of the pointer for the length of a message keeps the state
// alive even when a handler it calls destroys the window meanwhile.
//
// What it leaves undone: the reset sends no messages, so a state's destructor only frees what the
// state owns (owned handles free themselves) and never calls back into windows (no DestroyWindow,
// SendMessage or unhooking); work that needs other windows belongs in the WM_NCDESTROY handler.
// A stale or bad handle finds nothing and takes nothing. UI thread only, like the windows.
#pragma once

#include <memory>

#include "platform/base/win_types.h"

namespace win::detail {

namespace window_state {
// One address per state type names the type's slot.
template <typename T>
inline constexpr char kKey = 0;
std::shared_ptr<void> Find(HWND hwnd, const void* key);
bool Store(HWND hwnd, const void* key, std::shared_ptr<void> state);
}  // namespace window_state

// The window's state of type T; null when it has none or the handle is stale.
template <typename T>
std::shared_ptr<T> WindowState(HWND hwnd) {
  return std::static_pointer_cast<T>(window_state::Find(hwnd, &window_state::kKey<T>));
}

// Gives the window `state` in place of any state of the same type (null removes it). False for
// a stale handle, which keeps nothing.
template <typename T>
bool AttachWindowState(HWND hwnd, std::shared_ptr<T> state) {
  return window_state::Store(hwnd, &window_state::kKey<T>, std::move(state));
}

// Removes the window's state of type T, if any.
template <typename T>
void DetachWindowState(HWND hwnd) {
  window_state::Store(hwnd, &window_state::kKey<T>, nullptr);
}

}  // namespace win::detail
