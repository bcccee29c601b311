#include "platform/window/owner_placement.h"

#include <algorithm>

#include "platform/window/geometry.h"
#include "platform/window/system_info.h"

namespace win {

namespace {

RECT WorkAreaNearest(const RECT& area) {
  MONITORINFO info;
  if (GetMonitorInfoW(MonitorFromRect(&area, MONITOR_DEFAULTTONEAREST), &info))
    return info.rcWork;
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  return work;
}

}  // namespace

RECT OwnerArea(HWND owner) {
  WINDOWPLACEMENT placement;
  if (!owner || !GetWindowPlacement(owner, &placement)) {
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    return work;
  }
  if (IsWindowVisible(owner) && !IsIconic(owner)) {
    RECT shown{};
    GetWindowRect(owner, &shown);
    return shown;
  }
  const RECT normal = placement.rcNormalPosition;
  if (MonitorFromRect(&normal, MONITOR_DEFAULTTONULL))
    return normal;
  return WorkAreaNearest(normal);
}

POINT CentreOnArea(const RECT& area, SIZE outer) {
  const RECT work = WorkAreaNearest(area);
  LONG x = area.left + (area.right - area.left - outer.cx) / 2;
  LONG y = area.top + (area.bottom - area.top - outer.cy) / 2;
  // The right and bottom edges first, so that a window wider or taller than the work area keeps
  // its left and top edges (its title bar) on it.
  x = std::max<LONG>(work.left, std::min<LONG>(x, work.right - outer.cx));
  y = std::max<LONG>(work.top, std::min<LONG>(y, work.bottom - outer.cy));
  return {x, y};
}

POINT CentreOnOwner(HWND owner, SIZE outer) {
  return CentreOnArea(OwnerArea(owner), outer);
}

}  // namespace win
