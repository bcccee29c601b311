// The per-window store of scroll-bar values.
#pragma once

#include "platform/controls/scrollbar/scroll_bar.h"

namespace win::detail {

// The values of a window's bar (SB_HORZ or SB_VERT); null for a bad handle or another bar. They
// are the window's state (window_state.h), made on first use and gone with the window.
SCROLLINFO* ScrollInfoOf(HWND hwnd, int bar);

// The largest position the values allow: nMax - max(nPage - 1, 0), never below nMin.
int MaxScrollPos(const SCROLLINFO& info);

// True when the range is larger than the page, so that the bar can scroll.
bool CanScroll(const SCROLLINFO& info);

}  // namespace win::detail
