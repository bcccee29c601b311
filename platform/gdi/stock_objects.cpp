/*
 * Builds GDI's predefined brushes, pens, fonts and palette, and the default bitmap, from their
 * index. MakeStockObject chooses the kind and returns a new object on each call; nothing is cached
 * here, so sharing one instance per index is up to the caller. Brushes and pens start from a small
 * helper, and the null brush and the DC variants then change a field of the result. Fonts get
 * their description from StockFontDescription, which treats an unknown index as the system font,
 * whereas MakeStockObject returns null for one.
 */
#include "platform/gdi/stock_objects.h"

#include <algorithm>

namespace win::detail {

namespace {

std::shared_ptr<GdiObject> SolidBrush(COLORREF color) {
  auto object = std::make_shared<GdiObject>();
  object->type = OBJ_BRUSH;
  object->brush.style = BS_SOLID;
  object->brush.color = color;
  return object;
}

std::shared_ptr<GdiObject> Pen(int style, COLORREF color) {
  auto object = std::make_shared<GdiObject>();
  object->type = OBJ_PEN;
  object->pen.style = style;
  object->pen.color = color;
  return object;
}

void SetFace(LOGFONTW& font, const char16_t* face) {
  // LF_FACESIZE counts the terminator, so a longer name is cut, and the last line adds the zero
  // that copy_n leaves out.
  std::size_t n = std::min<std::size_t>(WideLength(face), LF_FACESIZE - 1);
  std::copy_n(face, n, font.lfFaceName);
  font.lfFaceName[n] = 0;
}

}  // namespace

LOGFONTW StockFontDescription(int index) {
  LOGFONTW font;
  switch (index) {
    case OEM_FIXED_FONT:
    case ANSI_FIXED_FONT:
    case SYSTEM_FIXED_FONT:
      font.lfHeight = 12;
      font.lfWeight = FW_NORMAL;
      font.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
      SetFace(font, u"Courier");
      break;
    case DEFAULT_GUI_FONT:
    case ANSI_VAR_FONT:
      // A negative height asks for the character height; a positive one, as in the other cases,
      // asks for the cell height, which includes the internal leading.
      font.lfHeight = -11;
      font.lfWeight = FW_NORMAL;
      font.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
      SetFace(font, u"MS Shell Dlg");
      break;
    default:  // SYSTEM_FONT, DEVICE_DEFAULT_FONT
      font.lfHeight = 16;
      font.lfWeight = FW_BOLD;
      font.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
      SetFace(font, u"System");
      break;
  }
  font.lfCharSet = DEFAULT_CHARSET;
  return font;
}

std::shared_ptr<GdiObject> MakeStockObject(int index) {
  switch (index) {
    case WHITE_BRUSH:
      return SolidBrush(RGB(255, 255, 255));
    case LTGRAY_BRUSH:
      return SolidBrush(RGB(192, 192, 192));
    case GRAY_BRUSH:
      return SolidBrush(RGB(128, 128, 128));
    case DKGRAY_BRUSH:
      return SolidBrush(RGB(64, 64, 64));
    case BLACK_BRUSH:
      return SolidBrush(RGB(0, 0, 0));
    case NULL_BRUSH: {
      auto brush = SolidBrush(0);
      brush->brush.style = BS_NULL;
      return brush;
    }
    case DC_BRUSH: {
      // Same style and colour as WHITE_BRUSH; only the flag tells the two apart.
      auto brush = SolidBrush(RGB(255, 255, 255));
      brush->brush.dc_brush = true;
      return brush;
    }
    case WHITE_PEN:
      return Pen(PS_SOLID, RGB(255, 255, 255));
    case BLACK_PEN:
      return Pen(PS_SOLID, RGB(0, 0, 0));
    case NULL_PEN:
      return Pen(PS_NULL, 0);
    case DC_PEN: {
      auto pen = Pen(PS_SOLID, 0);
      pen->pen.dc_pen = true;
      return pen;
    }
    case OEM_FIXED_FONT:
    case ANSI_FIXED_FONT:
    case ANSI_VAR_FONT:
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT:
    case SYSTEM_FIXED_FONT:
    case DEFAULT_GUI_FONT: {
      auto font = std::make_shared<GdiObject>();
      font->type = OBJ_FONT;
      font->font = StockFontDescription(index);
      return font;
    }
    case DEFAULT_PALETTE: {
      auto palette = std::make_shared<GdiObject>();
      palette->type = OBJ_PAL;
      return palette;
    }
    case kDefaultBitmapIndex: {
      auto bitmap = std::make_shared<GdiObject>();
      bitmap->type = OBJ_BITMAP;
      bitmap->bitmap.surface = std::make_shared<Surface>(1, 1, 0);
      bitmap->bitmap.bits_per_pixel = 1;
      return bitmap;
    }
    default:
      // GDI's numbering has gaps, such as 9, so code that walks the indices below
      // kStockObjectCount must expect null.
      return nullptr;
  }
}

}  // namespace win::detail
