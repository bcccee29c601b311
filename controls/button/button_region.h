// The window shape of each button style: rounded corners for the gradient looks, a plain
// rectangle for the others.
#pragma once

#include "controls/button/button_look.h"
#include "platform/base/win_types.h"
#include "platform/gdi/owned.h"

namespace button {

// A new region (the caller owns it) for a style on a width x height button.
win::HRGN MakeButtonRegion(int style, int width, int height);

// Gives the surface's window the shape of the style; a memory surface has no window and gets
// nothing. A region equal to the window's current one is not set again, so that a paint that
// re-applies the shape does not invalidate the window once more.
void CreateButtonRegion(const ButtonSurface& surface, int style);

// Gives the window `region` unless it equals the current one, in which case the region is
// deleted.
void ApplyWindowRegion(win::HWND window, win::OwnedRegion region);

}  // namespace button
