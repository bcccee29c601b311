// The pixels of a part of a window's client area: as the layer drew it (on any backend), and as
// an X server shows it; and where two drawings of that part differ.
#pragma once

#include <vector>

#include "platform/base/surface.h"
#include "platform/base/win_types.h"

namespace lingvaro::testing {

// `part` (client coordinates of `hwnd`) as the layer drew it, opaque.
win::detail::Surface DrawnPixels(win::HWND hwnd, const win::RECT& part);
// `part` (client coordinates of `hwnd`) cut out of `screen`, a picture of the whole screen.
win::detail::Surface ShownPixels(const win::detail::Surface& screen, win::HWND hwnd,
                                 const win::RECT& part);

// The screen rectangles of the layer's shown top-level windows above `top` (all of them for
// null), and whether `point` lies in one of `rectangles`.
std::vector<win::RECT> WindowsAbove(win::HWND top);
bool Covered(win::POINT point, const std::vector<win::RECT>& rectangles);

struct PixelDifference {
  int count = 0;
  win::POINT first{-1, -1};  // in the part, the first differing pixel in reading order
};
// The pixels (colour only) of two drawings of `part` of `hwnd` that differ, leaving out what
// lies under `covered` (screen rectangles, such as other windows above it).
PixelDifference Compare(const win::detail::Surface& a, const win::detail::Surface& b,
                        win::HWND hwnd, const win::RECT& part,
                        const std::vector<win::RECT>& covered = {});

}  // namespace lingvaro::testing
