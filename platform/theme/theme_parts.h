// Painting of the built-in visual style's parts.
#pragma once

#include "platform/base/win_types.h"

namespace win::detail {

enum class ThemeClass { kButton, kToolbar, kExplorerBar };

// Whether the class has this part and state.
bool IsKnownPart(ThemeClass theme_class, int part, int state);

// Paints the part in rect (logical coordinates) with the DC's current clip.
void PaintPart(HDC dc, ThemeClass theme_class, int part, int state, const RECT& rect);

// The pixels the part covers, as a new region in logical coordinates.
HRGN PartRegion(ThemeClass theme_class, int part, const RECT& rect);

}  // namespace win::detail
