// Monitors, the work area, system parameters and metrics, system-colour brushes.
#include "platform/window/system_info.h"

#include <algorithm>
#include <map>

#include "platform/base/handle_table.h"
#include "platform/base/reset.h"
#include "platform/gdi/gdi.h"
#include "platform/window/backend.h"
#include "platform/window/message_api.h"
#include "platform/window/paint.h"
#include "platform/window/styles.h"
#include "platform/window/window_internal.h"

namespace win {

namespace detail {

namespace {

constexpr UINT kMouseHoverTimeMs = 400;
constexpr UINT kWheelScrollLines = 3;

// Monitor handles stay valid while the monitor layout stays the same.
struct MonitorHandles {
  // Each handle stands for a position in `layout`, not for a copy of the monitor's data, so a
  // lookup by handle reads the newest rectangles.
  HandleTable<std::size_t> table{HandleTag::kMonitor};
  std::vector<MonitorLayout> layout;
  // Runs parallel to `layout`: handles[i] belongs to layout[i], and position 0 is the primary
  // monitor.
  std::vector<HMONITOR> handles;
};

MonitorHandles& Handles() {
  static MonitorHandles handles;
  return handles;
}

// The order counts: the same monitors listed in another order are a different layout, because
// handles refer to positions.
bool SameLayout(const std::vector<MonitorLayout>& a, const std::vector<MonitorLayout>& b) {
  if (a.size() != b.size())
    return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (!(a[i].area == b[i].area) || !(a[i].work == b[i].work))
      return false;
  }
  return true;
}

// Asks the backend for the monitors on each call and brings the shared handles and layout up to
// date. A change of work areas alone keeps the handles; a change in the number, order or area of
// monitors replaces all of them.
const std::vector<HMONITOR>& CurrentMonitorHandles() {
  MonitorHandles& h = Handles();
  std::vector<MonitorLayout> now = CurrentBackend().Monitors();
  // The test for an empty list makes the first call build the handles.
  if (!SameLayout(now, h.layout) || h.handles.empty()) {
    bool only_work_changed = now.size() == h.layout.size() && !h.handles.empty();
    for (std::size_t i = 0; only_work_changed && i < now.size(); ++i) {
      only_work_changed = now[i].area == h.layout[i].area;
    }
    if (!only_work_changed) {
      // The old entries leave the table before new ones are added, so the table holds entries for
      // the current layout only.
      for (HMONITOR m : h.handles)
        h.table.Remove(FromHandle(m));
      h.handles.clear();
      for (std::size_t i = 0; i < now.size(); ++i) {
        h.handles.push_back(ToHandle<HMONITOR>(h.table.Add(std::make_shared<std::size_t>(i))));
      }
    }
    // Stored also when the handles were kept; otherwise GetMonitorInfoW would go on reporting the
    // old work area.
    h.layout = now;
  }
  return h.handles;
}

// Zero exactly when the point is inside. Right and bottom are outside the rectangle, hence the +
// 1: with right = 1920, x = 1919 gives 0 and x = 1920 gives 1.
long DistanceSquared(const RECT& r, POINT p) {
  long dx = p.x < r.left ? r.left - p.x : p.x >= r.right ? p.x - r.right + 1 : 0;
  long dy = p.y < r.top ? r.top - p.y : p.y >= r.bottom ? p.y - r.bottom + 1 : 0;
  return dx * dx + dy * dy;
}

HMONITOR FromPoint(POINT p, DWORD flags) {
  const auto& handles = CurrentMonitorHandles();
  // Taken after CurrentMonitorHandles, which may replace the layout; the two lists then match in
  // length and order.
  const auto& layout = Handles().layout;
  std::size_t nearest = 0;
  // -1 means no monitor measured yet. The comparison below is strict, so of two equally near
  // monitors the earlier one wins.
  long best = -1;
  for (std::size_t i = 0; i < layout.size(); ++i) {
    long d = DistanceSquared(layout[i].area, p);
    if (d == 0)
      return handles[i];
    if (best < 0 || d < best) {
      best = d;
      nearest = i;
    }
  }
  // The flags matter only here, once the point is known to lie on no monitor.
  if (flags == MONITOR_DEFAULTTOPRIMARY)
    return handles.empty() ? nullptr : handles[0];
  if (flags == MONITOR_DEFAULTTONEAREST && !handles.empty())
    return handles[nearest];
  return nullptr;
}

// Picks the monitor with the largest overlap. A window from x = 1800 to 2100 and 100 high, over
// monitors that meet at 1920, has 12000 pixels on the left one and 18000 on the right one, so the
// right one is returned.
HMONITOR FromRectangle(const RECT& r, DWORD flags) {
  const auto& handles = CurrentMonitorHandles();
  const auto& layout = Handles().layout;
  long best_area = 0;
  HMONITOR best = nullptr;
  for (std::size_t i = 0; i < layout.size(); ++i) {
    RECT inter = IntersectRects(layout[i].area, r);
    long area =
        IsRectEmpty(inter) ? 0 : long{inter.right - inter.left} * (inter.bottom - inter.top);
    if (area > best_area) {
      best_area = area;
      best = handles[i];
    }
  }
  if (best)
    return best;
  // Without any overlap the centre decides. This also serves an empty rectangle: one of no size at
  // (100, 100) still finds the monitor around that point, whatever the flags.
  return FromPoint({(r.left + r.right) / 2, (r.top + r.bottom) / 2}, flags);
}

// The brushes handed out by GetSysColorBrush, by colour index. They belong to this cache, and
// SetSysColors deletes those whose colour it sets.
struct BrushCache {
  std::map<int, HBRUSH> brushes;
};

BrushCache& Brushes() {
  static BrushCache cache = [] {
    // The hook calls Brushes() only when a reset runs, after the static is complete; calling it
    // inside this initialiser would enter the same initialisation again.
    RegisterResetHook([] { Brushes().brushes.clear(); });
    return BrushCache{};
  }();
  return cache;
}

LOGFONTW SystemFont() {
  LOGFONTW font{};
  // 8 * 96 / 72 is 10.67, rounded to 11. A negative height asks for the character height rather
  // than the cell height.
  font.lfHeight = -11;  // 8 points at 96 dots per inch
  font.lfWeight = 400;
  font.lfCharSet = 1;  // DEFAULT_CHARSET
  const char16_t face[] = u"Tahoma";
  // The array includes the literal's terminating zero, so the copy ends the name as well.
  std::copy(std::begin(face), std::end(face), font.lfFaceName);
  return font;
}

// The backend's first monitor counts as the primary one. With no monitor the rectangle is empty,
// and the metrics taken from it are 0.
RECT PrimaryArea() {
  auto monitors = CurrentBackend().Monitors();
  return monitors.empty() ? RECT{} : monitors[0].area;
}

RECT PrimaryWork() {
  auto monitors = CurrentBackend().Monitors();
  return monitors.empty() ? RECT{} : monitors[0].work;
}

}  // namespace

}  // namespace detail

