// WindowDC: a DC of a window (GetDC, or GetWindowDC for the whole window) that is released
// (ReleaseDC) when the object goes. WindowDC(nullptr) is the screen's DC. Move-only; get() lends
// the DC (null when the window gave none); release() gives it up unreleased.
#pragma once

#include <utility>

#include "platform/window/paint.h"

namespace win {

class WindowDC {
 public:
  enum class Area { kClient, kWholeWindow };

  explicit WindowDC(HWND hwnd, Area area = Area::kClient)
      : hwnd_(hwnd), dc_(area == Area::kClient ? GetDC(hwnd) : GetWindowDC(hwnd)) {}
  WindowDC(WindowDC&& other) noexcept
      : hwnd_(other.hwnd_), dc_(std::exchange(other.dc_, nullptr)) {}
  WindowDC(const WindowDC&) = delete;
  WindowDC& operator=(const WindowDC&) = delete;
  WindowDC& operator=(WindowDC&&) = delete;
  ~WindowDC() {
    if (dc_)
      ReleaseDC(hwnd_, dc_);
  }

  HDC get() const { return dc_; }
  [[nodiscard]] HDC release() { return std::exchange(dc_, nullptr); }

 private:
  HWND hwnd_;
  HDC dc_;
};

}  // namespace win
