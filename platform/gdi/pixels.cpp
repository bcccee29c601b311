// SetPixel / GetPixel.
#include "platform/gdi/draw_scope.h"
#include "platform/gdi/gdi.h"

namespace win {

// Returns the colour converted back from the stored pixel, not the argument itself. CLR_INVALID
// means a bad DC or a point outside the clip, and then nothing is written.
COLORREF SetPixel(HDC handle, int x, int y, COLORREF color) {
  auto dc = detail::GetDeviceContext(handle);
  if (!dc)
    return CLR_INVALID;
  detail::DrawScope scope(*dc);
  // The clip and the surface both use surface coordinates, so the point is converted before either
  // is touched.
  POINT p = scope.ToSurface(POINT{x, y});
  if (!scope.clip.Contains(p.x, p.y))
    return CLR_INVALID;
  std::uint32_t pixel = detail::PixelForColor(*dc, color);
  scope.surface.Set(p.x, p.y, pixel);
  return detail::ColorFromPixel(pixel);
}

BOOL SetPixelV(HDC dc, int x, int y, COLORREF color) {
  return SetPixel(dc, x, y, color) != CLR_INVALID ? TRUE : FALSE;
}

// Reads a pixel inside the DC's clip; CLR_INVALID outside it.
COLORREF GetPixel(HDC handle, int x, int y) {
  auto dc = detail::GetDeviceContext(handle);
  if (!dc)
    return CLR_INVALID;
  detail::DrawScope scope(*dc, false);
  POINT p = scope.ToSurface(POINT{x, y});
  if (!scope.clip.Contains(p.x, p.y))
    return CLR_INVALID;
  return detail::ColorFromPixel(scope.surface.At(p.x, p.y));
}

}  // namespace win
