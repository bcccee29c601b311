// Paints a control's bar into its drawing surface (the settings' hdc): the background of a bar
// (tiled background image, its own gradient, or its slice of one gradient across the owner
// form), or the frame of a popup (background, border, join line, icon gutter); then every
// laid-out, shown button (DrawButton) and a tool bar's chevron.
//
// Left to the control: nothing is painted while its Redraw is off, and the window is refreshed
// from the drawing surface after each paint (these functions only draw into the hdc).
#pragma once

#include <cstdint>

#include "commandbar/looks/bar_layout.h"
#include "commandbar/looks/bar_looks_settings.h"
#include "commandbar/looks/draw_params.h"
#include "platform/window/window.h"

namespace commandbar {

class cCommandBarImageList;
class cCommandBarInt;

// The whole control: background or popup frame over `client`, then the buttons of `bar` (none
// when it is null) and the chevron.
void PaintBar(const cBarLooksSettings& settings, const cCommandBarInt* bar,
              const cBarLayout& layout, const win::RECT& client);

// One button (1-based position) with the background under it: on a bar the strip across the
// bar under the button, in a popup its part of the frame (a colour cell of the grid its own
// gradient). Then the button paints itself, or, when it is hidden or invisible, hides its panel
// control. Nothing but the background strip when the position has no entry. Never used for main
// menu bars, which are repainted whole.
void PaintButton(const cBarLooksSettings& settings, const cCommandBarInt* bar,
                 const cBarLayout& layout, const win::RECT& client, std::int32_t position);

// The chevron cell alone, with the background under it.
void PaintChevron(const cBarLooksSettings& settings, const cBarLayout& layout,
                  const win::RECT& client);

// A popup's frame: the background gradient over (left, top, right, bottom), the border round
// the whole client area, the join line towards the anchor (converted from screen to client
// pixels; parts outside the window are not drawn) and the icon gutter (the whole height, or,
// with `partial`, only from top to bottom). Right-to-left popups have the gutter at the right.
void PaintPopupFrame(const cBarLooksSettings& settings, const win::RECT& client, std::int32_t left,
                     std::int32_t top, std::int32_t right, std::int32_t bottom, bool partial);

// A bar's background over `area` (within `client`), exactly as PaintBar paints it, so a strip
// repainted alone joins the rest of the bar.
void PaintBarBackground(const cBarLooksSettings& settings, const win::RECT& client,
                        const win::RECT& area);

// The record PaintBar hands to the buttons: everything but the per-button fields.
cDrawButtonParams DrawParamsFor(const cBarLooksSettings& settings, const win::RECT& client);

// Every button of the bar whose entry is shown (visible and not hidden; in the add-or-remove
// list every entry of the list) and more than 0 pixels high, in bar order, with the record's
// cell and mouse state set from its entry.
void DrawAll(const cCommandBarInt& bar, cDrawButtonParams& params,
             const cDisplayInfo& display_info);
// The button at a position (1-based); nothing outside the bar.
void DrawItem(const cCommandBarInt& bar, cDrawButtonParams& params, std::int32_t position);

// The icon tints of a control's image lists for the current colour style: a popup's menu list
// takes MenuIconDisabledColor; a bar's tool bar list ToolbarTextDisabledColor and
// ToolbarTextHotColor (the lists derive their images again only when a colour really changes).
// The control repaints afterwards (PaintBar). Null lists are skipped.
void RefreshImageListTints(cCommandBarImageList* toolbar_images, cCommandBarImageList* menu_images,
                           bool popup);

}  // namespace commandbar
