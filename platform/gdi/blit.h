// The blit engine shared by BitBlt, StretchBlt and the DIB functions.
#pragma once

#include "platform/gdi/blit_source.h"
#include "platform/gdi/draw_scope.h"
#include "platform/gdi/stretch_map.h"

namespace win::detail {

// Blits reader's pixels (null surface for pattern-only operations) into the DC with a raster
// operation; the DC's brush is the pattern.
void RasterBlit(const DeviceContext& dest, DrawScope& scope, const StretchMap& map,
                BlitSource reader, DWORD rop);

BOOL BlitBetweenDcs(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy,
                    int sw, int sh, DWORD rop);

}  // namespace win::detail
