// Creating, selecting, describing and deleting GDI objects.
#include <algorithm>
#include <cstring>

#include "platform/gdi/dc_table.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_object.h"
#include "platform/gdi/stock_objects.h"
#include "platform/gdi/surface_dc.h"

namespace win {

namespace {

using detail::GdiObject;

// The object is in no table yet; it gets a handle only when Add registers it, so creators fill in
// every field first.
std::shared_ptr<GdiObject> NewObject(UINT type) {
  auto object = std::make_shared<GdiObject>();
  object->type = type;
  return object;
}

// Registers a finished object and casts the generic handle to the caller's type. Nothing checks
// that H matches object->type, so the caller must pair them.
template <typename H>
H Add(std::shared_ptr<GdiObject> object) {
  return static_cast<H>(detail::AddGdiObject(std::move(object)));
}

// Gives the GetObject size rules: a null buffer returns the bytes needed, a short buffer gets a
// truncated copy, and a size of zero or less copies nothing and returns 0.
template <typename T>
int CopyOut(const T& value, int size, LPVOID buffer) {
  if (!buffer)
    return static_cast<int>(sizeof(T));
  int n = std::min<int>(size, static_cast<int>(sizeof(T)));
  if (n <= 0)
    return 0;
  std::memcpy(buffer, &value, static_cast<std::size_t>(n));
  return n;
}

BITMAP DescribeBitmap(detail::BitmapData& data) {
  BITMAP bm;
  bm.bmWidth = data.surface->width;
  bm.bmHeight = data.surface->height;
  bm.bmPlanes = 1;
  bm.bmBitsPixel = static_cast<WORD>(data.bits_per_pixel);
  if (data.dib_section) {
    bm.bmWidthBytes = data.stride;
    bm.bmBits = data.BitsPointer();
  } else {
    // For example, a 1-bpp bitmap 17 pixels wide gives (17 + 15) / 16 = 2 words, so 4 bytes a row.
    // CreateBitmap reads its input rows with the same formula.
    bm.bmWidthBytes = ((bm.bmWidth * bm.bmBitsPixel + 15) / 16) * 2;  // word-aligned rows
  }
  return bm;
}

int DescribeBitmapOut(detail::BitmapData& data, int size, LPVOID buffer) {
  BITMAP bm = DescribeBitmap(data);
  // A DIB section is reported as a DIBSECTION only for a size query or when the buffer can hold
  // all of it. A smaller buffer gets the plain BITMAP, so callers that pass sizeof(BITMAP) work
  // for both kinds.
  if (!data.dib_section || (buffer && size < static_cast<int>(sizeof(DIBSECTION)))) {
    return CopyOut(bm, size, buffer);
  }
  DIBSECTION ds;
  ds.dsBm = bm;
  ds.dsBmih.biWidth = bm.bmWidth;
  // A negative biHeight marks rows stored top to bottom; dsBm.bmHeight stays positive either way.
  ds.dsBmih.biHeight = data.top_down ? -bm.bmHeight : bm.bmHeight;
  ds.dsBmih.biBitCount = static_cast<WORD>(data.bits_per_pixel);
  ds.dsBmih.biSizeImage = static_cast<DWORD>(data.stride * bm.bmHeight);
  return CopyOut(ds, size, buffer);
}

// Copies every LOGFONT field except the face name.
template <typename From, typename To>
void CopyFontMetrics(const From& from, To& to) {
  // The face name is left to the callers because its character type differs between LOGFONTA and
  // LOGFONTW and needs converting.
  to.lfHeight = from.lfHeight;
  to.lfWidth = from.lfWidth;
  to.lfEscapement = from.lfEscapement;
  to.lfOrientation = from.lfOrientation;
  to.lfWeight = from.lfWeight;
  to.lfItalic = from.lfItalic;
  to.lfUnderline = from.lfUnderline;
  to.lfStrikeOut = from.lfStrikeOut;
  to.lfCharSet = from.lfCharSet;
  to.lfOutPrecision = from.lfOutPrecision;
  to.lfClipPrecision = from.lfClipPrecision;
  to.lfQuality = from.lfQuality;
  to.lfPitchAndFamily = from.lfPitchAndFamily;
}

// Puts the handle in the DC slot for its type, moves the selection count from the old object to
// the new one and returns the old handle. Every refusal returns null before anything has changed,
// so a failed call leaves the DC as it was.
HGDIOBJ SelectIntoState(detail::DeviceContext& dc, HGDIOBJ handle, GdiObject& object) {
  HGDIOBJ* slot = nullptr;
  switch (object.type) {
    case OBJ_PEN:
      slot = reinterpret_cast<HGDIOBJ*>(&dc.state.pen);
      break;
    case OBJ_BRUSH:
      slot = reinterpret_cast<HGDIOBJ*>(&dc.state.brush);
      break;
    case OBJ_FONT:
      slot = reinterpret_cast<HGDIOBJ*>(&dc.state.font);
      break;
    case OBJ_BITMAP:
      // Only memory DCs take a bitmap.
      if (!dc.memory)
        return nullptr;
      // A bitmap lives in one DC at a time; the default 1x1 bitmap is shared by all.
      if (handle != dc.state.bitmap && object.selected > 0 && !object.stock)
        return nullptr;
      slot = reinterpret_cast<HGDIOBJ*>(&dc.state.bitmap);
      break;
    default:
      return nullptr;
  }
  // The old count goes down before the new one goes up, so selecting the object that is already
  // selected leaves its count unchanged (1, 0, 1). DeleteObject relies on these counts.
  HGDIOBJ previous = *slot;
  if (auto old = detail::GetGdiObject(previous))
    old->selected = std::max(0, old->selected - 1);
  ++object.selected;
  *slot = handle;
  // The call receives only the DC, so the slot must already hold the new handle.
  if (object.type == OBJ_BITMAP)
    detail::BindSelectedBitmap(dc);
  return previous;
}

}  // namespace

// The default bitmap has an index in the stock table for internal use, but it is withheld from
// callers here.
HGDIOBJ GetStockObject(int index) {
  if (index == detail::kDefaultBitmapIndex)
    return nullptr;
  return detail::StockObject(index);
}

BOOL DeleteObject(HGDIOBJ handle) {
  auto object = detail::GetGdiObject(handle);
  if (!object)
    return FALSE;
  // Stock objects are shared, so deleting one reports success and leaves it in place.
  if (object->stock)
    return TRUE;
  if (object->selected > 0)
    return FALSE;  // still selected into a DC
  detail::RemoveGdiObject(handle);
  return TRUE;
}

// Pens, brushes, fonts and bitmaps return the handle they replace. A region instead goes to the
// clip, and the return value is the region complexity code cast to a handle, which must not be
// selected back or deleted.
HGDIOBJ SelectObject(HDC dc_handle, HGDIOBJ handle) {
  auto dc = detail::GetDeviceContext(dc_handle);
  auto object = detail::GetGdiObject(handle);
  if (!dc || !object)
    return nullptr;
  if (object->type == OBJ_REGION) {
    int result = SelectClipRgn(dc_handle, static_cast<HRGN>(handle));
    return result == ERROR ? HGDI_ERROR
                           : reinterpret_cast<HGDIOBJ>(static_cast<std::uintptr_t>(result));
  }
  return SelectIntoState(*dc, handle, *object);
}

// Objects and DCs are looked up separately: the object table is tried first, then the DCs, and a
// handle found in neither gives 0.
DWORD GetObjectType(HGDIOBJ handle) {
  if (auto object = detail::GetGdiObject(handle))
    return object->type;
  if (auto dc = detail::GetDeviceContext(static_cast<HDC>(handle))) {
    return dc->memory ? OBJ_MEMDC : OBJ_DC;
  }
  return 0;
}

HGDIOBJ GetCurrentObject(HDC handle, UINT type) {
  auto dc = detail::GetDeviceContext(handle);
  if (!dc)
    return nullptr;
  switch (type) {
    case OBJ_PEN:
      return dc->state.pen;
    case OBJ_BRUSH:
      return dc->state.brush;
    case OBJ_FONT:
      return dc->state.font;
    case OBJ_BITMAP:
      return dc->state.bitmap;
    // No palette is tracked per DC, so the stock default palette is the answer for each valid DC.
    case OBJ_PAL:
      return detail::StockObject(DEFAULT_PALETTE);
    default:
      return nullptr;
  }
}

int GetObjectW(HGDIOBJ handle, int size, LPVOID buffer) {
  auto object = detail::GetGdiObject(handle);
  if (!object)
    return 0;
  switch (object->type) {
    case OBJ_PEN: {
      LOGPEN pen;
      pen.lopnStyle = static_cast<UINT>(object->pen.style);
      // The width is a POINT of which only x carries a value.
      pen.lopnWidth = {object->pen.width, 0};
      pen.lopnColor = object->pen.color;
      return CopyOut(pen, size, buffer);
    }
    case OBJ_BRUSH: {
      LOGBRUSH brush;
      brush.lbStyle = object->brush.style;
      brush.lbColor = object->brush.color;
      brush.lbHatch = static_cast<ULONG_PTR>(object->brush.hatch);
      return CopyOut(brush, size, buffer);
    }
    case OBJ_FONT:
      return CopyOut(object->font, size, buffer);
    case OBJ_BITMAP:
      return DescribeBitmapOut(object->bitmap, size, buffer);
    // A palette is described by a WORD holding its entry count, reported as 0.
    case OBJ_PAL:
      return CopyOut(WORD{0}, size, buffer);
    default:
      return 0;
  }
}

// Only fonts have a text field that differs between the A and W forms, so other types, and unknown
// handles, go on to GetObjectW.
int GetObjectA(HGDIOBJ handle, int size, LPVOID buffer) {
  auto object = detail::GetGdiObject(handle, OBJ_FONT);
  if (!object)
    return GetObjectW(handle, size, buffer);
  LOGFONTA font;
  CopyFontMetrics(object->font, font);
  for (int i = 0; i < LF_FACESIZE; ++i) {
    char16_t c = object->font.lfFaceName[i];
    // A character outside ASCII becomes '?'; for example U+00E9 is not below 0x80 and is replaced.
    font.lfFaceName[i] = static_cast<CHAR>(c < 0x80 ? c : '?');
  }
  return CopyOut(font, size, buffer);
}

HPEN CreatePen(int style, int width, COLORREF color) {
  // Bits outside the style mask are dropped, so they neither reach the stored pen nor cause a
  // failure.
  int kind = style & PS_STYLE_MASK;
  if (kind > PS_INSIDEFRAME)
    return nullptr;
  auto object = NewObject(OBJ_PEN);
  object->pen.style = kind;
  object->pen.width = std::max(0, width);  // 0 and 1 both draw one pixel wide
  object->pen.color = color;
  return Add<HPEN>(std::move(object));
}

HPEN CreatePenIndirect(const LOGPEN* pen) {
  if (!pen)
    return nullptr;
  return CreatePen(static_cast<int>(pen->lopnStyle), pen->lopnWidth.x, pen->lopnColor);
}

HBRUSH CreateSolidBrush(COLORREF color) {
  // The style is not set here, so the default in the object's brush data has to mean solid.
  auto object = NewObject(OBJ_BRUSH);
  object->brush.color = color;
  return Add<HBRUSH>(std::move(object));
}

HBRUSH CreateHatchBrush(int hatch, COLORREF color) {
  if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS)
    return nullptr;
  auto object = NewObject(OBJ_BRUSH);
  object->brush.style = BS_HATCHED;
  object->brush.color = color;
  object->brush.hatch = hatch;
  return Add<HBRUSH>(std::move(object));
}

