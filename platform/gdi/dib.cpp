// Device-independent bitmaps: DIB sections, GetDIBits, SetDIBitsToDevice, StretchDIBits.
#include <algorithm>
#include <cstring>
#include <new>
#include <optional>

#include "platform/gdi/blit.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_object.h"

namespace win {

namespace {

using detail::Surface;

struct DibLayout {
  int width = 0;
  int height = 0;  // rows, positive
  bool top_down = false;
  int bpp = 0;
  int stride = 0;  // bytes per row, padded to 4
  int colors = 0;  // entries in the colour table
};

std::optional<DibLayout> LayoutOf(const BITMAPINFOHEADER& h) {
  if (h.biWidth <= 0 || h.biHeight == 0 || h.biPlanes != 1)
    return std::nullopt;
  if (h.biCompression != BI_RGB && !(h.biCompression == BI_BITFIELDS && h.biBitCount == 32)) {
    return std::nullopt;
  }
  switch (h.biBitCount) {
    case 1:
    case 4:
    case 8:
    case 24:
    case 32:
      break;
    default:
      return std::nullopt;
  }
  // The header's sizes come from the caller: a DIB larger than a surface may be is refused.
  const long long rows = h.biHeight < 0 ? -static_cast<long long>(h.biHeight) : h.biHeight;
  if (!Surface::SizeAllowed(h.biWidth, rows))
    return std::nullopt;
  DibLayout d;
  d.width = h.biWidth;
  d.height = static_cast<int>(rows);
  d.top_down = h.biHeight < 0;
  d.bpp = h.biBitCount;
  d.stride = static_cast<int>(((static_cast<long long>(d.width) * d.bpp + 31) / 32) * 4);
  if (d.bpp <= 8)
    d.colors = h.biClrUsed ? static_cast<int>(h.biClrUsed) : 1 << d.bpp;
  return d;
}

const RGBQUAD* ColorTable(const BITMAPINFO* info) {
  return reinterpret_cast<const RGBQUAD*>(reinterpret_cast<const std::uint8_t*>(info) +
                                          info->bmiHeader.biSize);
}

RGBQUAD* ColorTable(BITMAPINFO* info) {
  return reinterpret_cast<RGBQUAD*>(reinterpret_cast<std::uint8_t*>(info) + info->bmiHeader.biSize);
}

std::uint32_t ReadPixel(const std::uint8_t* row, int x, const DibLayout& d, const RGBQUAD* table) {
  auto indexed = [&](int index) -> std::uint32_t {
    if (index >= d.colors)
      return 0;
    const RGBQUAD& q = table[index];
    return detail::PixelFromColor(RGB(q.rgbRed, q.rgbGreen, q.rgbBlue));
  };
  switch (d.bpp) {
    case 1:
      return indexed((row[x / 8] >> (7 - x % 8)) & 1);
    case 4:
      return indexed((row[x / 2] >> (x % 2 ? 0 : 4)) & 0xF);
    case 8:
      return indexed(row[x]);
    case 24:
      return row[x * 3] | (row[x * 3 + 1] << 8) |
             (static_cast<std::uint32_t>(row[x * 3 + 2]) << 16);
    default: {
      std::uint32_t v;
      std::memcpy(&v, row + x * 4, 4);
      return v;
    }
  }
}

// The image of a DIB as a top-down surface.
Surface Decode(const BITMAPINFO* info, const void* bits, const DibLayout& d) {
  Surface out(d.width, d.height);
  const auto* bytes = static_cast<const std::uint8_t*>(bits);
  const RGBQUAD* table = ColorTable(info);
  for (int y = 0; y < d.height; ++y) {
    const std::uint8_t* row =
        bytes + static_cast<std::size_t>(d.top_down ? y : d.height - 1 - y) * d.stride;
    for (int x = 0; x < d.width; ++x)
      out.Set(x, y, ReadPixel(row, x, d, table));
  }
  return out;
}

bool IsWhite(std::uint32_t pixel) {
  int r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
  return (r * 30 + g * 59 + b * 11) / 100 >= 128;
}

void WriteRow(std::uint8_t* row, const std::uint32_t* pixels, int width, int bpp) {
  for (int x = 0; x < width; ++x) {
    std::uint32_t p = pixels[x];
    if (bpp == 1) {
      if (IsWhite(p))
        row[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
    } else if (bpp == 24) {
      row[x * 3] = static_cast<std::uint8_t>(p);
      row[x * 3 + 1] = static_cast<std::uint8_t>(p >> 8);
      row[x * 3 + 2] = static_cast<std::uint8_t>(p >> 16);
    } else {
      std::memcpy(row + x * 4, &p, 4);
    }
  }
}

BOOL DrawDib(HDC handle, int x, int y, int width, int height, int src_x, int src_y, int src_width,
             int src_height, const void* bits, const BITMAPINFO* info, DWORD rop,
             std::optional<DibLayout>& layout) {
  auto dc = detail::GetDeviceContext(handle);
  if (!dc || !bits || !info || !layout)
    return FALSE;
  Surface image;
  try {
    image = Decode(info, bits, *layout);
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
  // Source coordinates of a bottom-up DIB count from its lower-left corner.
  if (!layout->top_down)
    src_y = layout->height - src_y - src_height;
  detail::DrawScope scope(*dc);
  auto map = detail::StretchMap::Make(scope.ToSurface(POINT{x, y}), width, height, {src_x, src_y},
                                      src_width, src_height);
  detail::BlitSource reader;
  reader.surface = &image;
  detail::RasterBlit(*dc, scope, map, reader, rop);
  return TRUE;
}

}  // namespace

HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                         DWORD offset) {
  if (bits)
    *bits = nullptr;
  if (!info || section || offset || usage != DIB_RGB_COLORS)
    return nullptr;
  if (dc && !detail::GetDeviceContext(dc))
    return nullptr;
  std::optional<DibLayout> d = LayoutOf(info->bmiHeader);
  if (!d || (d->bpp != 24 && d->bpp != 32))
    return nullptr;
  auto object = std::make_shared<detail::GdiObject>();
  object->type = OBJ_BITMAP;
  detail::BitmapData& bm = object->bitmap;
  bm.surface = detail::NewBitmapSurface(d->width, d->height);
  if (!bm.surface)
    return nullptr;
  bm.bits_per_pixel = d->bpp;
  bm.dib_section = true;
  bm.top_down = d->top_down;
  bm.stride = d->stride;
  bm.bits_are_surface = d->bpp == 32 && d->top_down;
  if (!bm.bits_are_surface) {
    try {
      bm.bits.assign(static_cast<std::size_t>(d->stride) * d->height, 0);
    } catch (const std::bad_alloc&) {
      return nullptr;
    }
  }
  void* pointer = bm.BitsPointer();
  HBITMAP handle = static_cast<HBITMAP>(detail::AddGdiObject(std::move(object)));
  if (handle && bits)
    *bits = pointer;
  return handle;
}

// Copies scan lines of a bitmap into a DIB of the caller's format (1, 24 or 32 bpp). With no
// bits, fills in the header of the bitmap's own format.
int GetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, LPVOID bits, BITMAPINFO* info,
              UINT usage) {
  auto object = detail::GetGdiObject(bitmap, OBJ_BITMAP);
  if (!detail::GetDeviceContext(dc) || !object || !info || usage != DIB_RGB_COLORS)
    return 0;
  detail::BitmapData& bm = object->bitmap;
  detail::SyncSurfaceFromBits(bm);
  const Surface& s = *bm.surface;
  BITMAPINFOHEADER& h = info->bmiHeader;
  if (!bits) {
    h.biWidth = s.width;
    h.biHeight = s.height;
    h.biPlanes = 1;
    if (h.biBitCount == 0)
      h.biBitCount = static_cast<WORD>(bm.bits_per_pixel);
    h.biCompression = BI_RGB;
    const long long stride = ((static_cast<long long>(s.width) * h.biBitCount + 31) / 32) * 4;
    h.biSizeImage = static_cast<DWORD>(std::min<long long>(stride * s.height, 0xFFFFFFFFll));
    return s.height;
  }
  if (h.biWidth != s.width || h.biBitCount == 0)
    return 0;
  std::optional<DibLayout> d = LayoutOf(h);
  if (!d || (d->bpp != 1 && d->bpp != 24 && d->bpp != 32))
    return 0;
  if (d->bpp == 1) {
    RGBQUAD* table = ColorTable(info);
    table[0] = RGBQUAD{0, 0, 0, 0};
    table[1] = RGBQUAD{255, 255, 255, 0};
  }
  auto* out = static_cast<std::uint8_t*>(bits);
  int copied = 0;
  for (UINT line = start; line < start + lines && static_cast<int>(line) < d->height; ++line) {
    // DIB scan line `line` of the destination: top-down counts from the top, bottom-up from the
    // bottom; rows outside the bitmap are left alone.
    int y = d->top_down ? static_cast<int>(line) : d->height - 1 - static_cast<int>(line);
    std::uint8_t* row = out + static_cast<std::size_t>(line - start) * d->stride;
    std::memset(row, 0, static_cast<std::size_t>(d->stride));
    if (y < 0 || y >= s.height)
      continue;
    WriteRow(row, s.Row(y), s.width, d->bpp);
    ++copied;
  }
  return copied;
}

int SetDIBitsToDevice(HDC dc, int x, int y, DWORD width, DWORD height, int src_x, int src_y,
                      UINT start, UINT lines, const void* bits, const BITMAPINFO* info,
                      UINT usage) {
  if (!info || usage != DIB_RGB_COLORS || start != 0)
    return 0;
  std::optional<DibLayout> layout = LayoutOf(info->bmiHeader);
  if (!layout)
    return 0;
  layout->height = std::min<int>(layout->height, static_cast<int>(lines));
  int w = static_cast<int>(width);
  int h = static_cast<int>(height);
  if (!DrawDib(dc, x, y, w, h, src_x, src_y, w, h, bits, info, SRCCOPY, layout))
    return 0;
  return layout->height;
}

int StretchDIBits(HDC dc, int x, int y, int width, int height, int src_x, int src_y, int src_width,
                  int src_height, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop) {
  if (!info || usage != DIB_RGB_COLORS)
    return 0;
  std::optional<DibLayout> layout = LayoutOf(info->bmiHeader);
  if (!DrawDib(dc, x, y, width, height, src_x, src_y, src_width, src_height, bits, info, rop,
               layout)) {
    return 0;
  }
  return layout->height;
}

BOOL GdiFlush() {
  return TRUE;
}

}  // namespace win
