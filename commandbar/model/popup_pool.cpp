// The pool of control instances that serve as popup menus: taken when a menu opens, freed when
// menu mode ends, grown on request from the host.
#include <algorithm>

#include "commandbar/model/command_bar_control.h"
#include "commandbar/model/control_directory.h"
#include "commandbar/model/registry.h"
#include "commandbar/model/registry_state.h"

namespace commandbar {

using detail::StateSlot;

// Reuses a free pooled instance before asking the first registered control for a new one, which
// then joins the pool for later menus. Null when no control is registered or the request yields
// nothing.
std::shared_ptr<cCommandBarControl> GetPopupInstance() {
  const auto state = StateSlot();
  if (!state || state->controls.empty())
    return nullptr;
  if (auto instance = TakePopupInstance())
    return instance;
  auto instance = ControlFromHwnd(state->controls.front())->RequestPopupInstance();
  if (instance)
    AddPopupInstance(instance);
  return instance;
}

std::shared_ptr<cCommandBarControl> TakePopupInstance() {
  for (const win::HWND window : PooledPopupWindows()) {
    auto instance = ControlFromHwnd(window);
    if (!instance->PopupInUse()) {
      // Marked before it is handed out, so the next call passes over it until FreePopupInstances
      // clears the mark.
      instance->SetPopupInUse(true);
      return instance;
    }
  }
  return nullptr;
}

void AddPopupInstance(const std::shared_ptr<cCommandBarControl>& instance) {
  const auto state = detail::RequireState();
  if (!state->popup_pool)
    state->popup_pool.emplace();
  const win::HWND window = instance->hWnd();
  // Refused before the window is bound, so adding an instance twice leaves its first binding and
  // pool entry as they were.
  if (std::ranges::find(*state->popup_pool, window) != state->popup_pool->end())
    framework::Raise(framework::kErrDuplicateKey);
  BindControlWindow(window, instance, true);
  state->popup_pool->push_back(window);
}

void FreePopupInstances() {
  for (const win::HWND window : PooledPopupWindows())
    ControlFromHwnd(window)->SetPopupInUse(false);
}

void ClearPopupInstances() {
  const auto state = StateSlot();
  if (!state || !state->popup_pool)
    return;
  for (const win::HWND window : *state->popup_pool) {
    // A window already destroyed is skipped, as it has no property left to remove.
    if (win::IsWindow(window))
      BindControlWindow(window, nullptr, false);
  }
  state->popup_pool.reset();
}

std::vector<win::HWND> PooledPopupWindows() {
  const auto& state = StateSlot();
  if (!state || !state->popup_pool)
    return {};
  // Returns a copy, so a caller's walk is not upset when the pool grows or shrinks meanwhile.
  return *state->popup_pool;
}

}  // namespace commandbar
