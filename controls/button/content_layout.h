// Where the caption, the picture and the drop-down symbol go on a button of W x H pixels: the
// arithmetic of the layout, apart from measuring and drawing.
#pragma once

#include "controls/button/button_look.h"
#include "platform/base/win_types.h"

namespace button {

struct ContentLayout {
  win::RECT caption{};
  win::RECT picture{};
  win::RECT symbol{};      // where the drop-down symbol is drawn (valid when one is set)
  bool separator = false;  // the drop-down separator line pair is drawn
};

// The picture shown now: pressed or checked prefers the down, then the hot picture; hot prefers
// the hot picture; the normal picture otherwise.
const ButtonPicture& CurrentPicture(const ButtonLook& look);

// The width of the rectangle the caption is measured (word-wrapped) in.
int CaptionMeasureWidth(const ButtonLook& look, int width);

// The layout for a caption measured as `caption` (width and height) and a current picture of
// `picture` pixels; rectangles are already moved for the pressed state.
ContentLayout LayOutContent(const ButtonLook& look, int width, int height, win::SIZE caption,
                            win::SIZE picture);

// The picture rectangle for the caption rectangle (before any pressed offset).
win::RECT CalcPicturePosition(const ButtonLook& look, int width, int height,
                              const win::RECT& caption, win::SIZE picture);

}  // namespace button
