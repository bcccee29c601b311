// Brush fills: FillRect, FrameRect, InvertRect, the region fills and PatBlt.
#include "platform/gdi/draw_scope.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_object.h"
#include "platform/gdi/surface_dc.h"

namespace win {

namespace {

using detail::DrawScope;
using detail::Paint;
using detail::Region;

// The pointer is borrowed from the region object, so callers must not delete or modify it. They
// treat null as a bad handle.
const Region* RegionArg(HRGN rgn) {
  return detail::RegionOfHandle(rgn);
}

// Paints area (logical coordinates) with a brush and mix mode.
BOOL PaintArea(HDC handle, const Region& area, HBRUSH brush, int rop2) {
  auto dc = detail::GetDeviceContext(handle);
  if (!dc)
    return FALSE;
  detail::BrushPaint resolved = detail::ResolveBrush(*dc, brush);
  // An invalid brush is a failure, while a valid brush that has no paint is a success that draws
  // nothing. The two tests must stay separate.
  if (!resolved.valid)
    return FALSE;
  if (!resolved.paint)
    return TRUE;
  DrawScope scope(*dc);
  // The offset is applied to a copy because area may be the region behind a caller's HRGN, which
  // must keep its logical coordinates.
  Region target = area;
  target.Offset(scope.offset.x, scope.offset.y);
  detail::PaintRegion(scope.surface, scope.clip, target, *resolved.paint, rop2);
  return TRUE;
}

BOOL InvertArea(HDC handle, const Region& area) {
  auto dc = detail::GetDeviceContext(handle);
  if (!dc)
    return FALSE;
  DrawScope scope(*dc);
  Region target = area;
  target.Offset(scope.offset.x, scope.offset.y);
  // R2_NOT depends on the destination alone, so the default Paint is only a placeholder. Inverting
  // the same area twice restores it.
  detail::PaintRegion(scope.surface, scope.clip, target, Paint{}, R2_NOT);
  return TRUE;
}

// The outer ring of a region: what is left after shrinking it by w horizontally, h vertically.
Region Ring(const Region& region, int w, int h) {
  // A pixel stays in inner only if the region also covers it after every shift up to w sideways
  // and h up or down. For the span 0 to 10 with w = 1, the shifted spans -1 to 9 and 1 to 11 leave
  // 1 to 9, so columns 0 and 9 form the ring. With w and h both 0 the ring is empty.
  Region inner = region;
  // Each distance is tested, not just w. With w = 3 and a one-pixel hole at column 5, a shift of 3
  // alone would mark columns 2 and 8 and miss 3, 4, 6 and 7.
  for (int d = 1; d <= w; ++d) {
    for (int sign : {-1, 1}) {
      Region moved = region;
      moved.Offset(sign * d, 0);
      inner = inner.Intersect(moved);
    }
  }
  for (int d = 1; d <= h; ++d) {
    for (int sign : {-1, 1}) {
      Region moved = region;
      moved.Offset(0, sign * d);
      inner = inner.Intersect(moved);
    }
  }
  return region.Subtract(inner);
}

}  // namespace

int FillRect(HDC handle, const RECT* rect, HBRUSH brush) {
  auto dc = detail::GetDeviceContext(handle);
  if (!dc || !rect)
    return FALSE;
  detail::BrushPaint resolved = detail::ResolveBrush(*dc, brush);
  if (!resolved.valid)
    return FALSE;
  if (!resolved.paint)
    return TRUE;
  // Both early returns for the brush come before the scope is opened, so a call that paints
  // nothing never sets up drawing.
  DrawScope scope(*dc);
  detail::PaintRect(scope.surface, scope.clip, scope.ToSurface(*rect), *resolved.paint, R2_COPYPEN);
  return TRUE;
}

int FrameRect(HDC handle, const RECT* rect, HBRUSH brush) {
  if (!rect)
    return FALSE;
  // An empty rectangle draws nothing, but the result still reports whether the DC handle is valid.
  if (rect->right <= rect->left || rect->bottom <= rect->top) {
    return detail::GetDeviceContext(handle) ? TRUE : FALSE;
  }
  // A rectangle one or two pixels wide or high has no interior after the shifts, so it is painted
  // whole.
  return PaintArea(handle, Ring(Region(detail::LimitedRect(*rect)), 1, 1), brush, R2_COPYPEN);
}

BOOL InvertRect(HDC handle, const RECT* rect) {
  if (!rect)
    return FALSE;
  return InvertArea(handle, Region(detail::LimitedRect(*rect)));
}

BOOL FillRgn(HDC handle, HRGN rgn, HBRUSH brush) {
  const Region* region = RegionArg(rgn);
  if (!region)
    return FALSE;
  return PaintArea(handle, *region, brush, R2_COPYPEN);
}

BOOL FrameRgn(HDC handle, HRGN rgn, HBRUSH brush, int width, int height) {
  const Region* region = RegionArg(rgn);
  if (!region || width < 0 || height < 0)
    return FALSE;
  return PaintArea(handle, Ring(*region, width, height), brush, R2_COPYPEN);
}

BOOL PaintRgn(HDC handle, HRGN rgn) {
  auto dc = detail::GetDeviceContext(handle);
  const Region* region = RegionArg(rgn);
  if (!dc || !region)
    return FALSE;
  // Unlike FillRgn, this takes both the brush and the mix mode from the DC, so SetROP2 affects the
  // result.
  return PaintArea(handle, *region, dc->state.brush, dc->state.rop2);
}

BOOL InvertRgn(HDC handle, HRGN rgn) {
  const Region* region = RegionArg(rgn);
  if (!region)
    return FALSE;
  return InvertArea(handle, *region);
}

BOOL PatBlt(HDC handle, int x, int y, int width, int height, DWORD rop) {
  auto dc = detail::GetDeviceContext(handle);
  if (!dc)
    return FALSE;
  RECT rect = detail::RectFromExtent(x, y, width, height);
  // Bits 16 to 23 of the raster operation hold its truth table. PATCOPY, 0x00F00021, gives 0xF0.
  auto code = static_cast<std::uint8_t>(rop >> 16);
  detail::BrushPaint resolved = detail::ResolveBrush(*dc, dc->state.brush);
  // Without a paint, PATCOPY below draws nothing. Other codes go on with a default Paint, so an
  // operation that ignores the pattern, such as DSTINVERT (0x55), needs no brush.
  Paint pattern = resolved.paint.value_or(Paint{});
  DrawScope scope(*dc);
  RECT target = scope.ToSurface(rect);
  switch (code) {
    case 0xF0:  // PATCOPY
      if (resolved.paint)
        detail::PaintRect(scope.surface, scope.clip, target, pattern, R2_COPYPEN);
      return TRUE;
    case 0x00:  // BLACKNESS
      detail::PaintRect(scope.surface, scope.clip, target, detail::SolidPaint(0), R2_COPYPEN);
      return TRUE;
    case 0xFF:  // WHITENESS
      detail::PaintRect(scope.surface, scope.clip, target, detail::SolidPaint(0x00FFFFFF),
                        R2_COPYPEN);
      return TRUE;
    default:
      break;
  }
  // The loop writes straight into surface rows, so the target must first be cut to the surface
  // bounds.
  target = detail::IntersectRects(target, {0, 0, scope.surface.width, scope.surface.height});
  detail::ForEachSpan(scope.clip, target, [&](LONG py, LONG x0, LONG x1) {
    std::uint32_t* row = scope.surface.Row(py);
    for (LONG px = x0; px < x1; ++px) {
      // PatBlt has no source bitmap, so the source operand is a constant 0.
      row[px] = detail::ApplyRop3(code, pattern.At(px, py), 0, row[px]);
    }
  });
  return TRUE;
}

}  // namespace win