HMONITOR MonitorFromPoint(POINT point, DWORD flags) {
  return detail::FromPoint(point, flags);
}

HMONITOR MonitorFromRect(const RECT* rect, DWORD flags) {
  return rect ? detail::FromRectangle(*rect, flags) : nullptr;
}

HMONITOR MonitorFromWindow(HWND hwnd, DWORD flags) {
  detail::WindowPtr w = detail::FindWindowObject(hwnd);
  // A handle without a window gives the primary monitor for MONITOR_DEFAULTTONEAREST too; only
  // MONITOR_DEFAULTTONULL gives null.
  if (!w)
    return flags == MONITOR_DEFAULTTONULL ? nullptr
                                          : detail::FromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY);
  // The bit is WS_MINIMIZE.
  if (w->style & 0x20000000) {  // minimised: the monitor it is restored to
    return detail::FromRectangle(w->normal_rect, flags);
  }
  return detail::FromRectangle(detail::WindowRectOnScreen(*w), flags);
}

BOOL GetMonitorInfoW(HMONITOR monitor, MONITORINFO* info) {
  // The caller sets cbSize first; it tells which of the two structures `info` points to, and the
  // device name is written only for the larger one.
  if (!info || (info->cbSize != sizeof(MONITORINFO) && info->cbSize != sizeof(MONITORINFOEXW))) {
    return FALSE;
  }
  // Called for its effect: it drops handles of an outdated layout and refreshes the work areas
  // before the lookup.
  detail::CurrentMonitorHandles();
  auto index = detail::Handles().table.Get(detail::FromHandle(monitor));
  if (!index || *index >= detail::Handles().layout.size())
    return FALSE;
  const detail::MonitorLayout& m = detail::Handles().layout[*index];
  info->rcMonitor = m.area;
  info->rcWork = m.work;
  info->dwFlags = *index == 0 ? MONITORINFOF_PRIMARY : 0;
  if (info->cbSize == sizeof(MONITORINFOEXW)) {
    // Display names count from 1, so index 0 gives \\.\DISPLAY1.
    std::u16string name =
        u"\\\\.\\DISPLAY" + std::u16string(1, static_cast<char16_t>(u'1' + *index));
    auto* ex = static_cast<MONITORINFOEXW*>(info);
    std::copy(name.begin(), name.end(), ex->szDevice);
    // The copy above brings no terminator, so it is added here.
    ex->szDevice[name.size()] = 0;
  }
  return TRUE;
}

