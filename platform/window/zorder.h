// Z-order of siblings: top-level windows have a topmost band, owned windows stay above owners.
#pragma once

#include "platform/window/window_internal.h"

namespace win::detail {

// Moves (or inserts) `w` among its parent's children after `insert_after` (a sibling or one of
// HWND_TOP, HWND_BOTTOM, HWND_TOPMOST, HWND_NOTOPMOST); updates WS_EX_TOPMOST for top-levels.
void PlaceInZOrder(const WindowPtr& w, HWND insert_after);
void RemoveFromParent(const WindowPtr& w);

}  // namespace win::detail
