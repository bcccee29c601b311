// The GDI object table: pens, brushes, fonts, bitmaps and regions behind HGDIOBJ values.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/base/region.h"
#include "platform/base/surface.h"
#include "platform/gdi/gdi_types.h"

namespace win::detail {

struct PenData {
  int style = PS_SOLID;  // PS_* (style bits only)
  int width = 1;
  COLORREF color = 0;
  bool dc_pen = false;  // DC_PEN: the colour comes from the DC
};

struct BrushData {
  UINT style = BS_SOLID;
  COLORREF color = 0;
  int hatch = 0;
  // Pattern brushes keep their own copy of the bitmap's pixels; a 1-bpp pattern takes the text
  // and background colours of the DC it paints in.
  std::shared_ptr<Surface> pattern;
  bool pattern_monochrome = false;
  bool dc_brush = false;  // DC_BRUSH: the colour comes from the DC
};

// A bitmap's pixels live in a Surface. A DIB section whose memory layout differs from the surface
// (bottom-up or 24 bpp) also keeps the caller-visible bits, synchronised around every drawing call.
struct BitmapData {
  std::shared_ptr<Surface> surface;
  int bits_per_pixel = 32;  // 1, 24 or 32
  bool dib_section = false;
  bool top_down = false;
  int stride = 0;                  // bytes per row of the caller-visible bits
  std::vector<std::uint8_t> bits;  // caller-visible bits when they are not the surface itself
  bool bits_are_surface = false;   // 32-bpp top-down DIB section: the bits are the surface
  void* BitsPointer();
};

struct GdiObject {
  UINT type = 0;  // OBJ_PEN, OBJ_BRUSH, OBJ_FONT, OBJ_BITMAP, OBJ_REGION, OBJ_PAL
  bool stock = false;
  int selected = 0;  // how many DC states hold it selected
  PenData pen;
  BrushData brush;
  LOGFONTW font;
  BitmapData bitmap;
  Region region;
};

// Adds an object and returns its handle (0 when the table is full).
HGDIOBJ AddGdiObject(std::shared_ptr<GdiObject> object);
std::shared_ptr<GdiObject> GetGdiObject(HGDIOBJ handle);
std::shared_ptr<GdiObject> GetGdiObject(HGDIOBJ handle, UINT type);
// Removes and returns the object (null for a bad handle).
std::shared_ptr<GdiObject> RemoveGdiObject(HGDIOBJ handle);
std::size_t GdiObjectCount();
// The same without the stock objects: the objects programs made and did not delete.
std::size_t MadeGdiObjectCount();

// Stock objects are created with the table and survive a reset with the same handles.
HGDIOBJ StockObject(int index);

// A bitmap's surface of the caller's size, blank; null when the size is beyond what a surface
// may have or the memory is lacking, so that the function making the bitmap fails.
std::shared_ptr<Surface> NewBitmapSurface(int width, int height);

// Copies the caller-visible bits of a DIB section into its surface, and back.
void SyncSurfaceFromBits(BitmapData& bitmap);
void SyncBitsFromSurface(BitmapData& bitmap);

}  // namespace win::detail
