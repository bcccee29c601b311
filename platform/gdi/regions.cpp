// Region objects and the clip region of DCs.
#include "platform/gdi/dc_internal.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_object.h"
#include "platform/gdi/shape_regions.h"
#include "platform/gdi/surface_dc.h"

namespace win {

namespace {

using detail::Region;

int Complexity(const Region& region) {
  if (region.IsEmpty())
    return NULLREGION;
  return region.IsRectangle() ? SIMPLEREGION : COMPLEXREGION;
}

// Null when the handle is not a region's. The pointer leads into the object and owns nothing, so
// it must not be kept beyond the object's life.
Region* RegionOf(HRGN rgn) {
  auto object = detail::GetGdiObject(rgn, OBJ_REGION);
  return object ? &object->region : nullptr;
}

// Sorts each pair of edges, so corners may come in either order: (10, 5, 2, 9) becomes {2, 5, 10,
// 9}.
RECT Ordered(int left, int top, int right, int bottom) {
  return {std::min(left, right), std::min(top, bottom), std::max(left, right),
          std::max(top, bottom)};
}

// Elliptic and round-rectangle regions cover one pixel less to the right and bottom than the
// rectangle given, as GDI's have always done (callers pass right + 1 and bottom + 1 to cover a
// whole window).
RECT CurvedRegionBounds(int left, int top, int right, int bottom) {
  RECT r = Ordered(left, top, right, bottom);
  // The max keeps an empty rectangle empty. With left and right both 5, a plain right - 1 would
  // give 4, and RoundRectRegion, which sorts its edges again, would turn that into a column one
  // pixel wide.
  return {r.left, r.top, std::max(r.left, r.right - 1), std::max(r.top, r.bottom - 1)};
}

// Applies a combine mode to the DC's clip region; no clip region stands for "everything".
int CombineClip(HDC handle, const Region* operand, int mode) {
  auto dc = detail::GetDeviceContext(handle);
  if (!dc)
    return ERROR;
  std::optional<Region>& clip = dc->state.clip;
  if (mode == RGN_COPY) {
    if (operand) {
      clip = *operand;
    } else {
      // No region is not the same as an empty one: reset lifts the DC's own clipping, while an
      // empty region would hide everything.
      clip.reset();
    }
  } else {
    if (!operand)
      return ERROR;
    // Takes the place of a missing clip region: the surface's bounds in device coordinates. A 100
    // x 50 surface with origin (10, 20) gives {-10, -20, 90, 30}. A DC without a surface gets an
    // empty region.
    Region everything =
        dc->surface ? Region(RECT{-dc->origin.x, -dc->origin.y, dc->surface->width - dc->origin.x,
                                  dc->surface->height - dc->origin.y})
                    : Region();
    // May refer to the region held in clip itself. That works because each operation below
    // finishes its result before the assignment replaces clip.
    const Region& current = clip ? *clip : everything;
    switch (mode) {
      case RGN_AND:
        clip = current.Intersect(*operand);
        break;
      case RGN_OR:
        clip = current.Union(*operand);
        break;
      case RGN_XOR:
        clip = current.Xor(*operand);
        break;
      case RGN_DIFF:
        clip = current.Subtract(*operand);
        break;
      default:
        return ERROR;
    }
  }
  // The result describes what can be drawn on, the DC's visible area included, so it can be
  // NULLREGION though the clip region itself is not empty.
  Region visible = detail::EffectiveClip(*dc);
  return Complexity(visible);
}

}  // namespace

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
  return detail::CreateRegionHandle(Region(Ordered(left, top, right, bottom)));
}

HRGN CreateRectRgnIndirect(const RECT* rect) {
  if (!rect)
    return nullptr;
  return CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}

HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int ellipse_width,
                        int ellipse_height) {
  return detail::CreateRegionHandle(detail::RoundRectRegion(
      CurvedRegionBounds(left, top, right, bottom), ellipse_width, ellipse_height));
}

HRGN CreateEllipticRgn(int left, int top, int right, int bottom) {
  return detail::CreateRegionHandle(
      detail::EllipseRegion(CurvedRegionBounds(left, top, right, bottom)));
}

HRGN CreateEllipticRgnIndirect(const RECT* rect) {
  if (!rect)
    return nullptr;
  return CreateEllipticRgn(rect->left, rect->top, rect->right, rect->bottom);
}

HRGN CreatePolygonRgn(const POINT* points, int count, int fill_mode) {
  // Fewer than three points are accepted: PolygonRegion answers them with an empty region, not
  // with a failure.
  if (!points || count < 0 || (fill_mode != ALTERNATE && fill_mode != WINDING))
    return nullptr;
  return detail::CreateRegionHandle(detail::PolygonRegion(points, count, fill_mode));
}

// The destination may also be a source, since the result is complete before it is stored. On ERROR
// the destination keeps its old region.
int CombineRgn(HRGN destination, HRGN source1, HRGN source2, int mode) {
  Region* dest = RegionOf(destination);
  Region* a = RegionOf(source1);
  if (!dest || !a)
    return ERROR;
  // source2 is looked up only after this, so RGN_COPY works with a null second source.
  if (mode == RGN_COPY) {
    *dest = *a;
    return Complexity(*dest);
  }
  Region* b = RegionOf(source2);
  if (!b)
    return ERROR;
  switch (mode) {
    case RGN_AND:
      *dest = a->Intersect(*b);
      break;
    case RGN_OR:
      *dest = a->Union(*b);
      break;
    case RGN_XOR:
      *dest = a->Xor(*b);
      break;
    case RGN_DIFF:
      *dest = a->Subtract(*b);
      break;
    default:
      return ERROR;
  }
  return Complexity(*dest);
}

