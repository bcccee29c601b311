// BitBlt and StretchBlt with ternary raster operations.
#include <cstring>

#include "platform/gdi/blit_source.h"
#include "platform/gdi/draw_scope.h"
#include "platform/gdi/gdi.h"

namespace win::detail {

BlitSource MakeBlitSource(const DeviceContext& dest, const DeviceContext& source) {
  BlitSource s;
  s.surface = source.surface.get();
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

}  // namespace win::detail

namespace win {

namespace {

using detail::BlitSource;
using detail::DrawScope;
using detail::Paint;
using detail::Surface;

bool UsesSource(std::uint8_t code) {
  return ((code >> 2) & 0x33) != (code & 0x33);
}
bool UsesPattern(std::uint8_t code) {
  return ((code >> 4) & 0x0F) != (code & 0x0F);
}

// Source coordinate of destination offset i in a span of dest_len mapped onto src_len pixels
// (nearest neighbour; negative lengths mirror).
int MapCoordinate(int i, int dest_len, int src_start, int src_len) {
  if (dest_len == src_len)
    return src_start + i;
  long long s = static_cast<long long>(i) * src_len / dest_len;
  return src_start + static_cast<int>(s);
}

struct BlitGeometry {
  RECT dest;  // surface coordinates, normalised
  bool mirror_x = false;
  bool mirror_y = false;
  int src_x = 0, src_y = 0, src_w = 0, src_h = 0;  // source surface coordinates, normalised
};

BOOL Blit(HDC dest_handle, int x, int y, int width, int height, HDC source_handle, int sx, int sy,
          int sw, int sh, DWORD rop) {
  auto dest = detail::GetDeviceContext(dest_handle);
  if (!dest)
    return FALSE;
  auto code = static_cast<std::uint8_t>(rop >> 16);
  bool needs_source = UsesSource(code);
  std::shared_ptr<detail::DeviceContext> source;
  if (needs_source) {
    source = detail::GetDeviceContext(source_handle);
    if (!source || !source->surface)
      return FALSE;
  }
  if (width == 0 || height == 0)
    return TRUE;

  Paint pattern;
  if (UsesPattern(code)) {
    detail::BrushPaint resolved = detail::ResolveBrush(*dest, dest->state.brush);
    if (resolved.paint)
      pattern = *resolved.paint;
  }

  std::optional<detail::SurfaceAccess> source_access;
  if (source && source.get() != dest.get())
    source_access.emplace(*source, false);
  DrawScope scope(*dest);
  Surface& out = scope.surface;

  // A negative extent runs from the given coordinate towards smaller ones, that pixel included.
  BlitGeometry g;
  POINT d = scope.ToSurface(POINT{x, y});
  g.dest = {width < 0 ? d.x + width + 1 : d.x, height < 0 ? d.y + height + 1 : d.y,
            width < 0 ? d.x + 1 : d.x + width, height < 0 ? d.y + 1 : d.y + height};
  if (needs_source) {
    POINT s = detail::LogicalToSurface(*source, {sx, sy});
    g.mirror_x = (width < 0) != (sw < 0);
    g.mirror_y = (height < 0) != (sh < 0);
    g.src_x = sw < 0 ? s.x + sw + 1 : s.x;
    g.src_y = sh < 0 ? s.y + sh + 1 : s.y;
    g.src_w = std::abs(sw);
    g.src_h = std::abs(sh);
  }
  RECT area = detail::IntersectRects(g.dest, {0, 0, out.width, out.height});
  int dw = g.dest.right - g.dest.left;
  int dh = g.dest.bottom - g.dest.top;

  BlitSource reader;
  Surface snapshot;
  if (needs_source) {
    reader = detail::MakeBlitSource(*dest, *source);
    if (reader.surface == &out) {  // overlapping copy within one surface
      snapshot = out;
      reader.surface = &snapshot;
    }
  }
  const bool plain_copy = needs_source && code == 0xCC &&
                          reader.convert == BlitSource::Convert::kNone && dw == g.src_w &&
                          dh == g.src_h && !g.mirror_x && !g.mirror_y;

  detail::ForEachSpan(scope.clip, area, [&](LONG py, LONG x0, LONG x1) {
    std::uint32_t* row = out.Row(py);
    if (!needs_source) {
      for (LONG px = x0; px < x1; ++px) {
        row[px] = detail::ApplyRop3(code, pattern.At(px, py), 0, row[px]);
      }
      return;
    }
    int iy = static_cast<int>(py - g.dest.top);
    int sy_now = MapCoordinate(g.mirror_y ? dh - 1 - iy : iy, dh, g.src_y, g.src_h);
    if (sy_now < 0 || sy_now >= reader.surface->height)
      return;
    if (plain_copy) {
      int sx0 = g.src_x + static_cast<int>(x0 - g.dest.left);
      int lo = static_cast<int>(x0) + std::max(0, -sx0);
      int hi = static_cast<int>(x1) -
               std::max(0, sx0 + static_cast<int>(x1 - x0) - reader.surface->width);
      if (hi <= lo)
        return;
      std::memmove(row + lo, reader.surface->Row(sy_now) + sx0 + (lo - x0),
                   static_cast<std::size_t>(hi - lo) * 4);
      return;
    }
    for (LONG px = x0; px < x1; ++px) {
      int ix = static_cast<int>(px - g.dest.left);
      int sx_now = MapCoordinate(g.mirror_x ? dw - 1 - ix : ix, dw, g.src_x, g.src_w);
      if (sx_now < 0 || sx_now >= reader.surface->width)
        continue;
      std::uint32_t s = reader.At(sx_now, sy_now);
      row[px] = code == 0xCC ? s : detail::ApplyRop3(code, pattern.At(px, py), s, row[px]);
    }
  });
  return TRUE;
}

}  // namespace

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int source_x, int source_y,
            DWORD rop) {
  return Blit(dest, x, y, width, height, source, source_x, source_y, width, height, rop);
}

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int source_x,
                int source_y, int source_width, int source_height, DWORD rop) {
  return Blit(dest, x, y, width, height, source, source_x, source_y, source_width, source_height,
              rop);
}

}  // namespace win
