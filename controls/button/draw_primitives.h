// The small drawing operations the painters are built from. Every pen and brush is made for the
// call and deleted before it returns.
#pragma once

#include "platform/base/win_types.h"

namespace button {

// Gradient directions: left to right, top to bottom, top-left to bottom-right, bottom-left to
// top-right.
enum class GradientDirection { kHorizontal = 0, kVertical = 1, kDiagonalDown = 2, kDiagonalUp = 3 };

// A one-pixel line from (x1, y1) to (x2, y2), the end pixel left out.
void DrawLine(win::HDC dc, int x1, int y1, int x2, int y2, win::COLORREF color);
// The one-pixel outline of (x, y, x + width, y + height).
void DrawRectangle(win::HDC dc, int x, int y, int width, int height, win::COLORREF color);
void FillRectColor(win::HDC dc, win::COLORREF color, const win::RECT& rect);
// The four pixels one in from each corner of a width x height surface.
void DrawCornerPixels(win::HDC dc, int width, int height, win::COLORREF color);
// A width x height block whose colours run from `from` to `to` in the given direction, computed
// here and copied 1:1 onto the surface at (x, y). A width or height below 1 draws nothing.
void DrawGradient(win::HDC dc, int x, int y, int width, int height, win::COLORREF from,
                  win::COLORREF to, GradientDirection direction);

}  // namespace button
