// How big a button is: as an item of a drop-down menu or the add-or-remove list (size styles 1
// and 2), or as a button of a main menu bar or tool bar (3 and 4). Text is measured on the
// record's device context with the record's font selected (and the previous font selected back),
// with the very DrawText flags that paint it, so a caption is never cut and never runs into its
// shortcut. Nothing is cached: every layout measures afresh.
#pragma once

#include <cstdint>

#include "commandbar/looks/measure_params.h"

namespace commandbar {

class cButtonInt;

// The button's length: a menu item's width, or a bar button's extent along the bar (its width
// on horizontal bars, its height on vertical ones). Its height (menus) or thickness across the
// bar is left in params.Height; see cMeasureButtonParams for when it is left unchanged. 0, and
// Height unchanged, for an invisible button or one whose display entry is hidden, except in the
// add-or-remove list, which measures every button.
//
// Menu items: a separator is 10 x 3. Other items are as high as the taller of a line of text and
// the icon, plus 8 (computed only when Height is 0 on entry), and as wide as the icon room
// (when the item has an icon or colour box), the caption, two blanks and the shortcut text, plus
// 52 (and the icon width + 2 more in the add-or-remove list), at least wide enough for the text
// to start after the icon column and end before the sub-menu arrow; an item without a caption
// (a colour item) is its icon room + 10 wide.
//
// Bar buttons: 8 plus the icon along the bar, the caption when it is shown (beside the icon:
// + its width + 4; below it: at least its width + 12), a split button's drop part (11, across
// the bar on vertical bars) or a drop-down glyph (7). A separator is 8 long and a panel with its
// control 8 + PanelWidth long on horizontal bars (0 on vertical ones); neither sets Height.
std::int32_t MeasureButton(const cButtonInt& button, cMeasureButtonParams& params, bool hidden);

}  // namespace commandbar
