// Shared set-up of drawing calls: the surface, clip and logical-to-surface offset of a DC, and
// what a brush paints in it.
#pragma once

#include <optional>

#include "platform/gdi/dc_internal.h"
#include "platform/gdi/raster.h"

namespace win::detail {

class DrawScope {
 public:
  explicit DrawScope(DeviceContext& dc, bool write = true)
      : access_(dc, write),
        surface(*dc.surface),
        clip(EffectiveClip(dc)),
        offset(LogicalToSurface(dc, {0, 0})) {}

  RECT ToSurface(const RECT& r) const {
    return {ClampedSum(r.left, offset.x), ClampedSum(r.top, offset.y),
            ClampedSum(r.right, offset.x), ClampedSum(r.bottom, offset.y)};
  }
  POINT ToSurface(POINT p) const { return {ClampedSum(p.x, offset.x), ClampedSum(p.y, offset.y)}; }

 private:
  SurfaceAccess access_;

 public:
  Surface& surface;
  Region clip;
  POINT offset;
};

// What a brush paints in dc, or nothing for a null brush. A brush value of COLOR_x + 1 paints
// system colour x. `valid` is false for a bad handle.
struct BrushPaint {
  bool valid = false;
  std::optional<Paint> paint;
};
BrushPaint ResolveBrush(const DeviceContext& dc, HBRUSH brush);

}  // namespace win::detail
