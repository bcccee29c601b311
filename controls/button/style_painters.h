// The painters of the button styles. Each draws the body for a drawing state (0 normal, 1 hot,
// 2 pressed), calls Content() at its fixed point and then draws frames, lines and focus cues on
// top.
#pragma once

#include "controls/button/painter.h"

namespace button {

void PaintEdgeStyle(Painter& p, int state);  // styles 0, 1, 11, 12
void PaintStyle2(Painter& p, int state);
void PaintStyle3(Painter& p, int state);
void PaintStyle4(Painter& p, int state);
void PaintStyle5(Painter& p, int state);
void PaintStyle6(Painter& p, int state);
void PaintStyle7(Painter& p, int state);
void PaintStyle8(Painter& p, int state);
void PaintStyle9(Painter& p, int state);
void PaintStyle10(Painter& p, int state);
// Style 13 with visual styles active: the visual style's push button, shaped to its part.
void PaintThemedStyle(Painter& p, int state);

}  // namespace button
