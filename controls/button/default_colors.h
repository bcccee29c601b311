// The colour scheme and the colours a style starts from when the style or the scheme changes.
// Both write the look's fields directly: no change notification, no redraw.
#pragma once

#include "controls/button/button_look.h"

namespace button {

// Styles 3 and 9 take scheme 2, styles 5, 11, 12 and 13 keep theirs, every other style scheme 0.
void SetDefaultColorScheme(ButtonLook& look);

// BackColor from style and scheme (as plain RGB), ForeColor the button-text colour,
// ShowFocusRect for styles 0, 1 and 9 only, PicturePushOnHover turned on for style 4.
void SetDefaultColors(ButtonLook& look);

}  // namespace button
