// Watching a tool window's mouse messages for the tips that asked for it (TTF_SUBCLASS).
//
// A tool window is subclassed once, however many tips watch it; each mouse message and
// WM_MOUSELEAVE reaches every watching tip as TTM_RELAYEVENT before the window's own procedure
// sees it. The subclass goes when the last tip stops watching or the window is destroyed.
#pragma once

#include "platform/base/win_types.h"

namespace win::detail::tooltip {

void WatchTool(HWND tool, HWND tip);
void UnwatchTool(HWND tool, HWND tip);

}  // namespace win::detail::tooltip
