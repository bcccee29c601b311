// Drawing of the check box into a DC: the 13 x 13 box with its colour ramp by mouse state, the
// tick, and the caption beside, above or below it with the focus rectangle.
#pragma once

#include <string>

#include "platform/base/win_types.h"

namespace checkbox {

enum class VisualState { kNormal, kHot, kPressed, kDisabled };

// The mouse state kept by the control (see CheckBoxInput) as it is drawn.
enum MouseState : int {
  kStateNormal = 0,
  kStatePressedOutside = 1,
  kStateHot = 2,
  kStatePressed = 3
};
VisualState VisualStateOf(int mouseState, bool enabled);

// Place of the box for `alignment` (0 left, 1 right, 2 top, 3 bottom) in a control of inner
// size W x H pixels; (0, 0) for any other alignment.
win::POINT BoxOrigin(int alignment, double width, double height);

// The box at `origin`: interior ramp by state, 1-pixel outline, and the tick when checked.
void DrawCheckBox(win::HDC dc, win::POINT origin, VisualState state, bool checked);

struct CaptionPlacement {
  win::RECT rect;
  win::UINT format;  // alignment flag
};
// The caption's rectangle and alignment for a caption `textWidth` x `textHeight` pixels.
CaptionPlacement PlaceCaption(int alignment, double width, double height, int textWidth,
                              int textHeight);

struct CaptionLook {
  std::u16string text;
  int alignment = 0;
  win::COLORREF color = 0;  // as drawn: the caption colour, or grey when disabled
  bool rightToLeft = false;
  bool focused = false;
};
// Draws the caption with the font selected into `dc` (text height `textHeight`): word-broken,
// unclipped, with the focus rectangle one pixel wider on each side when focused.
void DrawCaption(win::HDC dc, const CaptionLook& look, double width, double height, int textHeight);

// The width of `text` in pixels with the font selected into `dc`.
int TextWidthW(win::HDC dc, std::u16string_view text);

// Colours of the drawing.
inline constexpr win::COLORREF kDisabledTextColor = win::RGB(120, 120, 120);

}  // namespace checkbox