HBRUSH CreatePatternBrush(HBITMAP bitmap) {
  auto source = detail::GetGdiObject(bitmap, OBJ_BITMAP);
  if (!source)
    return nullptr;
  // This must precede the copy below, which reads the surface and not the bitmap's own bits.
  detail::SyncSurfaceFromBits(source->bitmap);
  auto object = NewObject(OBJ_BRUSH);
  object->brush.style = BS_PATTERN;
  // The brush gets its own Surface object instead of sharing the bitmap's pointer, so it does not
  // depend on the bitmap's handle staying alive.
  object->brush.pattern = std::make_shared<detail::Surface>(*source->bitmap.surface);
  object->brush.pattern_monochrome = source->bitmap.bits_per_pixel == 1;
  return Add<HBRUSH>(std::move(object));
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* brush) {
  if (!brush)
    return nullptr;
  switch (brush->lbStyle) {
    case BS_SOLID:
      return CreateSolidBrush(brush->lbColor);
    case BS_NULL:
      // This is the shared stock brush, not a new object; DeleteObject on it has no effect.
      return static_cast<HBRUSH>(detail::StockObject(NULL_BRUSH));
    case BS_HATCHED:
      return CreateHatchBrush(static_cast<int>(brush->lbHatch), brush->lbColor);
    case BS_PATTERN:
      // For a pattern brush lbHatch carries the bitmap handle.
      return CreatePatternBrush(reinterpret_cast<HBITMAP>(brush->lbHatch));
    default:
      return nullptr;
  }
}

