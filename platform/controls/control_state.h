// The state a system control keeps for each of its windows: one shared object per window and
// state type, found again on every message. The window procedure attaches it at WM_NCCREATE and
// detaches it at WM_NCDESTROY; the layer's reset drops every state with the windows (it sends no
// messages), so a state's destructor only frees what the state owns.
//
// A procedure that holds its own shared reference for the length of a message keeps the state
// alive even when a handler it calls destroys the window meanwhile. UI thread only.
#pragma once

#include <memory>
#include <unordered_map>

#include "platform/base/reset.h"
#include "platform/base/win_types.h"

namespace win::detail {

namespace control_state {
template <typename T>
std::unordered_map<HWND, std::shared_ptr<T>>& Table() {
  static auto* table = [] {
    auto* states = new std::unordered_map<HWND, std::shared_ptr<T>>();
    RegisterResetHook([states] { states->clear(); });
    return states;
  }();
  return *table;
}
}  // namespace control_state

// The window's state of type T; null when it has none.
template <typename T>
std::shared_ptr<T> ControlState(HWND hwnd) {
  auto& table = control_state::Table<T>();
  auto it = table.find(hwnd);
  return it != table.end() ? it->second : nullptr;
}

template <typename T>
void AttachControlState(HWND hwnd, std::shared_ptr<T> state) {
  control_state::Table<T>()[hwnd] = std::move(state);
}

template <typename T>
void DetachControlState(HWND hwnd) {
  control_state::Table<T>().erase(hwnd);
}

}  // namespace win::detail