BOOL SystemParametersInfoW(UINT action, UINT, LPVOID pvparam, UINT winini) {
  switch (action) {
    case SPI_GETWORKAREA:
      if (!pvparam)
        return FALSE;
      *static_cast<RECT*>(pvparam) = detail::PrimaryWork();
      return TRUE;
    case SPI_SETWORKAREA: {
      // A null pointer resets the work area to the whole primary monitor.
      RECT work = pvparam ? *static_cast<RECT*>(pvparam) : detail::PrimaryArea();
      auto monitors = detail::CurrentBackend().Monitors();
      // The monitor holding the rectangle's top left corner gets the work area; when no monitor
      // holds it, the first one does.
      std::size_t index = 0;
      for (std::size_t i = 0; i < monitors.size(); ++i) {
        if (detail::RectContains(monitors[i].area, work.left, work.top))
          index = i;
      }
      detail::CurrentBackend().SetWorkArea(index, work);
      // Windows hear of the change only when the caller asks for it, and after the new area is in
      // place, so a handler that reads it gets the new value.
      if (winini & SPIF_SENDCHANGE)
        SendMessageW(HWND_BROADCAST, WM_SETTINGCHANGE, SPI_SETWORKAREA, 0);
      return TRUE;
    }
    case SPI_GETMOUSEHOVERTIME:
      if (!pvparam)
        return FALSE;
      *static_cast<UINT*>(pvparam) = detail::kMouseHoverTimeMs;
      return TRUE;
    case SPI_GETWHEELSCROLLLINES:
      if (!pvparam)
        return FALSE;
      *static_cast<UINT*>(pvparam) = detail::kWheelScrollLines;
      return TRUE;
    case SPI_GETKEYBOARDCUES:
    case SPI_GETFLATMENU:
    case SPI_GETDROPSHADOW:
      // Of these three settings only the drop shadow is on.
      if (!pvparam)
        return FALSE;
      *static_cast<BOOL*>(pvparam) = action == SPI_GETDROPSHADOW ? TRUE : FALSE;
      return TRUE;
    case SPI_GETICONTITLELOGFONT:
      if (!pvparam)
        return FALSE;
      *static_cast<LOGFONTW*>(pvparam) = detail::SystemFont();
      return TRUE;
    case SPI_GETNONCLIENTMETRICS: {
      auto* m = static_cast<NONCLIENTMETRICSW*>(pvparam);
      // The size must match exactly; otherwise nothing is written.
      if (!m || m->cbSize != sizeof(NONCLIENTMETRICSW))
        return FALSE;
      m->iBorderWidth = 1;
      // Taken from GetSystemMetrics so that both calls report the same sizes.
      m->iScrollWidth = GetSystemMetrics(SM_CXVSCROLL);
      m->iScrollHeight = GetSystemMetrics(SM_CYHSCROLL);
      m->iCaptionWidth = GetSystemMetrics(SM_CXSIZE);
      m->iCaptionHeight = GetSystemMetrics(SM_CYSIZE);
      m->iSmCaptionWidth = 12;
      m->iSmCaptionHeight = 15;
      m->iMenuWidth = 18;
      m->iMenuHeight = 18;
      m->lfCaptionFont = detail::SystemFont();
      m->lfCaptionFont.lfWeight = 700;
      m->lfSmCaptionFont = detail::SystemFont();
      m->lfMenuFont = detail::SystemFont();
      m->lfStatusFont = detail::SystemFont();
      m->lfMessageFont = detail::SystemFont();
      return TRUE;
    }
    default:
      return FALSE;
  }
}

