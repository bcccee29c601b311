// The device context of the desktop window, released when the returned owner goes. Where the
// desktop window gives none, the screen's device context stands in: both describe the whole
// screen.
#pragma once
#include "platform/window/window.h"
#include "platform/window/window_dc.h"

namespace commandbar {

inline win::WindowDC DesktopDC() {
  win::WindowDC desktop(win::GetDesktopWindow());
  if (desktop.get() != nullptr)
    return desktop;
  return win::WindowDC(nullptr);
}

}  // namespace commandbar
