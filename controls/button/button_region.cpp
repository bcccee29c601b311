/*
 * Builds the outline for a style and size, compares it with the region the window already has, and
 * sets it only if the two differ.
 */
#include "controls/button/button_region.h"

#include "platform/gdi/gdi.h"
#include "platform/gdi/owned.h"
#include "platform/window/geometry.h"

namespace button {

win::HRGN MakeButtonRegion(int style, int width, int height) {
  switch (style) {
    case 2:
    case 3:
    case 7:
    case 9:
      // A rounded region stops one pixel short at the right and bottom, hence the extra pixel that
      // the plain rectangle does without.
      return win::CreateRoundRectRgn(0, 0, width + 1, height + 1, 3, 3);
    case 6:
    case 10:
      return win::CreateRoundRectRgn(0, 0, width + 1, height + 1, 4, 4);
    default:
      return win::CreateRectRgn(0, 0, width, height);
  }
}

void ApplyWindowRegion(win::HWND window, win::OwnedRegion region) {
  if (!region)
    return;
  win::OwnedRegion current(win::CreateRectRgn(0, 0, 0, 0));
  // ERROR means there is no region to compare with, so the new one is set.
  if (win::GetWindowRgn(window, current.get()) != win::ERROR &&
      win::EqualRgn(current.get(), region.get())) {
    return;
  }
  win::SetWindowRgn(window, region.release(), win::TRUE);  // the window owns it
}

void CreateButtonRegion(const ButtonSurface& surface, int style) {
  if (!surface.window)
    return;
  ApplyWindowRegion(surface.window,
                    win::OwnedRegion(MakeButtonRegion(style, surface.width, surface.height)));
}

}  // namespace button
