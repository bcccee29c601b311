#include "controls/button/button_region.h"

#include "platform/gdi/gdi.h"
#include "platform/window/geometry.h"

namespace button {

win::HRGN MakeButtonRegion(int style, int width, int height) {
  switch (style) {
    case 2:
    case 3:
    case 7:
    case 9:
      return win::CreateRoundRectRgn(0, 0, width + 1, height + 1, 3, 3);
    case 6:
    case 10:
      return win::CreateRoundRectRgn(0, 0, width + 1, height + 1, 4, 4);
    default:
      return win::CreateRectRgn(0, 0, width, height);
  }
}

void ApplyWindowRegion(win::HWND window, win::HRGN region) {
  if (!region)
    return;
  win::HRGN current = win::CreateRectRgn(0, 0, 0, 0);
  const bool same =
      win::GetWindowRgn(window, current) != win::ERROR && win::EqualRgn(current, region);
  win::DeleteObject(current);
  if (same) {
    win::DeleteObject(region);
    return;
  }
  win::SetWindowRgn(window, region, win::TRUE);
}

void CreateButtonRegion(const ButtonSurface& surface, int style) {
  if (!surface.window)
    return;
  ApplyWindowRegion(surface.window, MakeButtonRegion(style, surface.width, surface.height));
}

}  // namespace button
