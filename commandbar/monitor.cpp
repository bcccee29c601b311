/*
 * Fills a monitor record from a point, a window or a handle. Both lookups ask for null when no
 * monitor matches and then skip InitFromHandle, so the earlier values stay. InitFromHandle chooses
 * the wide or the ANSI query by IsNT(), so the version flags must be set first; until then it
 * takes the ANSI path.
 */
#include "commandbar/monitor.h"

#include <string_view>

#include "commandbar/os_flags.h"
#include "platform/system/code_pages.h"
#include "platform/window/ansi_functions.h"

namespace commandbar {
namespace {

// A fixed-size name field up to its first NUL, or all of it when it has none.
template <typename Char, std::size_t N>
std::basic_string_view<Char> FieldText(const Char (&field)[N]) {
  // The bound is tested before the character is read, so a name that fills the field without a NUL
  // does not run past its end.
  std::size_t length = 0;
  while (length < N && field[length] != Char{})
    ++length;
  return std::basic_string_view<Char>(field, length);
}

}  // namespace

void cMonitor::CreateFromPoint(int x, int y) {
  if (win::HMONITOR monitor = win::MonitorFromPoint(win::POINT{x, y}, win::MONITOR_DEFAULTTONULL)) {
    InitFromHandle(monitor);
  }
}

void cMonitor::CreateFromWindow(win::HWND hwnd) {
  if (win::HMONITOR monitor = win::MonitorFromWindow(hwnd, win::MONITOR_DEFAULTTONULL)) {
    InitFromHandle(monitor);
  }
}

void cMonitor::InitFromHandle(win::HMONITOR monitor) {
  // The handle is stored first and taken back when the query fails. The rectangles, primary flag
  // and name then still describe the previous monitor, so hMonitor() is the value to test.
  monitor_ = monitor;
  if (IsNT()) {
    win::MONITORINFOEXW info;
    if (!win::GetMonitorInfoW(monitor, &info)) {
      monitor_ = nullptr;
      return;
    }
    area_ = info.rcMonitor;
    work_ = info.rcWork;
    primary_ = (info.dwFlags & win::MONITORINFOF_PRIMARY) != 0;
    name_ = std::u16string(FieldText(info.szDevice));
  } else {
    win::MONITORINFOEXA info;
    if (!win::GetMonitorInfoA(monitor, &info)) {
      monitor_ = nullptr;
      return;
    }
    area_ = info.rcMonitor;
    work_ = info.rcWork;
    primary_ = (info.dwFlags & win::MONITORINFOF_PRIMARY) != 0;
    name_ = win::MultiByteToWide(FieldText(info.szDevice));
  }
}

}  // namespace commandbar
