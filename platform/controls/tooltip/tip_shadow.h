// The drop shadow of a shown tip: a translucent dark window below and right of it.
#pragma once

#include "platform/base/win_types.h"

namespace win::detail::tooltip {

inline constexpr int kShadowOffset = 4;

void RegisterShadowClass();
// Shows (making it when needed) the shadow of `tip` with the tip's region; returns the window.
HWND ShowShadow(HWND shadow, HWND tip, HWND owner);
void HideShadow(HWND shadow);

}  // namespace win::detail::tooltip
