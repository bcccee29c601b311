// Paints one button into its cell: as a menu item (size styles 1 and 2) or as a bar button
// (3 and 4). Painting keeps no state; everything comes from the record and the button. The
// record's Enabled is restored before each call returns; the add-or-remove list leaves the
// narrowed Left and Size it painted with in the record (the caller sets the cell again for the
// next button).
#pragma once

#include "commandbar/looks/draw_params.h"

namespace commandbar {

class cButtonInt;

// Paints the button when it is visible and the record's Hidden is not set (in the add-or-remove
// list always). A panel button that is not painted hides its panel control (errors of the panel
// control are ignored), so a panel pushed off a bar hides its control.
void DrawButton(const cButtonInt& button, cDrawButtonParams& params);

// A menu item in the current colour style: the highlight (when the item is hot, or reached by
// keyboard), the check box of checked items and of add-or-remove entries, the icon or colour
// box (or a tick without icon), the caption, the shortcut text at the right and the sub-menu
// arrow. A separator is a line from the text column to the right edge. Right-to-left items put
// the icon at the right and the caption right-aligned before it, and show no shortcut text and no
// arrow. The popup's own background, border and icon gutter are painted before the items
// (PaintPopupFrame), so an item in its plain state paints only what it shows.
void DrawMenuItem(const cButtonInt& button, cDrawButtonParams& params);

// A button of a main menu bar or tool bar: its state background and outline in the colours of
// the current style (or the visual style's tool-bar parts in the System style), a split
// button's drop part, separators, the icon, the caption beside or below it, the drop-down glyph.
// A horizontal panel with its control paints its background only and moves the control over the
// cell (errors of the control are ignored).
void DrawToolbarButton(const cButtonInt& button, cDrawButtonParams& params);

}  // namespace commandbar
