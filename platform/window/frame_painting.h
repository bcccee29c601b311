// Default painting of the non-client frame.
#pragma once

#include "platform/window/window_internal.h"

namespace win::detail {

bool HasFrame(const Window& w);  // the window has a non-client area
// Draws the frame; `active` picks the caption colour.
void PaintDefaultFrame(const WindowPtr& w, bool active);

}  // namespace win::detail
