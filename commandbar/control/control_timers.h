// The timers of a command bar control, on its own window.
#pragma once

#include "platform/window/window.h"

namespace commandbar {

// Drops the hover state once the pointer has left the control (polls while an item is hot).
inline constexpr win::UINT_PTR kLostMouseTimer = 1;
inline constexpr win::UINT kLostMouseInterval = 50;
// Opens or closes a popup's sub-menu after the pointer rested on an item.
inline constexpr win::UINT_PTR kMenuPopupTimer = 2;
inline constexpr win::UINT kMenuPopupInterval = 250;

}  // namespace commandbar
