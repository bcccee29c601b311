/*
 * Repaints a button in one pass: fill the background, settle the drawing state, then let the style
 * number pick the painter. The state must be settled first, because PaintStyle reads it once and
 * hands that copy to the painter. An unlisted style number leaves just the background.
 */
#include "controls/button/button_renderer.h"

#include "controls/button/default_colors.h"
#include "controls/button/draw_primitives.h"
#include "controls/button/style_painters.h"
#include "platform/gdi/gdi.h"

namespace button {
namespace {

void PaintStyle(Painter& p, ButtonLook& look, bool themed) {
  const int state = look.button_state;
  switch (look.button_style) {
    case 0:
    case 1:
    case 11:
    case 12:
      PaintEdgeStyle(p, state);
      return;
    case 2:
      PaintStyle2(p, state);
      return;
    case 3:
      PaintStyle3(p, state);
      return;
    case 4:
      PaintStyle4(p, state);
      return;
    case 5:
      PaintStyle5(p, state);
      return;
    case 6:
      PaintStyle6(p, state);
      return;
    case 7:
      PaintStyle7(p, state);
      return;
    case 8:
      PaintStyle8(p, state);
      return;
    case 9:
      PaintStyle9(p, state);
      return;
    case 10:
      PaintStyle10(p, state);
      return;
    case 13:
      if (themed) {
        PaintThemedStyle(p, state);
        return;
      }
      // Written into the look itself, so later repaints go straight to case 2, even if visual
      // styles are switched on afterwards.
      look.button_style = 2;
      look.color_scheme = 0;
      SetDefaultColors(look);
      PaintStyle2(p, state);
      return;
    default:
      return;
  }
}

}  // namespace

void RedrawButton(ButtonSurface& surface, ButtonLook& look, bool themed) {
  win::SetBkMode(surface.dc, win::TRANSPARENT);
  FillRectColor(surface.dc, surface.background, win::RECT{0, 0, surface.width, surface.height});
  // Push buttons are left out, so a value set on one does not hold it down.
  if (look.mode != kModePush && look.button_style != 0 && look.button_style != 6 && look.value)
    look.button_state = kStatePressed;
  Painter painter(surface, look, themed);
  PaintStyle(painter, look, themed);
}

}  // namespace button