int GetSystemMetrics(int index) {
  RECT area = detail::PrimaryArea();
  RECT work = detail::PrimaryWork();
  // The desktop window's rectangle serves as the virtual screen.
  RECT virtual_screen = detail::Desktop()->rect;
  // Thickness of a sizing frame on one side. The maximum and maximised sizes add it twice: a work
  // area 1920 wide gives SM_CXMAXIMIZED = 1928.
  const int frame = 4;
  switch (index) {
    case SM_CXSCREEN:
      return area.right - area.left;
    case SM_CYSCREEN:
      return area.bottom - area.top;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB:
      return 16;
    case SM_CYCAPTION:
      return 19;
    case SM_CXBORDER:
    case SM_CYBORDER:
      return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
      return 3;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR:
      return 32;
    case SM_CYMENU:
      return 19;
    case SM_CXFULLSCREEN:
      return work.right - work.left;
    case SM_CYFULLSCREEN:
      // The client height of a maximised window: the work area less the 19 of SM_CYCAPTION, so
      // 1040 gives 1021.
      return work.bottom - work.top - 19;
    case SM_SWAPBUTTON:
      return 0;
    case SM_CXMIN:
    case SM_CXMINTRACK:
      return 112;
    case SM_CYMIN:
    case SM_CYMINTRACK:
      return 27;
    case SM_CXSIZE:
    case SM_CYSIZE:
      return 18;
    case SM_CXFRAME:
    case SM_CYFRAME:
      return frame;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
    case SM_CXDRAG:
    case SM_CYDRAG:
      return 4;
    case SM_CXEDGE:
    case SM_CYEDGE:
      return 2;
    case SM_CXSMICON:
    case SM_CYSMICON:
      return 16;
    case SM_CYSMCAPTION:
      return 15;
    case SM_CXMAXTRACK:
      return virtual_screen.right - virtual_screen.left + 2 * frame;
    case SM_CYMAXTRACK:
      return virtual_screen.bottom - virtual_screen.top + 2 * frame;
    case SM_CXMAXIMIZED:
      return work.right - work.left + 2 * frame;
    case SM_CYMAXIMIZED:
      return work.bottom - work.top + 2 * frame;
    case SM_CXMENUCHECK:
    case SM_CYMENUCHECK:
      return 13;
    case SM_MOUSEWHEELPRESENT:
      return 1;
    case SM_XVIRTUALSCREEN:
      return virtual_screen.left;
    case SM_YVIRTUALSCREEN:
      return virtual_screen.top;
    case SM_CXVIRTUALSCREEN:
      return virtual_screen.right - virtual_screen.left;
    case SM_CYVIRTUALSCREEN:
      return virtual_screen.bottom - virtual_screen.top;
    case SM_CMONITORS:
      return static_cast<int>(detail::CurrentBackend().Monitors().size());
    default:
      // 0 is also a real answer, as for SM_SWAPBUTTON, so a caller cannot tell an unknown index
      // from it.
      return 0;
  }
}

HBRUSH GetSysColorBrush(int index) {
  if (!detail::IsValidSysColorIndex(index))
    return nullptr;
  auto& brushes = detail::Brushes().brushes;
  auto it = brushes.find(index);
  // A caller may have deleted the shared brush. GetObjectType gives 0 for a handle that no longer
  // names an object, and a new brush then takes its place in the cache.
  if (it != brushes.end() && GetObjectType(it->second) != 0)
    return it->second;
  HBRUSH brush = CreateSolidBrush(GetSysColor(index));
  brushes[index] = brush;
  return brush;
}

// The order matters: colours are set first, then outdated brushes go, and only then are windows
// told, so a WM_SYSCOLORCHANGE handler that calls GetSysColorBrush gets a brush in the new colour.
BOOL SetSysColors(int count, const int* indexes, const COLORREF* colors) {
  if (!SetSysColorsInternal(count, indexes, colors))
    return FALSE;
  auto& brushes = detail::Brushes().brushes;
  for (int i = 0; i < count; ++i) {
    // Colours nobody asked a brush for have no entry; the others are made again at the next
    // GetSysColorBrush, so a handle fetched earlier must be fetched anew.
    auto it = brushes.find(indexes[i]);
    if (it != brushes.end()) {
      DeleteObject(it->second);
      brushes.erase(it);
    }
  }
  SendMessageW(HWND_BROADCAST, WM_SYSCOLORCHANGE, 0, 0);
  RedrawWindow(nullptr, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
  return TRUE;
}

}  // namespace win
