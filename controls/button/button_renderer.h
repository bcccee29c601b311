// Repainting the whole button for its current state: clear the surface, pick the painter of the
// style and let it draw body and content.
#pragma once

#include "controls/button/button_look.h"

namespace button {

// Repaints everything. `themed` says whether visual styles are active; style 13 without them
// becomes style 2 with scheme 0 and that style's default colours, for good. A checked toggle or
// option button of a style other than 0 and 6 is drawn (and kept) in the pressed state.
void RedrawButton(ButtonSurface& surface, ButtonLook& look, bool themed);

}  // namespace button
