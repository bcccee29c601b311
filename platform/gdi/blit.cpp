// BitBlt and StretchBlt with ternary raster operations.
#include "platform/gdi/blit.h"

#include <cstring>
#include <optional>

#include "platform/gdi/gdi.h"

namespace win::detail {

namespace {

// The code is a truth table of eight bits, indexed by pattern * 4 + source * 2 + destination. The
// source matters if the bits with source 1 differ from those with source 0: for 0xCC they are 0x33
// and 0, for 0xF0 both are 0x30.
bool UsesSource(std::uint8_t code) {
  return ((code >> 2) & 0x33) != (code & 0x33);
}
// The same test on the pattern bit: 0xF0 compares 0x0F with 0 and uses it, 0xCC compares 0x0C with
// 0x0C and does not.
bool UsesPattern(std::uint8_t code) {
  return ((code >> 4) & 0x0F) != (code & 0x0F);
}

// Trims the span to the columns the source has and leaves the others unchanged. With x0 = 0, x1 =
// 10, sx0 = -3 and a source 5 wide, lo is 3 and hi is 8, so source pixels 0 to 4 land in columns 3
// to 7.
void CopyRow(std::uint32_t* row, LONG x0, LONG x1, const StretchMap& map, const Surface& source,
             int source_y) {
  int sx0 = map.SourceX(x0);
  int lo = static_cast<int>(x0) + std::max(0, -sx0);
  int hi = static_cast<int>(x1) - std::max(0, sx0 + static_cast<int>(x1 - x0) - source.width);
  if (hi <= lo)
    return;
  std::memmove(row + lo, source.Row(source_y) + sx0 + (lo - x0),
               static_cast<std::size_t>(hi - lo) * 4);
}

}  // namespace

BlitSource MakeBlitSource(const DeviceContext& dest, const DeviceContext& source) {
  BlitSource s;
  s.surface = source.surface.get();
  // Colours for mono to colour come from the destination DC, but the background for colour to mono
  // comes from the source DC. DCs of the same kind need no conversion.
  if (source.monochrome && !dest.monochrome) {
    s.convert = BlitSource::Convert::kMonoToColor;
    s.zero = PixelForColor(dest, dest.state.text_color);
    s.one = PixelForColor(dest, dest.state.bk_color);
  } else if (!source.monochrome && dest.monochrome) {
    s.convert = BlitSource::Convert::kColorToMono;
    s.source_bk = PixelFromColor(source.state.bk_color & 0xFFFFFF);
  }
  return s;
}

void RasterBlit(const DeviceContext& dest, DrawScope& scope, const StretchMap& map,
                BlitSource reader, DWORD rop) {
  // The truth table sits in bits 16 to 23: SRCCOPY, 0x00CC0020, gives 0xCC.
  auto code = static_cast<std::uint8_t>(rop >> 16);
  Surface& out = scope.surface;
  Paint pattern;
  if (UsesPattern(code)) {
    BrushPaint resolved = ResolveBrush(dest, dest.state.brush);
    if (resolved.paint)
      pattern = *resolved.paint;
  }
  // With a null surface, an operation that names a source still runs, with 0 as its source value.
  const bool needs_source = UsesSource(code) && reader.surface;
  Surface snapshot;
  if (needs_source && reader.surface == &out) {  // overlapping copy within one surface
    snapshot = out;
    // The reader was passed by value, so redirecting it affects this call alone.
    reader.surface = &snapshot;
  }
  // Whole rows can be moved only when pixels need no conversion, scaling or mixing.
  const bool plain_copy = needs_source && code == 0xCC &&
                          reader.convert == BlitSource::Convert::kNone && map.Unscaled();
  RECT area = IntersectRects(map.dest, {0, 0, out.width, out.height});
  ForEachSpan(scope.clip, area, [&](LONG py, LONG x0, LONG x1) {
    std::uint32_t* row = out.Row(py);
    if (!needs_source) {
      for (LONG px = x0; px < x1; ++px) {
        if (!pattern.HoleAt(px, py))
          row[px] = ApplyRop3(code, pattern.At(px, py), 0, row[px]);
      }
      return;
    }
    int sy = map.SourceY(py);
    // Rows outside the source are skipped, where AlphaBlend would refuse the whole call.
    if (sy < 0 || sy >= reader.surface->height)
      return;
    if (plain_copy) {
      CopyRow(row, x0, x1, map, *reader.surface, sy);
      return;
    }
    for (LONG px = x0; px < x1; ++px) {
      int sx = map.SourceX(px);
      if (sx < 0 || sx >= reader.surface->width)
        continue;
      std::uint32_t s = reader.At(sx, sy);
      row[px] = code == 0xCC ? s : ApplyRop3(code, pattern.At(px, py), s, row[px]);
    }
  });
}

BOOL BlitBetweenDcs(HDC dest_handle, int x, int y, int width, int height, HDC source_handle, int sx,
                    int sy, int sw, int sh, DWORD rop) {
  auto dest = GetDeviceContext(dest_handle);
  if (!dest)
    return FALSE;
  auto code = static_cast<std::uint8_t>(rop >> 16);
  std::shared_ptr<DeviceContext> source;
  // The source handle is looked up only if the operation reads it, so a pattern fill may pass
  // null.
  if (UsesSource(code)) {
    source = GetDeviceContext(source_handle);
    if (!source || !source->surface)
      return FALSE;
  }
  // Tested after the handles, so an empty blit with a bad handle still fails.
  if (width == 0 || height == 0)
    return TRUE;
  std::optional<SurfaceAccess> source_access;
  if (source && source.get() != dest.get())
    source_access.emplace(*source, false);
  DrawScope scope(*dest);
  POINT src_at = source ? LogicalToSurface(*source, {sx, sy}) : POINT{};
  StretchMap map = StretchMap::Make(scope.ToSurface(POINT{x, y}), width, height, src_at, sw, sh);
  BlitSource reader = source ? MakeBlitSource(*dest, *source) : BlitSource{};
  RasterBlit(*dest, scope, map, reader, rop);
  return TRUE;
}

}  // namespace win::detail

namespace win {

// Passes the destination size as the source size too, so nothing is stretched.
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int source_x, int source_y,
            DWORD rop) {
  return detail::BlitBetweenDcs(dest, x, y, width, height, source, source_x, source_y, width,
                                height, rop);
}

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int source_x,
                int source_y, int source_width, int source_height, DWORD rop) {
  return detail::BlitBetweenDcs(dest, x, y, width, height, source, source_x, source_y, source_width,
                                source_height, rop);
}

}  // namespace win
