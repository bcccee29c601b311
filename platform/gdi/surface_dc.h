// Entry points the window core uses to draw windows through GDI.
#pragma once

#include <memory>

#include "platform/base/region.h"
#include "platform/base/surface.h"
#include "platform/base/unique_handle.h"
#include "platform/base/win_types.h"

namespace win::detail {

// A DC drawing into `surface`: device point (0,0) is surface point `origin`; drawing is clipped
// to `visible` (surface coordinates) and further to the DC's own clip region.
HDC CreateSurfaceDC(std::shared_ptr<Surface> surface, POINT origin, Region visible, HWND window);
// Re-aims a DC (e.g. after a move).
void SetSurfaceDCArea(HDC dc, POINT origin, Region visible);
// ReleaseDC / EndPaint.
BOOL DestroySurfaceDC(HDC dc);
// A DC from CreateSurfaceDC that the layer draws with itself, destroyed when it goes.
using OwnedSurfaceDC = UniqueHandle<HDC, &DestroySurfaceDC>;
// WindowFromDC; 0 for memory DCs and bad handles.
HWND WindowOfSurfaceDC(HDC dc);

// Region objects for window regions, update regions and the like.
const Region* RegionOfHandle(HRGN rgn);  // null for a bad handle
HRGN CreateRegionHandle(Region region);  // a new HRGN holding region
bool SetRegionOfHandle(HRGN rgn, const Region& region);

// The screen size GetDeviceCaps reports as HORZRES / VERTRES (the window core sets it).
void SetScreenSizeForDeviceCaps(int width, int height);

}  // namespace win::detail
