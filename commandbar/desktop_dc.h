// The device context of the desktop window for the lifetime of the object. Where the desktop
// window gives none, the screen's device context stands in: both describe the whole screen.
#pragma once
#include "platform/window/window.h"

namespace commandbar {

class DesktopDC {
 public:
  DesktopDC() : window_(win::GetDesktopWindow()), dc_(win::GetDC(window_)) {
    if (dc_ == nullptr) {
      window_ = nullptr;
      dc_ = win::GetDC(nullptr);
    }
  }
  ~DesktopDC() {
    if (dc_ != nullptr)
      win::ReleaseDC(window_, dc_);
  }
  DesktopDC(const DesktopDC&) = delete;
  DesktopDC& operator=(const DesktopDC&) = delete;

  win::HDC get() const { return dc_; }

 private:
  win::HWND window_;
  win::HDC dc_;
};

}  // namespace commandbar
