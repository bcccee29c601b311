/*
 * Turns a brush handle into the paint used for filling: a solid colour, an 8 by 8 hatch tile or a
 * pattern. Small handle values stand for system colours and the rest are looked up as GDI objects.
 * Hatches and monochrome patterns take the DC's colours at the moment of the call, so a result
 * goes stale when those change.
 */
#include <memory>

#include "platform/base/sys_colors.h"
#include "platform/gdi/draw_scope.h"
#include "platform/gdi/gdi_object.h"

namespace win::detail {

namespace {

// Coordinates are within the tile, 0 to 7; 7 - y runs the line from top right to bottom left.
bool HatchCovers(int hatch, int x, int y) {
  switch (hatch) {
    case HS_HORIZONTAL:
      return y == 4;
    case HS_VERTICAL:
      return x == 4;
    case HS_FDIAGONAL:
      return x == y;
    case HS_BDIAGONAL:
      return x == 7 - y;
    case HS_CROSS:
      return x == 4 || y == 4;
    default:  // HS_DIAGCROSS
      return x == y || x == 7 - y;
  }
}

Paint HatchPaint(const DeviceContext& dc, const BrushData& brush, POINT anchor) {
  auto pattern = std::make_shared<Surface>(8, 8);
  std::shared_ptr<Surface> holes;
  // Unless the background is opaque, a second tile marks the gaps between lines with 1, so that
  // they can be left unpainted.
  if (dc.state.bk_mode != OPAQUE)
    holes = std::make_shared<Surface>(8, 8);
  std::uint32_t ink = PixelForColor(dc, brush.color);
  std::uint32_t paper = PixelForColor(dc, dc.state.bk_color);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      bool line = HatchCovers(brush.hatch, x, y);
      pattern->Set(x, y, line ? ink : paper);
      if (holes && !line)
        holes->Set(x, y, 1);
    }
  }
  return Paint{0, pattern, anchor, holes};
}

// 1-bpp patterns: 0 bits take the text colour, 1 bits the background colour.
std::shared_ptr<const Surface> ColouredPattern(const DeviceContext& dc, const BrushData& brush) {
  if (!brush.pattern_monochrome)
    return brush.pattern;
  // Recolours a copy, as the brush's own pattern must keep its bits for other DCs.
  auto pattern = std::make_shared<Surface>(*brush.pattern);
  std::uint32_t zero = PixelForColor(dc, dc.state.text_color);
  std::uint32_t one = PixelForColor(dc, dc.state.bk_color);
  for (std::uint32_t& p : pattern->pixels)
    p = (p & 0xFFFFFF) ? one : zero;
  return pattern;
}

}  // namespace

BrushPaint ResolveBrush(const DeviceContext& dc, HBRUSH handle) {
  auto value = reinterpret_cast<std::uintptr_t>(handle);
  // System colours are passed as index + 1, which keeps 0 free for null: handle 6 means index 5.
  if (value >= 1 && value <= static_cast<std::uintptr_t>(kSysColorCount)) {
    int index = static_cast<int>(value) - 1;
    if (!IsValidSysColorIndex(index))
      return {};
    return {true, SolidPaint(PixelForColor(dc, GetSysColor(index)))};
  }
  auto object = GetGdiObject(handle, OBJ_BRUSH);
  if (!object)
    return {};
  const BrushData& brush = object->brush;
  // Adding the DC's origin makes the tile follow it: brush origin 3 and DC origin 100 anchor it at
  // 103.
  POINT anchor{dc.state.brush_origin.x + dc.origin.x, dc.state.brush_origin.y + dc.origin.y};
  switch (brush.style) {
    case BS_NULL:
      // A null brush is valid but paints nothing, unlike the empty result for a bad handle.
      return {true, std::nullopt};
    case BS_HATCHED:
      return {true, HatchPaint(dc, brush, anchor)};
    case BS_PATTERN:
      return {true, PatternPaint(ColouredPattern(dc, brush), anchor)};
    default: {
      COLORREF color = brush.dc_brush ? dc.state.dc_brush_color : brush.color;
      return {true, SolidPaint(PixelForColor(dc, color))};
    }
  }
}

}  // namespace win::detail
