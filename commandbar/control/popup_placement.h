// Where a popup menu goes on the screen: at a point, beside the item of a bar that opened it
// (below a horizontal bar's item, right or left of a vertical bar's item) or beside the item of
// a popup (a sub-menu), then kept inside the work area of the monitor: a menu that would run
// off the bottom of the work area moves up (sub-menus, vertical bars) or opens above its item
// (horizontal bars); one that would run off the right edge moves left (horizontal bars) or
// opens on the item's other side (sub-menus, vertical bars). A popup at a point is placed
// exactly there, moved only as far as it takes to bring it inside the work area.
#pragma once

#include <cstdint>

#include "platform/window/window.h"

namespace commandbar {

// The side of its anchor that a popup opened on.
enum EAnchorSide : std::int32_t {
  eAnchorBelow = 0,
  eAnchorRight = 1,
  eAnchorLeft = 2,
  eAnchorAbove = 3,
};

struct cPopupPlacementRequest {
  win::SIZE Size{};              // the popup window's size
  bool AtPoint = false;          // shown at a point, without an item
  win::POINT Point{};            // AtPoint: the popup's top-left corner
  bool FromPopup = false;        // a sub-menu: opened from an item of another popup
  std::int32_t Orientation = 0;  // the opening bar's orientation (0 to 3)
  bool RightToLeft = false;      // the opener reads right to left
  bool SystemStyle = false;      // the System style: the popup touches its item exactly
  win::RECT Item{};              // the opening item, screen pixels
  // A sub-menu's parent: the side it opened on (a sub-menu keeps its parent's direction when
  // that is right or left) and the monitor it was placed on (0 when none).
  std::int32_t ParentSide = eAnchorBelow;
  win::HMONITOR ParentMonitor = nullptr;
};

struct cPopupPlacement {
  win::RECT Rect{};  // the popup window, screen pixels
  std::int32_t Side = eAnchorBelow;
  // Where the popup's edge joins the item (screen coordinate along that edge) and how long the
  // joint is; 0 and 0 for sub-menus and popups at a point.
  std::int32_t AnchorStart = 0;
  std::int32_t AnchorLength = 0;
  win::HMONITOR Monitor = nullptr;  // the monitor used for fitting; 0 when none
  // The work area the popup was kept inside (screen pixels): that of Monitor, the primary screen
  // without one. The popup's size plays no part in which it is.
  win::RECT WorkArea{};
};

cPopupPlacement PlacePopup(const cPopupPlacementRequest& request);

}  // namespace commandbar
