// Drawing what sits on the button's body: picture (with push-on-hover and shadow), drop-down
// separator, caption effects, caption and drop-down symbol.
#pragma once

#include "controls/button/button_look.h"
#include "platform/base/win_types.h"

namespace button {

// Lays out and draws the whole content of the button in its current state.
void DrawPictureAndCaption(const ButtonSurface& surface, const ButtonLook& look);

// The caption in `color`, centred line by line in `rect` moved by (dx, dy), not clipped to it;
// the surface's text colour is restored afterwards.
void DrawCaptionText(win::HDC dc, const ButtonLook& look, const win::RECT& rect,
                     win::COLORREF color, int dx, int dy);
// The effect copies of the caption, then the caption once in the fore colour.
void DrawCaptionEffects(win::HDC dc, const ButtonLook& look, const win::RECT& rect);
// The first character of the symbol number's decimal text in the window-symbol font.
void DrawDropDownSymbol(win::HDC dc, int symbol, const win::RECT& rect);
// A window-symbol font of the given height; the caller deletes it.
win::HFONT CreateSymbolFont(int height);

}  // namespace button
