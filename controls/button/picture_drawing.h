// Drawing the button's picture pixel by pixel: a transparent mask colour, opacity, brighten and
// darken effects, the disabled looks (faded or grey), one-colour silhouettes and the per-pixel
// alpha of 32-bit bitmaps.
#pragma once

#include "controls/button/button_look.h"
#include "platform/base/win_types.h"

namespace button {

// The picture's size in pixels (HIMETRIC at 96 pixels an inch, rounded half to even).
win::SIZE PicturePixelSize(const ButtonPicture& picture);

// True for a bitmap of 32 bits a pixel.
bool IsAlphaBitmap(const ButtonPicture& picture);

// A bitmap or icon at (x, y) in width x height, pixels of `mask_color` left out when the look
// uses its mask colour; `silhouette` (-1 for none) paints the picture's shape in one colour.
void TransBlt(win::HDC dc, int x, int y, int width, int height, const ButtonPicture& picture,
              win::COLORREF mask_color, win::COLORREF silhouette, const ButtonLook& look);
// A 32-bit bitmap with its per-pixel alpha; there is no mask colour.
void TransBlt32(win::HDC dc, int x, int y, int width, int height, const ButtonPicture& picture,
                win::COLORREF silhouette, const ButtonLook& look);

// The picture at the top-left of `at`, in its own pixel size.
void DrawPicture(win::HDC dc, const ButtonLook& look, const ButtonPicture& picture,
                 const win::RECT& at, win::COLORREF silhouette);
// A two-step shadow under the picture, then the picture itself on top.
void DrawPictureShadow(win::HDC dc, const ButtonLook& look, const ButtonPicture& picture,
                       const win::RECT& at);

}  // namespace button
