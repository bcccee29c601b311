// The registry's state, shared by its source files (registry.cpp, popup_pool.cpp). Absent (null)
// before the first registration and after the last unregistration. Operations that run
// handlers hold their own reference to the state, so a handler that ends the last control
// leaves them working on a detached, harmless copy.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "commandbar/model/button_int.h"
#include "commandbar/model/command_bar_int.h"
#include "framework/keyed_collection.h"
#include "platform/window/window.h"

namespace commandbar::detail {

struct RegistryState {
  std::vector<win::HWND> controls;
  framework::KeyedCollection<std::shared_ptr<cCommandBarInt>> bars;
  framework::KeyedCollection<std::shared_ptr<cButtonInt>> buttons;
  std::optional<std::vector<win::HWND>> popup_pool;
};

std::shared_ptr<RegistryState>& StateSlot();

// The state; Object variable not set (91) when nothing is set up.
std::shared_ptr<RegistryState> RequireState();

}  // namespace commandbar::detail
