// The press on a scroll bar that is being tracked (one at a time: the mouse is captured).
#pragma once

#include "platform/controls/scrollbar/scroll_geometry.h"

namespace win::detail {

// The part of the window's bar held down, kNone when the window's bar is not pressed.
ScrollPart PressedScrollPart(HWND hwnd);

}  // namespace win::detail
