/*
 * Works out where a popup menu goes on the screen, using only the request's rectangles and
 * settings; it moves no window itself. PlacePopup first puts a rectangle of the requested size at
 * a point, beside a menu item, or against a bar item. It then finds the work area that applies and
 * corrects the rectangle to it, vertically before horizontally. The helpers share one
 * cPopupPlacement, whose Side records where the popup sits relative to its item, so a step that
 * moves the popup across the item must change Side as well.
 */
#include "commandbar/control/popup_placement.h"

#include "commandbar/monitor.h"

namespace commandbar {

namespace {

// Every other value, 3 included, counts as horizontal.
bool IsVertical(std::int32_t orientation) {
  return orientation == 1 || orientation == 2;
}

void MoveTo(win::RECT& rect, std::int32_t left, std::int32_t top) {
  const std::int32_t width = rect.right - rect.left;
  const std::int32_t height = rect.bottom - rect.top;
  rect = {left, top, left + width, top + height};
}

void MoveBy(win::RECT& rect, std::int32_t dx, std::int32_t dy) {
  rect = {rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy};
}

std::int32_t Width(const win::RECT& rect) {
  return rect.right - rect.left;
}

std::int32_t Height(const win::RECT& rect) {
  return rect.bottom - rect.top;
}

// A sub-menu beside its item: on its parent's side when that is right or left, else after the
// reading order.
void PlaceSubMenu(const cPopupPlacementRequest& request, cPopupPlacement& placed) {
  const win::RECT& item = request.Item;
  if (request.ParentSide == eAnchorRight || request.ParentSide == eAnchorLeft)
    placed.Side = request.ParentSide;
  else
    placed.Side = request.RightToLeft ? eAnchorLeft : eAnchorRight;
  // The popup overlaps its item by one pixel sideways. With item.left 300 and a width of 150, a
  // left-hand menu spans 151 to 301.
  const std::int32_t top = item.top - 1;
  if (placed.Side == eAnchorRight)
    MoveTo(placed.Rect, item.right - 1, top);
  else
    MoveTo(placed.Rect, item.left + 1 - Width(placed.Rect), top);
}

// The left edge of a popup below or above a horizontal bar's item.
std::int32_t HorizontalBarLeft(const cPopupPlacementRequest& request, std::int32_t width) {
  // In right-to-left order the right edges line up instead: with an item from 300 to 360, d = 1
  // and a width of 200, the result is 159, or 301 in left-to-right order.
  const std::int32_t d = request.SystemStyle ? 0 : 1;
  return request.RightToLeft ? request.Item.right - d - width : request.Item.left + d;
}

void PlaceBelowHorizontalBar(const cPopupPlacementRequest& request, cPopupPlacement& placed,
                             win::POINT& anchor) {
  const win::RECT& item = request.Item;
  const std::int32_t d = request.SystemStyle ? 0 : 1;
  placed.Side = eAnchorBelow;
  const std::int32_t x = request.RightToLeft ? item.right - d : item.left + d;
  MoveTo(placed.Rect, HorizontalBarLeft(request, Width(placed.Rect)), item.bottom - 2 * d);
  anchor = {x, item.bottom - 2 * d};
  // The anchor run is the stretch of the item's edge that the popup joins, in screen x. An item
  // from 100 to 160 with d = 1 gives start 101 and length 58 in both reading orders.
  if (request.RightToLeft) {
    placed.AnchorStart = item.left + 1;
    placed.AnchorLength = x - placed.AnchorStart;
  } else {
    placed.AnchorStart = x;
    placed.AnchorLength = (item.right - 1) - x;
  }
}

void PlaceBesideVerticalBar(const cPopupPlacementRequest& request, cPopupPlacement& placed,
                            win::POINT& anchor) {
  const win::RECT& item = request.Item;
  const std::int32_t d = request.SystemStyle ? 0 : 1;
  // The orientation number is used directly as the side, so eAnchorRight and eAnchorLeft must keep
  // the values 1 and 2.
  placed.Side = request.Orientation;
  const std::int32_t y = item.top + d;
  if (placed.Side == eAnchorRight)
    MoveTo(placed.Rect, item.right - 2 * d, y);
  else
    MoveTo(placed.Rect, item.left + 2 * d - Width(placed.Rect), y);
  anchor = {placed.Side == eAnchorRight ? placed.Rect.left : placed.Rect.right, y};
  // Here the anchor run is measured in screen y, down the item's side.
  placed.AnchorStart = y;
  placed.AnchorLength = (item.bottom - 1) - y;
}

// The work area of the parent's monitor, else of the monitor that holds the anchor point.
win::RECT WorkArea(const cPopupPlacementRequest& request, win::POINT anchor,
                   cPopupPlacement& placed) {
  cMonitor monitor;
  // The parent's monitor wins even over a requested point, which keeps a chain of menus on one
  // screen.
  if (request.ParentMonitor != nullptr)
    monitor.InitFromHandle(request.ParentMonitor);
  else
    monitor.CreateFromPoint(anchor.x, anchor.y);
  placed.Monitor = monitor.hMonitor();
  // Without a monitor the primary screen's full size serves as the work area, and placed.Monitor
  // stays null.
  if (placed.Monitor == nullptr)
    return {0, 0, win::GetSystemMetrics(win::SM_CXSCREEN), win::GetSystemMetrics(win::SM_CYSCREEN)};
  return {monitor.WorkLeft(), monitor.WorkTop(), monitor.WorkLeft() + monitor.WorkWidth(),
          monitor.WorkTop() + monitor.WorkHeight()};
}

void FitVertically(const cPopupPlacementRequest& request, const win::RECT& work,
                   cPopupPlacement& placed) {
  if (placed.Rect.top >= work.top && placed.Rect.bottom <= work.bottom)
    return;
  if (placed.Rect.bottom > work.bottom) {
    // A popup beside its item can slide up without covering it; one below a bar would cover the
    // item, so it moves above instead.
    if (request.FromPopup || placed.Side == eAnchorRight || placed.Side == eAnchorLeft) {
      MoveBy(placed.Rect, 0, work.bottom - placed.Rect.bottom);
    } else {
      const std::int32_t height = Height(placed.Rect);
      // The bottom edge ends two pixels inside the item: with Item.top 700 and a height of 200,
      // the popup spans 502 to 702.
      MoveTo(placed.Rect, HorizontalBarLeft(request, Width(placed.Rect)),
             request.Item.top + 2 - height);
      placed.Side = eAnchorAbove;
    }
  }
  // Tested last so that the top edge wins: a popup taller than the work area starts at its top and
  // runs over the bottom.
  if (placed.Rect.top < work.top)
    MoveBy(placed.Rect, 0, work.top - placed.Rect.top);
}

// A sub-menu opens on the other side of its item.
void FlipSubMenu(const cPopupPlacementRequest& request, cPopupPlacement& placed) {
  // Only the left edge and Side change; keeping Rect.top preserves the vertical fit already made.
  if (placed.Side == eAnchorRight) {
    placed.Side = eAnchorLeft;
    MoveTo(placed.Rect, request.Item.left + 1 - Width(placed.Rect), placed.Rect.top);
  } else {
    placed.Side = eAnchorRight;
    MoveTo(placed.Rect, request.Item.right - 1, placed.Rect.top);
  }
}

void FitHorizontally(const cPopupPlacementRequest& request, const win::RECT& work,
                     cPopupPlacement& placed) {
  if (placed.Rect.left >= work.left && placed.Rect.right <= work.right)
    return;
  if (placed.Rect.right > work.right) {
    if (request.FromPopup) {
      FlipSubMenu(request, placed);
    } else if (placed.Side == eAnchorBelow || placed.Side == eAnchorAbove) {
      // Sliding sideways leaves the popup above or below its item, so Side stays valid.
      MoveBy(placed.Rect, work.right - placed.Rect.right, 0);
    } else if (placed.Side == eAnchorRight) {
      placed.Side = eAnchorLeft;
      MoveTo(placed.Rect, request.Item.left + 2 - Width(placed.Rect), placed.Rect.top);
    }
    return;
  }
  if (request.FromPopup) {
    FlipSubMenu(request, placed);
  } else if (placed.Side == eAnchorLeft) {
    placed.Side = eAnchorRight;
    MoveTo(placed.Rect, request.Item.right - 2, placed.Rect.top);
  }
}

// A popup at a point keeps its place unless part of it would be off the work area, where the
// user could not reach its items (a tray at the top or left of the screen): then it moves in.
void ShiftInside(const win::RECT& work, win::RECT& rect) {
  // Left and top are tested after right and bottom, so an oversized popup keeps its top-left
  // corner visible. In a work area 1000 wide, a popup 1200 wide is first moved to -200, then back
  // to 0.
  if (rect.right > work.right)
    MoveBy(rect, work.right - rect.right, 0);
  if (rect.left < work.left)
    MoveBy(rect, work.left - rect.left, 0);
  if (rect.bottom > work.bottom)
    MoveBy(rect, 0, work.bottom - rect.bottom);
  if (rect.top < work.top)
    MoveBy(rect, 0, work.top - rect.top);
}

}  // namespace

cPopupPlacement PlacePopup(const cPopupPlacementRequest& request) {
  cPopupPlacement placed;
  placed.Rect = {0, 0, request.Size.cx, request.Size.cy};
  // A popup at a point has no item to join, so no side or anchor run is set and it is only
  // shifted, never flipped.
  if (request.AtPoint) {
    MoveTo(placed.Rect, request.Point.x, request.Point.y);
    placed.WorkArea = WorkArea(request, request.Point, placed);
    ShiftInside(placed.WorkArea, placed.Rect);
    return placed;
  }
  win::POINT anchor{};
  if (request.FromPopup) {
    PlaceSubMenu(request, placed);
    // The corner that touches the item.
    anchor = {placed.Side == eAnchorLeft ? placed.Rect.right : placed.Rect.left, placed.Rect.top};
  } else if (IsVertical(request.Orientation)) {
    PlaceBesideVerticalBar(request, placed, anchor);
  } else {
    PlaceBelowHorizontalBar(request, placed, anchor);
  }
  // The anchor must be known by now, because without a parent monitor it selects the monitor.
  placed.WorkArea = WorkArea(request, anchor, placed);
  // This must precede the horizontal fit: moving a popup above its bar recomputes its left edge
  // from the item, which would undo a sideways shift.
  FitVertically(request, placed.WorkArea, placed);
  FitHorizontally(request, placed.WorkArea, placed);
  return placed;
}

}  // namespace commandbar
