// Window regions and layered windows.
#include <algorithm>

#include "platform/gdi/dc_internal.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/surface_dc.h"
#include "platform/window/backend.h"
#include "platform/window/geometry.h"
#include "platform/window/paint.h"
#include "platform/window/painting_internal.h"

namespace win {

namespace detail {
namespace {
// Changes how a window is cut out of or blended with what lies behind it. A region is stored in
// the window's shape; layering works in one of two modes, either fixed attributes over normal
// painting or an image supplied by the caller, and setting attributes shuts out the image mode.
// The setters store the new state first and finish here, where the backend is told about a desktop
// window before its surface is reported as changed.
void PlacementChanged(const WindowPtr& w) {
  if (IsOnDesktop(*w))
    CurrentBackend().TopLevelPlaced(w->handle);
  SurfaceChanged(w);
}
}  // namespace
}  // namespace detail

using detail::WindowPtr;

int SetWindowRgn(HWND hwnd, HRGN region, BOOL redraw) {
  WindowPtr w = detail::FindWindowObject(hwnd);
  if (!w || w->destroyed)
    return 0;
  if (region) {
    const detail::Region* r = detail::RegionOfHandle(region);
    if (!r)
      return 0;
    // Copied before the handle is deleted, because r points at the handle's own region. On success
    // the caller's handle is gone; on the failure above it stays with the caller.
    w->shape = *r;
    DeleteObject(region);  // the window owns the region from now on
  } else {
    w->shape.reset();
  }
  if (!detail::IsTopLevel(*w)) {
    // The parent has to repaint the window's whole rectangle, since a new shape can uncover parts
    // of it that the window used to cover.
    detail::InvalidateParentArea(w, w->rect, w->rect);
  }
  if (redraw)
    RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
  detail::PlacementChanged(w);
  return 1;
}

// Copies the shape into the caller's region. A window without a shape gives ERROR, which differs
// from the NULLREGION of a shape that is present but empty.
int GetWindowRgn(HWND hwnd, HRGN region) {
  WindowPtr w = detail::FindWindowObject(hwnd);
  if (!w || !w->shape || !detail::SetRegionOfHandle(region, *w->shape))
    return ERROR;
  if (w->shape->IsEmpty())
    return NULLREGION;
  return w->shape->IsRectangle() ? SIMPLEREGION : COMPLEXREGION;
}

BOOL SetLayeredWindowAttributes(HWND hwnd, COLORREF key, BYTE alpha, DWORD flags) {
  WindowPtr w = detail::FindWindowObject(hwnd);
  if (!w || !(w->ex_style & WS_EX_LAYERED))
    return FALSE;
  detail::LayeredState& l = w->layered;
  // Starting from a fresh state drops any image set by UpdateLayeredWindow, so the two modes never
  // mix.
  l = detail::LayeredState{};
  l.attributes_set = true;
  l.key = key;
  l.alpha = alpha;
  l.flags = flags;
  detail::PlacementChanged(w);
  return TRUE;
}

// Fails for a layered window in image mode. Each output pointer may be null and is then skipped.
BOOL GetLayeredWindowAttributes(HWND hwnd, COLORREF* key, BYTE* alpha, DWORD* flags) {
  WindowPtr w = detail::FindWindowObject(hwnd);
  if (!w || !(w->ex_style & WS_EX_LAYERED) || !w->layered.attributes_set)
    return FALSE;
  if (key)
    *key = w->layered.key;
  if (alpha)
    *alpha = w->layered.alpha;
  if (flags)
    *flags = w->layered.flags;
  return TRUE;
}

// Absent position or size means the current one. Without a source DC the stored image is reused,
// which lets a caller move the window or change its blending without supplying pixels again.
BOOL UpdateLayeredWindow(HWND hwnd, HDC, const POINT* dst, const SIZE* size, HDC src,
                         const POINT* src_point, COLORREF key, const void* blend_ptr, DWORD flags) {
  WindowPtr w = detail::FindWindowObject(hwnd);
  if (!w || !(w->ex_style & WS_EX_LAYERED) || w->layered.attributes_set)
    return FALSE;
  RECT r = w->rect;
  int x = dst ? dst->x : r.left;
  int y = dst ? dst->y : r.top;
  int cx = size ? size->cx : r.right - r.left;
  int cy = size ? size->cy : r.bottom - r.top;
  if (cx <= 0 || cy <= 0)
    return FALSE;
  detail::LayeredState& l = w->layered;
  if (src) {
    auto dc = detail::GetDeviceContext(src);
    if (!dc || !dc->surface)
      return FALSE;
    detail::SurfaceAccess access(*dc, false);
    POINT from = src_point ? *src_point : POINT{0, 0};
    from = detail::LogicalToSurface(*dc, from);
    auto image = std::make_shared<detail::Surface>(cx, cy);
    for (int row = 0; row < cy; ++row) {
      for (int col = 0; col < cx; ++col) {
        int sx = from.x + col;
        int sy = from.y + row;
        // The requested area may reach beyond the source; pixels out there are not read and keep
        // the new image's initial value.
        if (dc->surface->Contains(sx, sy))
          image->Set(col, row, dc->surface->At(sx, sy));
      }
    }
    // Replaced only once the copy is complete, so an early failure leaves the old image in place.
    l.image = std::move(image);
  } else if (!l.image || l.image->width != cx || l.image->height != cy) {
    return FALSE;  // nothing to show
  }
  const auto* blend = static_cast<const BLENDFUNCTION*>(blend_ptr);
  // The blend values count only with ULW_ALPHA: a constant alpha of 128 is stored as 128 with the
  // flag and as 255 without it. ULW_OPAQUE below overrides both alpha settings.
  l.image_alpha = (flags & ULW_ALPHA) && blend ? blend->SourceConstantAlpha : 255;
  l.image_per_pixel = (flags & ULW_ALPHA) && blend && (blend->AlphaFormat & AC_SRC_ALPHA);
  l.image_key = (flags & ULW_COLORKEY) != 0;
  l.image_key_color = key;
  if (flags & ULW_OPAQUE) {
    l.image_alpha = 255;
    l.image_per_pixel = false;
  }
  SetWindowPos(hwnd, nullptr, x, y, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
  // Called even when position and size stay the same, since the image or its blending may still
  // have changed.
  detail::PlacementChanged(w);
  return TRUE;
}

// The answer is whether the backend composes layered windows. The result is an error code, with 0
// for success.
LONG DwmIsCompositionEnabled(BOOL* enabled) {
  if (enabled == nullptr)
    return static_cast<LONG>(0x80004003);  // E_POINTER
  *enabled = detail::CurrentBackend().ComposesLayeredWindows() ? TRUE : FALSE;
  return 0;
}

}  // namespace win
