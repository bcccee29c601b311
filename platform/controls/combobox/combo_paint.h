// Drawing of combo rows: the image (with its indent in the list), the text, the highlight.
#pragma once

#include "platform/controls/combobox/combo_state.h"

namespace win::detail::combo {

// Draws `item` (null draws nothing) into `r`; a highlighted row is filled with the highlight
// colour, others keep the background already there and take the DC's text colour.
void DrawListRow(const ComboState& s, HDC dc, const RECT& r, const ComboItem* item,
                 bool highlighted);
// Draws the selection field of the inner combo: edge, content, drop button.
void PaintField(const ComboState& s, HDC dc);

}  // namespace win::detail::combo
