#include "platform/gdi/dc_table.h"

#include <algorithm>
#include <mutex>

#include "platform/base/handle_table.h"
#include "platform/base/reset.h"
#include "platform/gdi/gdi_object.h"
#include "platform/gdi/stock_objects.h"
#include "platform/gdi/surface_dc.h"

namespace win::detail {

namespace {

HandleTable<DeviceContext>& Table() {
  static HandleTable<DeviceContext>* table = [] {
    auto* t = new HandleTable<DeviceContext>(HandleTag::kDeviceContext);
    RegisterResetHook([t] {
      for (const auto& dc : t->All())
        t->Remove(t->HandleOf(dc.get()));
    });
    return t;
  }();
  return *table;
}

void AdjustSelection(HGDIOBJ handle, int delta) {
  if (auto object = GetGdiObject(handle))
    object->selected = std::max(0, object->selected + delta);
}

void AdjustSelection(const DcState& state, int delta) {
  AdjustSelection(state.pen, delta);
  AdjustSelection(state.brush, delta);
  AdjustSelection(state.font, delta);
  AdjustSelection(state.bitmap, delta);
}

void ReleaseAll(DeviceContext& dc) {
  ReleaseSelection(dc.state);
  for (const DcState& saved : dc.saved)
    ReleaseSelection(saved);
}

}  // namespace

HDC AddDeviceContext(std::shared_ptr<DeviceContext> dc) {
  return ToHandle<HDC>(Table().Add(std::move(dc)));
}

std::shared_ptr<DeviceContext> GetDeviceContext(HDC dc) {
  return Table().Get(FromHandle(dc));
}

std::shared_ptr<DeviceContext> RemoveDeviceContext(HDC dc) {
  return Table().Remove(FromHandle(dc));
}

std::size_t DeviceContextCount() {
  return Table().Count();
}

void RetainSelection(const DcState& state) {
  AdjustSelection(state, +1);
}
void ReleaseSelection(const DcState& state) {
  AdjustSelection(state, -1);
}

DcState DefaultDcState(bool memory) {
  DcState state;
  state.pen = static_cast<HPEN>(StockObject(BLACK_PEN));
  state.brush = static_cast<HBRUSH>(StockObject(WHITE_BRUSH));
  state.font = static_cast<HFONT>(StockObject(SYSTEM_FONT));
  if (memory)
    state.bitmap = static_cast<HBITMAP>(StockObject(kDefaultBitmapIndex));
  RetainSelection(state);
  return state;
}

void BindSelectedBitmap(DeviceContext& dc) {
  dc.bitmap_object = GetGdiObject(dc.state.bitmap, OBJ_BITMAP);
  if (!dc.bitmap_object) {
    dc.bitmap_object = GetGdiObject(StockObject(kDefaultBitmapIndex), OBJ_BITMAP);
  }
  dc.surface = dc.bitmap_object->bitmap.surface;
  dc.monochrome = dc.bitmap_object->bitmap.bits_per_pixel == 1;
  dc.origin = {};
  dc.visible = Region(RECT{0, 0, dc.surface->width, dc.surface->height});
}

Region EffectiveClip(const DeviceContext& dc) {
  if (!dc.surface)
    return {};
  RECT bounds{0, 0, dc.surface->width, dc.surface->height};
  // Rectangles all the way (the common case) need no region arithmetic.
  if (dc.visible.IsRectangle() && (!dc.state.clip || dc.state.clip->IsRectangle())) {
    RECT r = IntersectRects(dc.visible.Box(), bounds);
    if (dc.state.clip) {
      r = IntersectRects(r, OffsetRectBy(dc.state.clip->Box(), dc.origin.x, dc.origin.y));
    }
    return Region(r);
  }
  Region clip = dc.visible.Intersect(Region(bounds));
  if (dc.state.clip) {
    Region own = *dc.state.clip;
    own.Offset(dc.origin.x, dc.origin.y);
    clip = clip.Intersect(own);
  }
  return clip;
}

LONG ClampedSum(long long a, long long b) {
  constexpr long long kLimit = 1LL << 30;
  return static_cast<LONG>(std::clamp(a + b, -kLimit, kLimit));
}

RECT RectFromExtent(LONG x, LONG y, long long width, long long height) {
  LONG x2 = ClampedSum(x, width);
  LONG y2 = ClampedSum(y, height);
  LONG x1 = ClampedSum(x, 0);
  LONG y1 = ClampedSum(y, 0);
  return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

RECT LimitedRect(const RECT& r) {
  return {ClampedSum(r.left, 0), ClampedSum(r.top, 0), ClampedSum(r.right, 0),
          ClampedSum(r.bottom, 0)};
}

POINT LogicalToSurface(const DeviceContext& dc, POINT p) {
  long long dx = static_cast<long long>(dc.state.viewport_origin.x) + dc.origin.x;
  long long dy = static_cast<long long>(dc.state.viewport_origin.y) + dc.origin.y;
  return {ClampedSum(p.x, dx), ClampedSum(p.y, dy)};
}

std::uint32_t PixelForColor(const DeviceContext& dc, COLORREF color) {
  color &= 0x00FFFFFF;
  if (!dc.monochrome)
    return PixelFromColor(color);
  int luminance = (GetRValue(color) * 30 + GetGValue(color) * 59 + GetBValue(color) * 11) / 100;
  return luminance >= 128 ? 0x00FFFFFF : 0;
}

LOGFONTW SelectedFont(const DeviceContext& dc) {
  if (auto font = GetGdiObject(dc.state.font, OBJ_FONT))
    return font->font;
  return StockFontDescription(SYSTEM_FONT);
}

SurfaceAccess::SurfaceAccess(DeviceContext& dc, bool write)
    : bitmap_(dc.bitmap_object), write_(write) {
  if (bitmap_)
    SyncSurfaceFromBits(bitmap_->bitmap);
}

SurfaceAccess::~SurfaceAccess() {
  if (bitmap_ && write_)
    SyncBitsFromSurface(bitmap_->bitmap);
}

HDC CreateSurfaceDC(std::shared_ptr<Surface> surface, POINT origin, Region visible, HWND window) {
  if (!surface)
    return nullptr;
  auto dc = std::make_shared<DeviceContext>();
  dc->surface = std::move(surface);
  dc->origin = origin;
  dc->visible = std::move(visible);
  dc->window = window;
  dc->state = DefaultDcState(false);
  return AddDeviceContext(std::move(dc));
}

void SetSurfaceDCArea(HDC handle, POINT origin, Region visible) {
  auto dc = GetDeviceContext(handle);
  if (!dc || dc->memory)
    return;
  dc->origin = origin;
  dc->visible = std::move(visible);
}

BOOL DestroySurfaceDC(HDC handle) {
  auto dc = GetDeviceContext(handle);
  if (!dc || dc->memory)
    return FALSE;
  RemoveDeviceContext(handle);
  ReleaseAll(*dc);
  return TRUE;
}

HWND WindowOfSurfaceDC(HDC handle) {
  auto dc = GetDeviceContext(handle);
  return dc ? dc->window : nullptr;
}

}  // namespace win::detail

namespace win {

HDC CreateCompatibleDC(HDC reference) {
  if (reference && !detail::GetDeviceContext(reference))
    return nullptr;
  auto dc = std::make_shared<detail::DeviceContext>();
  dc->memory = true;
  dc->state = detail::DefaultDcState(true);
  detail::BindSelectedBitmap(*dc);
  return detail::AddDeviceContext(std::move(dc));
}

BOOL DeleteDC(HDC handle) {
  auto dc = detail::GetDeviceContext(handle);
  if (!dc || !dc->memory)
    return FALSE;
  detail::RemoveDeviceContext(handle);
  detail::ReleaseAll(*dc);
  return TRUE;
}

HWND WindowFromDC(HDC dc) {
  return detail::WindowOfSurfaceDC(dc);
}

}  // namespace win
