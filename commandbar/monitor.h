// One display monitor: its rectangle, its work area (without task bars), its device name and
// whether it is the primary one. Popup menus use it to stay inside the work area of the monitor
// on which they open.
#pragma once
#include <string>
#include "platform/window/window.h"

namespace commandbar {

class cMonitor {
 public:
  bool IsPrimary() const { return primary_; }
  // 0 when no monitor is known; its user then falls back to the screen size.
  win::HMONITOR hMonitor() const { return monitor_; }
  const std::u16string& Name() const { return name_; }
  int Left() const { return area_.left; }
  int Top() const { return area_.top; }
  int Width() const { return area_.right - area_.left; }
  int Height() const { return area_.bottom - area_.top; }
  int WorkLeft() const { return work_.left; }
  int WorkTop() const { return work_.top; }
  int WorkWidth() const { return work_.right - work_.left; }
  int WorkHeight() const { return work_.bottom - work_.top; }

  // Fill the object from the monitor that holds the point or the window; with none there the
  // object keeps what it had.
  void CreateFromPoint(int x, int y);
  void CreateFromWindow(win::HWND hwnd);
  // Fills the object from a monitor handle; a handle whose information cannot be read leaves
  // hMonitor 0.
  void InitFromHandle(win::HMONITOR monitor);

 private:
  win::HMONITOR monitor_ = nullptr;
  win::RECT area_{};
  win::RECT work_{};
  bool primary_ = false;
  std::u16string name_;
};

}  // namespace commandbar