HFONT CreateFontIndirectW(const LOGFONTW* font) {
  if (!font)
    return nullptr;
  auto object = NewObject(OBJ_FONT);
  object->font = *font;
  // Forces a terminator, since the caller's array may be full.
  object->font.lfFaceName[LF_FACESIZE - 1] = 0;
  return Add<HFONT>(std::move(object));
}

// Face names are ASCII in practice; other bytes are taken as Latin-1.
HFONT CreateFontIndirectA(const LOGFONTA* font) {
  if (!font)
    return nullptr;
  LOGFONTW wide;
  CopyFontMetrics(*font, wide);
  for (int i = 0; i < LF_FACESIZE; ++i) {
    // The cast to unsigned char stops sign extension: byte 0xE9 becomes U+00E9, not U+FFE9.
    wide.lfFaceName[i] = static_cast<unsigned char>(font->lfFaceName[i]);
  }
  return CreateFontIndirectW(&wide);
}

HFONT CreateFontW(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strike_out, DWORD charset, DWORD out_precision,
                  DWORD clip_precision, DWORD quality, DWORD pitch_and_family, LPCWSTR face) {
  LOGFONTW font;
  font.lfHeight = height;
  font.lfWidth = width;
  font.lfEscapement = escapement;
  font.lfOrientation = orientation;
  font.lfWeight = weight;
  // The DWORD arguments are narrowed to bytes, so only their low eight bits count: 256 would be
  // stored as 0.
  font.lfItalic = static_cast<BYTE>(italic);
  font.lfUnderline = static_cast<BYTE>(underline);
  font.lfStrikeOut = static_cast<BYTE>(strike_out);
  font.lfCharSet = static_cast<BYTE>(charset);
  font.lfOutPrecision = static_cast<BYTE>(out_precision);
  font.lfClipPrecision = static_cast<BYTE>(clip_precision);
  font.lfQuality = static_cast<BYTE>(quality);
  font.lfPitchAndFamily = static_cast<BYTE>(pitch_and_family);
  std::size_t n = std::min<std::size_t>(WideLength(face), LF_FACESIZE - 1);
  if (face)
    std::copy_n(face, n, font.lfFaceName);
  return CreateFontIndirectW(&font);
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bits_per_pixel, const void* bits) {
  if (width < 0 || height < 0 || planes != 1)
    return nullptr;
  if (bits_per_pixel != 1 && bits_per_pixel != 32)
    return nullptr;
  // An empty size yields a 1x1 monochrome bitmap, and the caller's bits are ignored because they
  // do not describe it.
  if (width == 0 || height == 0) {
    width = 1;
    height = 1;
    bits_per_pixel = 1;
    bits = nullptr;
  }
  std::shared_ptr<detail::Surface> surface = detail::NewBitmapSurface(width, height);
  if (!surface)
    return nullptr;
  auto object = NewObject(OBJ_BITMAP);
  object->bitmap.bits_per_pixel = static_cast<int>(bits_per_pixel);
  object->bitmap.surface = std::move(surface);
  if (bits) {
    detail::Surface& s = *object->bitmap.surface;
    const auto* bytes = static_cast<const std::uint8_t*>(bits);
    // Input rows are padded to 16 bits: 10 pixels at 1 bpp take (10 + 15) / 16 * 2 = 2 bytes.
    const std::size_t stride = ((static_cast<std::size_t>(width) * bits_per_pixel + 15) / 16) * 2;
    for (int y = 0; y < height; ++y) {
      const std::uint8_t* row = bytes + static_cast<std::size_t>(y) * stride;
      for (int x = 0; x < width; ++x) {
        if (bits_per_pixel == 1) {
          // The leftmost pixel is the high bit of its byte: x = 10 tests 0x20 in row[1]. A set bit
          // is stored as white, a clear one as black.
          bool set = row[x / 8] & (0x80 >> (x % 8));
          s.Set(x, y, set ? 0x00FFFFFF : 0);
        } else {
          std::uint32_t v;
          // memcpy is used because the caller's buffer need not be aligned for 32-bit reads.
          std::memcpy(&v, row + x * 4, 4);
          s.Set(x, y, v);
        }
      }
    }
  }
  return Add<HBITMAP>(std::move(object));
}

HBITMAP CreateCompatibleBitmap(HDC handle, int width, int height) {
  if (width < 0 || height < 0)
    return nullptr;
  // A null DC gives 32 bits per pixel, but a non-null handle that is not a DC fails.
  UINT bpp = 32;
  if (handle) {
    auto dc = detail::GetDeviceContext(handle);
    if (!dc)
      return nullptr;
    if (dc->monochrome)
      bpp = 1;  // compatible with a memory DC holding a 1-bpp bitmap
  }
  return CreateBitmap(width, height, 1, bpp, nullptr);
}

}  // namespace win
