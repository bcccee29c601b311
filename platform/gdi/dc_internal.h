// Device contexts as the layer's drawing code sees them (the text engine reads them too).
//
// Coordinates: a logical point p is device point p + viewport_origin; device point d is surface
// point d + origin. The DC's clip region is kept in device coordinates, as SelectClipRgn takes it.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/base/region.h"
#include "platform/base/surface.h"
#include "platform/gdi/gdi_types.h"

namespace win::detail {

struct GdiObject;

// Everything SaveDC saves and RestoreDC restores.
struct DcState {
  COLORREF text_color = RGB(0, 0, 0);
  COLORREF bk_color = RGB(255, 255, 255);
  int bk_mode = OPAQUE;
  int rop2 = R2_COPYPEN;
  int stretch_mode = BLACKONWHITE;
  int poly_fill_mode = ALTERNATE;
  UINT text_align = TA_LEFT | TA_TOP;
  POINT current_position{};
  POINT viewport_origin{};
  POINT brush_origin{};
  COLORREF dc_brush_color = RGB(255, 255, 255);
  COLORREF dc_pen_color = RGB(0, 0, 0);
  HPEN pen = nullptr;
  HBRUSH brush = nullptr;
  HFONT font = nullptr;
  HBITMAP bitmap = nullptr;    // memory DCs only
  std::optional<Region> clip;  // device coordinates; none means "no clip region"
};

struct DeviceContext {
  bool memory = false;  // a memory DC draws into its selected bitmap
  std::shared_ptr<Surface> surface;
  POINT origin{};  // surface point of device point (0,0)
  Region visible;  // surface coordinates
  HWND window = nullptr;
  bool monochrome = false;  // a 1-bpp bitmap is selected: colours map to black or white
  std::shared_ptr<GdiObject> bitmap_object;  // memory DCs: the selected bitmap
  DcState state;
  std::vector<DcState> saved;  // SaveDC stack
};

// The DC behind a handle, or null for a bad handle.
std::shared_ptr<DeviceContext> GetDeviceContext(HDC dc);

// Where drawing may touch, in surface coordinates: the visible region, the DC's clip region and
// the surface bounds.
Region EffectiveClip(const DeviceContext& dc);

// Logical point -> surface point. Coordinates are kept within +-2^30 so that extents added to
// them cannot overflow.
POINT LogicalToSurface(const DeviceContext& dc, POINT p);

// a + b, limited to +-2^30.
LONG ClampedSum(long long a, long long b);

// The rectangle at (x, y) with the given extents (negative ones reach left or up), each edge
// limited to +-2^30.
RECT RectFromExtent(LONG x, LONG y, long long width, long long height);

// The rectangle with every edge limited to +-2^30.
RECT LimitedRect(const RECT& r);

// The surface pixel a colour draws as in this DC (black or white on a monochrome bitmap).
std::uint32_t PixelForColor(const DeviceContext& dc, COLORREF color);

// The LOGFONTW of the DC's selected font.
LOGFONTW SelectedFont(const DeviceContext& dc);

// Wrap every drawing call in one of these: a DIB section whose bits are laid out differently from
// its surface is brought in before and written back after.
class SurfaceAccess {
 public:
  SurfaceAccess(DeviceContext& dc, bool write);
  ~SurfaceAccess();
  SurfaceAccess(const SurfaceAccess&) = delete;
  SurfaceAccess& operator=(const SurfaceAccess&) = delete;

 private:
  std::shared_ptr<GdiObject> bitmap_;
  bool write_;
};

}  // namespace win::detail
