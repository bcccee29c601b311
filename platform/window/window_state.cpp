#include "platform/window/window_state.h"

#include <algorithm>

#include "platform/window/window_internal.h"

namespace win::detail::window_state {

std::shared_ptr<void> Find(HWND hwnd, const void* key) {
  WindowPtr w = FindWindowObject(hwnd);
  if (!w)
    return nullptr;
  for (const auto& [k, state] : w->states) {
    if (k == key)
      return state;
  }
  return nullptr;
}

bool Store(HWND hwnd, const void* key, std::shared_ptr<void> state) {
  WindowPtr w = FindWindowObject(hwnd);
  if (!w || w->destroyed)
    return false;
  auto it = std::find_if(w->states.begin(), w->states.end(),
                         [key](const auto& entry) { return entry.first == key; });
  if (it == w->states.end()) {
    if (state)
      w->states.emplace_back(key, std::move(state));
    return true;
  }
  // The old state goes after the window lets go of it, so its destructor sees a tidy window.
  std::shared_ptr<void> old = std::move(it->second);
  if (state)
    it->second = std::move(state);
  else
    w->states.erase(it);
  return true;
}

}  // namespace win::detail::window_state

namespace win::detail {

void DropWindowStates(Window& w) {
  auto states = std::move(w.states);
  w.states.clear();
}

}  // namespace win::detail
