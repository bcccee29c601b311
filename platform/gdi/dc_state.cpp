// DC attributes, SaveDC / RestoreDC and GetDeviceCaps.
#include <atomic>

#include "platform/gdi/dc_table.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/surface_dc.h"

namespace win {

namespace {

std::atomic<int> screen_width{1280};
std::atomic<int> screen_height{800};

// Replaces one attribute and returns the previous value, or `failure` for a bad DC.
template <typename T, typename Field>
T Exchange(HDC handle, Field field, T value, T failure) {
  auto dc = detail::GetDeviceContext(handle);
  if (!dc)
    return failure;
  T previous = static_cast<T>(dc->state.*field);
  dc->state.*field = value;
  return previous;
}

template <typename T, typename Field>
T Read(HDC handle, Field field, T failure) {
  auto dc = detail::GetDeviceContext(handle);
  return dc ? static_cast<T>(dc->state.*field) : failure;
}

BOOL ExchangePoint(HDC handle, POINT detail::DcState::*field, POINT value, LPPOINT previous) {
  auto dc = detail::GetDeviceContext(handle);
  if (!dc)
    return FALSE;
  if (previous)
    *previous = dc->state.*field;
  dc->state.*field = value;
  return TRUE;
}

BOOL ReadPoint(HDC handle, POINT detail::DcState::*field, LPPOINT out) {
  auto dc = detail::GetDeviceContext(handle);
  if (!dc || !out)
    return FALSE;
  *out = dc->state.*field;
  return TRUE;
}

}  // namespace

COLORREF SetTextColor(HDC dc, COLORREF color) {
  return Exchange(dc, &detail::DcState::text_color, color, CLR_INVALID);
}
COLORREF GetTextColor(HDC dc) {
  return Read(dc, &detail::DcState::text_color, CLR_INVALID);
}
COLORREF SetBkColor(HDC dc, COLORREF color) {
  return Exchange(dc, &detail::DcState::bk_color, color, CLR_INVALID);
}
COLORREF GetBkColor(HDC dc) {
  return Read(dc, &detail::DcState::bk_color, CLR_INVALID);
}

int SetBkMode(HDC dc, int mode) {
  if (mode < TRANSPARENT || mode > 3)
    return 0;  // 3 is accepted and draws transparently
  return Exchange(dc, &detail::DcState::bk_mode, mode, 0);
}
int GetBkMode(HDC dc) {
  return Read(dc, &detail::DcState::bk_mode, 0);
}

int SetROP2(HDC dc, int rop2) {
  if (rop2 < R2_BLACK || rop2 > R2_WHITE)
    return 0;
  return Exchange(dc, &detail::DcState::rop2, rop2, 0);
}
int GetROP2(HDC dc) {
  return Read(dc, &detail::DcState::rop2, 0);
}

UINT SetTextAlign(HDC dc, UINT align) {
  return Exchange(dc, &detail::DcState::text_align, align, GDI_ERROR);
}
UINT GetTextAlign(HDC dc) {
  return Read(dc, &detail::DcState::text_align, GDI_ERROR);
}

int SetStretchBltMode(HDC dc, int mode) {
  if (mode < BLACKONWHITE || mode > HALFTONE)
    return 0;
  return Exchange(dc, &detail::DcState::stretch_mode, mode, 0);
}
int GetStretchBltMode(HDC dc) {
  return Read(dc, &detail::DcState::stretch_mode, 0);
}

int SetPolyFillMode(HDC dc, int mode) {
  if (mode != ALTERNATE && mode != WINDING)
    return 0;
  return Exchange(dc, &detail::DcState::poly_fill_mode, mode, 0);
}
int GetPolyFillMode(HDC dc) {
  return Read(dc, &detail::DcState::poly_fill_mode, 0);
}

COLORREF SetDCBrushColor(HDC dc, COLORREF color) {
  return Exchange(dc, &detail::DcState::dc_brush_color, color, CLR_INVALID);
}
COLORREF GetDCBrushColor(HDC dc) {
  return Read(dc, &detail::DcState::dc_brush_color, CLR_INVALID);
}
COLORREF SetDCPenColor(HDC dc, COLORREF color) {
  return Exchange(dc, &detail::DcState::dc_pen_color, color, CLR_INVALID);
}
COLORREF GetDCPenColor(HDC dc) {
  return Read(dc, &detail::DcState::dc_pen_color, CLR_INVALID);
}

BOOL SetViewportOrgEx(HDC dc, int x, int y, LPPOINT previous) {
  return ExchangePoint(dc, &detail::DcState::viewport_origin, {x, y}, previous);
}
BOOL GetViewportOrgEx(HDC dc, LPPOINT origin) {
  return ReadPoint(dc, &detail::DcState::viewport_origin, origin);
}
BOOL OffsetViewportOrgEx(HDC handle, int dx, int dy, LPPOINT previous) {
  auto dc = detail::GetDeviceContext(handle);
  if (!dc)
    return FALSE;
  POINT& origin = dc->state.viewport_origin;
  if (previous)
    *previous = origin;
  origin = {origin.x + dx, origin.y + dy};
  return TRUE;
}

BOOL SetBrushOrgEx(HDC dc, int x, int y, LPPOINT previous) {
  return ExchangePoint(dc, &detail::DcState::brush_origin, {x, y}, previous);
}
BOOL GetBrushOrgEx(HDC dc, LPPOINT origin) {
  return ReadPoint(dc, &detail::DcState::brush_origin, origin);
}

BOOL MoveToEx(HDC dc, int x, int y, LPPOINT previous) {
  return ExchangePoint(dc, &detail::DcState::current_position, {x, y}, previous);
}
BOOL GetCurrentPositionEx(HDC dc, LPPOINT position) {
  return ReadPoint(dc, &detail::DcState::current_position, position);
}

COLORREF GetNearestColor(HDC handle, COLORREF color) {
  auto dc = detail::GetDeviceContext(handle);
  if (!dc)
    return CLR_INVALID;
  return detail::ColorFromPixel(detail::PixelForColor(*dc, color));
}

int SaveDC(HDC handle) {
  auto dc = detail::GetDeviceContext(handle);
  if (!dc)
    return 0;
  dc->saved.push_back(dc->state);
  detail::RetainSelection(dc->state);
  return static_cast<int>(dc->saved.size());
}

// `saved` is a level returned by SaveDC, or negative for "that many levels back".
BOOL RestoreDC(HDC handle, int saved) {
  auto dc = detail::GetDeviceContext(handle);
  if (!dc)
    return FALSE;
  int depth = static_cast<int>(dc->saved.size());
  int level = saved < 0 ? depth + 1 + saved : saved;
  if (saved == 0 || level < 1 || level > depth)
    return FALSE;
  while (static_cast<int>(dc->saved.size()) > level) {
    detail::ReleaseSelection(dc->saved.back());
    dc->saved.pop_back();
  }
  detail::ReleaseSelection(dc->state);
  dc->state = std::move(dc->saved.back());
  dc->saved.pop_back();
  if (dc->memory)
    detail::BindSelectedBitmap(*dc);
  return TRUE;
}

int GetDeviceCaps(HDC handle, int index) {
  auto dc = detail::GetDeviceContext(handle);
  if (!dc)
    return 0;
  switch (index) {
    case TECHNOLOGY:
      return DT_RASDISPLAY;
    case HORZRES:
      return screen_width;
    case VERTRES:
      return screen_height;
    case HORZSIZE:
      return screen_width * 254 / 960;  // millimetres at 96 dpi
    case VERTSIZE:
      return screen_height * 254 / 960;
    case BITSPIXEL:
      return dc->monochrome ? 1 : 32;
    case PLANES:
      return 1;
    case NUMCOLORS:
      return dc->monochrome ? 2 : -1;
    case LOGPIXELSX:
    case LOGPIXELSY:
      return 96;
    case RASTERCAPS:
      return RC_BITBLT | RC_STRETCHBLT | RC_DI_BITMAP | RC_STRETCHDIB;
    case SHADEBLENDCAPS:
      return SB_CONST_ALPHA | SB_PIXEL_ALPHA | SB_GRAD_RECT | SB_GRAD_TRI;
    default:
      return 0;
  }
}

}  // namespace win

namespace win::detail {

void SetScreenSizeForDeviceCaps(int width, int height) {
  screen_width = width;
  screen_height = height;
}

}  // namespace win::detail
