// Icons: creation from bitmaps, copies, and DrawIconEx.
#include "platform/gdi/icon.h"

#include "platform/gdi/draw_scope.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_object.h"
#include "platform/gdi/icon_pixels.h"

namespace win {

namespace {

using detail::IconObject;
using detail::Surface;

// Returns an independent copy of the pixels, or null if the handle is no bitmap; in that case
// *monochrome is left as it was.
std::shared_ptr<Surface> CopyOfBitmap(HBITMAP bitmap, bool* monochrome) {
  auto object = detail::GetGdiObject(bitmap, OBJ_BITMAP);
  if (!object)
    return nullptr;
  // Has to come before the copy, so that the surface reflects the bitmap's bits.
  detail::SyncSurfaceFromBits(object->bitmap);
  if (monochrome)
    *monochrome = object->bitmap.bits_per_pixel == 1;
  return std::make_shared<Surface>(*object->bitmap.surface);
}

// Creates a bitmap of the right size and then overwrites its surface. If creation fails the lookup
// finds nothing, and the null handle is passed on.
HBITMAP BitmapFrom(const Surface& surface, int bits_per_pixel) {
  HBITMAP bitmap =
      CreateBitmap(surface.width, surface.height, 1, static_cast<UINT>(bits_per_pixel), nullptr);
  if (auto object = detail::GetGdiObject(bitmap, OBJ_BITMAP))
    *object->bitmap.surface = surface;
  return bitmap;
}

}  // namespace

HICON CreateIconIndirect(const ICONINFO* info) {
  if (!info)
    return nullptr;
  bool mono_mask = false;
  auto icon = std::make_shared<IconObject>();
  icon->mask = CopyOfBitmap(info->hbmMask, &mono_mask);
  if (!icon->mask)
    return nullptr;
  if (info->hbmColor) {
    icon->color = CopyOfBitmap(info->hbmColor, nullptr);
    if (!icon->color)
      return nullptr;
    icon->width = icon->color->width;
    // The icon is limited to the area that colour and mask share, so that SampleIcon never reads
    // outside either one.
    icon->height = std::min(icon->color->height, icon->mask->height);
    icon->width = std::min(icon->width, icon->mask->width);
  } else {
    // Without a colour bitmap the mask holds two images stacked, the AND mask above the XOR image.
    // A 32 x 64 mask gives a 32 x 32 icon, and less than two rows can't be split.
    if (icon->mask->height < 2)
      return nullptr;
    icon->width = icon->mask->width;
    icon->height = icon->mask->height / 2;
  }
  if (icon->width <= 0 || icon->height <= 0)
    return nullptr;
  // A colour mask counts by brightness, as a 1-bpp copy of it would.
  if (!mono_mask) {
    // The weights sum to 100, so brightness stays within 0..255. Pure green gives 150 and becomes
    // white, pure red gives 76 and becomes black. In a mask without a colour bitmap this covers
    // the XOR half too.
    for (std::uint32_t& p : icon->mask->pixels) {
      int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
      p = (r * 30 + g * 59 + b * 11) / 100 >= 128 ? 0x00FFFFFF : 0;
    }
  }
  icon->is_icon = info->fIcon != FALSE;
  icon->hotspot = {static_cast<LONG>(info->xHotspot), static_cast<LONG>(info->yHotspot)};
  // Icons ignore the caller's hotspot and use their centre; only cursors keep the one passed in.
  if (icon->is_icon)
    icon->hotspot = {icon->width / 2, icon->height / 2};
  return static_cast<HICON>(detail::AddUserObject(std::move(icon)));
}

BOOL GetIconInfo(HICON handle, ICONINFO* info) {
  auto icon = detail::GetUserObject<IconObject>(handle);
  if (!icon || !info)
    return FALSE;
  info->fIcon = icon->is_icon ? TRUE : FALSE;
  info->xHotspot = static_cast<DWORD>(icon->hotspot.x);
  info->yHotspot = static_cast<DWORD>(icon->hotspot.y);
  // New bitmaps on each call, owned by the caller. For an icon without colour the mask keeps its
  // double height, so it can go back into CreateIconIndirect.
  info->hbmMask = BitmapFrom(*icon->mask, 1);
  info->hbmColor = icon->color ? BitmapFrom(*icon->color, 32) : nullptr;
  return TRUE;
}

HICON CopyIcon(HICON handle) {
  auto icon = detail::GetUserObject<IconObject>(handle);
  if (!icon)
    return nullptr;
  auto copy = std::make_shared<IconObject>(*icon);
  // Makes a copy of a standard cursor an ordinary icon, which DestroyIcon then really removes.
  copy->standard_id = 0;
  // Copying the object only shares the surfaces through their pointers; cloning them gives the
  // copy its own pixels.
  copy->mask = std::make_shared<Surface>(*icon->mask);
  if (icon->color)
    copy->color = std::make_shared<Surface>(*icon->color);
  return static_cast<HICON>(detail::AddUserObject(std::move(copy)));
}

BOOL DestroyIcon(HICON handle) {
  auto icon = detail::GetUserObject<IconObject>(handle);
  if (!icon)
    return FALSE;
  // Standard cursors stay registered, yet the call still reports success.
  if (icon->standard_id == 0)
    detail::RemoveUserObject(handle);
  return TRUE;
}

BOOL DestroyCursor(HCURSOR cursor) {
  return DestroyIcon(cursor);
}

BOOL DrawIconEx(HDC handle, int x, int y, HICON icon_handle, int cx, int cy, UINT,
                HBRUSH background, UINT flags) {
  auto dc = detail::GetDeviceContext(handle);
  auto icon = detail::GetUserObject<IconObject>(icon_handle);
  if (!dc || !icon)
    return FALSE;
  if (cx <= 0)
    cx = icon->width;
  if (cy <= 0)
    cy = icon->height;
  if (background) {
    RECT area = detail::RectFromExtent(x, y, cx, cy);
    FillRect(handle, &area, background);
  }
  // Neither mask nor image requested means both: DI_DEFAULTSIZE alone (8) becomes 0x0B.
  if ((flags & DI_NORMAL) == 0)
    flags |= DI_NORMAL;
  const bool alpha = icon->HasAlpha();
  detail::DrawScope scope(*dc);
  // Kept apart from the clipped area because icon offsets are counted from the unclipped corner.
  RECT target = scope.ToSurface(detail::RectFromExtent(x, y, cx, cy));
  RECT area = detail::IntersectRects(target, {0, 0, scope.surface.width, scope.surface.height});
  detail::ForEachSpan(scope.clip, area, [&](LONG py, LONG x0, LONG x1) {
    std::uint32_t* row = scope.surface.Row(py);
    int j = static_cast<int>(py - target.top);
    for (LONG px = x0; px < x1; ++px) {
      detail::IconPixel p =
          detail::SampleIcon(*icon, static_cast<int>(px - target.left), j, cx, cy);
      std::uint32_t& d = row[px];
      if ((flags & DI_NORMAL) == DI_NORMAL) {
        // Without alpha, mask 0 replaces the destination with the image, a white mask with a black
        // image leaves it alone, and white with white inverts it. The 0xFF000000 preserves the
        // destination's alpha byte. With alpha the mask isn't used.
        d = alpha ? detail::BlendStraight(p.image, d)
                  : ((d & (p.and_mask | 0xFF000000)) ^ (p.image & 0x00FFFFFF));
      } else if (flags & DI_MASK) {
        d &= p.and_mask | 0xFF000000;
      } else {
        d = alpha ? p.image : (p.image & 0x00FFFFFF);
      }
    }
  });
  return TRUE;
}

BOOL DrawIcon(HDC dc, int x, int y, HICON icon) {
  return DrawIconEx(dc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL);
}

}  // namespace win
