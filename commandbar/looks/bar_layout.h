// Lays a bar out for a control: every button measures itself (MeasureButton) and gets a
// rectangle in the control's client area; a popup's items are stacked (colour items in a grid
// of eight), a bar's items run along it, wrapping into rows on a main menu bar and leaving
// buttons out (with a chevron in the room they leave at the end) on a tool bar that is too
// short.
//
// What the control does with the result, and what is therefore left undone here: it keeps the
// layout (hover and pressed states start afresh with every layout), sizes itself
// (NewControlSize) through its extender, repaints (PaintBar) and rebuilds a shown popup's drop
// shadows.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "commandbar/looks/bar_looks_settings.h"
#include "commandbar/looks/display_info.h"
#include "commandbar/looks/measure_params.h"
#include "platform/window/window.h"

namespace commandbar {

class cCommandBarInt;

// The chevron of a tool bar whose buttons do not all fit: a cell at the bar's far end (the
// left end of a right-to-left bar, the bottom of a vertical one), in the room that the buttons
// left out free there, at most kChevronWidth long; none when they leave no room. Choosing it
// shows the chevron menu (the control's ShowChevronMenu) below or beside the cell.
inline constexpr std::int32_t kChevronWidth = 13;

struct cChevronInfo {
  bool Shown = false;  // some buttons were left out and left room for the cell
  win::RECT Rect{};    // client pixels
  bool MouseOver = false;
  bool MouseDown = false;
  bool ShowingMenu = false;
};

struct cBarLayout {
  cDisplayInfo DisplayInfo;  // one entry per button of the bar, in bar order
  // Popups: the menu's width and height (its window is Width x Height + 2).
  std::int32_t MenuWidth = 0;
  std::int32_t MenuHeight = 0;
  // Bars: the length the items use and the bar's thickness (the sum of its rows' heights).
  std::int32_t UsedLength = 0;
  std::int32_t Thickness = 0;
  cChevronInfo Chevron;  // tool bars only
};

// The full layout of the bar a control shows, in a client area of client_width x client_height
// pixels: the measuring record is filled from the settings (SizeStyleOf, LayoutOrientationOf,
// the icon size of ImagesOf, 8 for a menu whose image list reports 0), then the bar is laid out
// as a menu (popups; cut to the settings' MaxMenuWidth when it is wider) or as a bar. Right-to-left
// horizontal bars are mirrored (the first button at the right). A null or empty bar gives an empty
// layout. Run-time errors of measuring reach the caller.
cBarLayout LayoutBar(const cBarLooksSettings& settings, const cCommandBarInt* bar,
                     std::int32_t client_width, std::int32_t client_height);

// The outer size the control should take after a layout, or nothing when it keeps its size: a
// popup takes the menu's width and its height + 2; a vertical bar takes its thickness as width
// and a horizontal bar as height (the length of a bar belongs to its host). `window_size` is the
// control window's current outer size.
std::optional<win::SIZE> NewControlSize(const cBarLooksSettings& settings, const cBarLayout& layout,
                                        win::SIZE window_size);

// Whether a client point lies on the chevron (when it is shown), edges included.
bool HitTestChevron(const cBarLayout& layout, std::int32_t x, std::int32_t y);

// One fresh entry per button of the bar (none for an empty bar).
cDisplayInfo BuildDisplayInfo(const cCommandBarInt& bar);

// The steps of LayoutBar, for callers that fill the measuring record themselves.
// A popup's items: stacked from y = 1, each as wide as the widest, except runs of more than two
// colour items ended by a captioned item or separator, which form a grid of eight per row from
// x = 26. Buttons left out (invisible, or infrequent while such items are hidden) take no room;
// the add-or-remove list measures and stacks every button. Returns the menu's width and height.
win::SIZE LayoutMenu(const cCommandBarInt& bar, cMeasureButtonParams& params,
                     cDisplayInfo& display_info, bool add_remove_list);
// A bar's items along it from 0, in rows of the measured thickness; a main menu bar wraps an
// item that would reach `available` (the client width, or height of a vertical bar) to a new
// row; another bar that does not fit hides buttons from its end until the lengths hidden make
// up what it is too long (then the rest of that group too when it has separators), and lays
// out again. Vertical bars centre narrow items across the bar and stretch separators. Returns
// the used length and the thickness.
struct cToolbarExtent {
  std::int32_t UsedLength = 0;
  std::int32_t Thickness = 0;
  bool Overflowed = false;  // buttons were hidden
};
cToolbarExtent LayoutToolbar(const cCommandBarInt& bar, cMeasureButtonParams& params,
                             std::int32_t available, cDisplayInfo& display_info);

}  // namespace commandbar
