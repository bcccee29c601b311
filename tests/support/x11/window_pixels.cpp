/*
 * Cuts the same part of a client area out of two pictures, the layer's own drawing and a
 * screenshot, and counts where they differ. DrawnPixels and ShownPixels return surfaces whose 0,0
 * is the part's corner, which is the form Compare expects. WindowsAbove supplies the rectangles
 * that Compare leaves out.
 */
#include "tests/support/x11/window_pixels.h"

#include "platform/testing/testing.h"
#include "platform/window/geometry.h"
#include "platform/window/rect_api.h"
#include "platform/window/window_api.h"

namespace lingvaro::testing {

namespace {

using win::detail::Surface;

// Pixels that fall outside `from` are skipped and keep the new surface's value. The alpha byte is
// set to full.
Surface CropOpaque(const Surface& from, int left, int top, int width, int height) {
  Surface part(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (from.Contains(left + x, top + y))
        part.Set(x, y, from.At(left + x, top + y) | 0xFF000000u);
    }
  }
  return part;
}

win::POINT ClientOriginOnScreen(win::HWND hwnd) {
  win::POINT origin{0, 0};
  win::ClientToScreen(hwnd, &origin);
  return origin;
}

}  // namespace

std::vector<win::RECT> WindowsAbove(win::HWND top) {
  std::vector<win::RECT> above;
  // The walk goes from the topmost window down and stops at `top`. If `top` is not met on the way,
  // all visible windows are returned.
  for (win::HWND other = win::GetTopWindow(nullptr); other && other != top;
       other = win::GetWindow(other, win::GW_HWNDNEXT)) {
    win::RECT r{};
    if (win::IsWindowVisible(other) && win::GetWindowRect(other, &r))
      above.push_back(r);
  }
  return above;
}

bool Covered(win::POINT point, const std::vector<win::RECT>& rectangles) {
  for (const win::RECT& r : rectangles) {
    if (win::PtInRect(&r, point))
      return true;
  }
  return false;
}

Surface DrawnPixels(win::HWND hwnd, const win::RECT& part) {
  win::RECT window{};
  win::GetWindowRect(hwnd, &window);
  const win::POINT origin = ClientOriginOnScreen(hwnd);
  // The capture starts at the window's corner, not the client's. With the window at 100,100, its
  // client origin at 104,124 and a part at 10,10, the cut starts at 14,34.
  return CropOpaque(win::testing::CaptureWindow(hwnd), origin.x - window.left + part.left,
                    origin.y - window.top + part.top, part.right - part.left,
                    part.bottom - part.top);
}

Surface ShownPixels(const Surface& screen, win::HWND hwnd, const win::RECT& part) {
  const win::POINT origin = ClientOriginOnScreen(hwnd);
  return CropOpaque(screen, origin.x + part.left, origin.y + part.top, part.right - part.left,
                    part.bottom - part.top);
}

PixelDifference Compare(const Surface& a, const Surface& b, win::HWND hwnd, const win::RECT& part,
                        const std::vector<win::RECT>& covered) {
  const win::POINT origin = ClientOriginOnScreen(hwnd);
  PixelDifference difference;
  for (int y = 0; y < part.bottom - part.top; ++y) {
    for (int x = 0; x < part.right - part.left; ++x) {
      // A pixel missing from either surface counts as a difference. The mask drops the alpha byte.
      const bool differs = !a.Contains(x, y) || !b.Contains(x, y) ||
                           (a.At(x, y) & 0xFFFFFF) != (b.At(x, y) & 0xFFFFFF);
      // Surface coordinates are turned into screen coordinates for the test: origin 104, part.left
      // 10 and x 3 give 117.
      if (!differs || Covered({origin.x + part.left + x, origin.y + part.top + y}, covered))
        continue;
      if (difference.count++ == 0)
        difference.first = {x, y};
    }
  }
  return difference;
}

}  // namespace lingvaro::testing