int OffsetRgn(HRGN rgn, int dx, int dy) {
  Region* region = RegionOf(rgn);
  if (!region)
    return ERROR;
  region->Offset(dx, dy);
  return Complexity(*region);
}

BOOL PtInRegion(HRGN rgn, int x, int y) {
  Region* region = RegionOf(rgn);
  return region && region->Contains(x, y) ? TRUE : FALSE;
}

BOOL RectInRegion(HRGN rgn, const RECT* rect) {
  Region* region = RegionOf(rgn);
  if (!region || !rect)
    return FALSE;
  return region->Intersects(Ordered(rect->left, rect->top, rect->right, rect->bottom));
}

BOOL EqualRgn(HRGN a, HRGN b) {
  Region* first = RegionOf(a);
  Region* second = RegionOf(b);
  if (!first || !second)
    return ERROR;
  return *first == *second ? TRUE : FALSE;
}

int GetRgnBox(HRGN rgn, LPRECT box) {
  Region* region = RegionOf(rgn);
  if (!region || !box)
    return ERROR;
  *box = region->Box();
  return Complexity(*region);
}

BOOL SetRectRgn(HRGN rgn, int left, int top, int right, int bottom) {
  Region* region = RegionOf(rgn);
  if (!region)
    return FALSE;
  *region = Region(Ordered(left, top, right, bottom));
  return TRUE;
}

int SelectClipRgn(HDC dc, HRGN rgn) {
  return ExtSelectClipRgn(dc, rgn, RGN_COPY);
}

int ExtSelectClipRgn(HDC dc, HRGN rgn, int mode) {
  Region* region = RegionOf(rgn);
  // Tells two cases apart: a null handle means no region and goes on to CombineClip, while a
  // handle that finds no region is an error and must not clear the clip.
  if (rgn && !region)
    return ERROR;
  return CombineClip(dc, region, mode);
}

int IntersectClipRect(HDC handle, int left, int top, int right, int bottom) {
  auto dc = detail::GetDeviceContext(handle);
  if (!dc)
    return ERROR;
  Region rect(Ordered(left, top, right, bottom));
  // The clip region is kept in device coordinates but the arguments are logical: with viewport
  // origin x 10, the span 0 to 5 becomes 10 to 15. ExtSelectClipRgn does no such shift.
  rect.Offset(dc->state.viewport_origin.x, dc->state.viewport_origin.y);
  return CombineClip(handle, &rect, RGN_AND);
}

int ExcludeClipRect(HDC handle, int left, int top, int right, int bottom) {
  auto dc = detail::GetDeviceContext(handle);
  if (!dc)
    return ERROR;
  Region rect(Ordered(left, top, right, bottom));
  rect.Offset(dc->state.viewport_origin.x, dc->state.viewport_origin.y);
  return CombineClip(handle, &rect, RGN_DIFF);
}

// The clip box is in logical coordinates.
int GetClipBox(HDC handle, LPRECT box) {
  auto dc = detail::GetDeviceContext(handle);
  if (!dc || !box)
    return ERROR;
  Region visible = detail::EffectiveClip(*dc);
  // EffectiveClip works in surface coordinates, so both origins come off: surface x 60 with origin
  // 50 and viewport origin 4 is logical 6.
  visible.Offset(-dc->origin.x - dc->state.viewport_origin.x,
                 -dc->origin.y - dc->state.viewport_origin.y);
  *box = visible.Box();
  return Complexity(visible);
}

// 1 and the region copied into rgn, 0 when the DC has no clip region, -1 on error.
int GetClipRgn(HDC handle, HRGN rgn) {
  auto dc = detail::GetDeviceContext(handle);
  Region* region = RegionOf(rgn);
  if (!dc || !region)
    return -1;
  // rgn stays as it was here. What is copied below is the DC's own clip region in device
  // coordinates, not cut down to the visible area.
  if (!dc->state.clip)
    return 0;
  *region = *dc->state.clip;
  return 1;
}

BOOL PtVisible(HDC handle, int x, int y) {
  auto dc = detail::GetDeviceContext(handle);
  // -1 is non-zero too, so callers must compare the result with TRUE.
  if (!dc)
    return -1;
  POINT p = detail::LogicalToSurface(*dc, {x, y});
  return detail::EffectiveClip(*dc).Contains(p.x, p.y) ? TRUE : FALSE;
}

BOOL RectVisible(HDC handle, const RECT* rect) {
  auto dc = detail::GetDeviceContext(handle);
  if (!dc || !rect)
    return FALSE;
  // Mapping (0, 0) gives the whole offset, because the mapping only moves points and does not
  // scale them.
  POINT offset = detail::LogicalToSurface(*dc, {0, 0});
  RECT r = detail::OffsetRectBy(Ordered(rect->left, rect->top, rect->right, rect->bottom), offset.x,
                                offset.y);
  return detail::EffectiveClip(*dc).Intersects(r) ? TRUE : FALSE;
}

}  // namespace win

namespace win::detail {

const Region* RegionOfHandle(HRGN rgn) {
  return win::RegionOf(rgn);
}

HRGN CreateRegionHandle(Region region) {
  auto object = std::make_shared<GdiObject>();
  object->type = OBJ_REGION;
  object->region = std::move(region);
  return static_cast<HRGN>(AddGdiObject(std::move(object)));
}

// Handle and object stay the same; only the region inside is replaced by a copy.
bool SetRegionOfHandle(HRGN rgn, const Region& region) {
  Region* target = win::RegionOf(rgn);
  if (!target)
    return false;
  *target = region;
  return true;
}

}  // namespace win::detail
