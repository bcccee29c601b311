/*
 * Turns an OLE colour into a COLORREF by its high byte: 0x80000005 looks up system colour 5, while
 * plain and palette-relative values keep their low 24 bits.
 */
#include "platform/gdi/ole_color.h"

#include "platform/base/sys_colors.h"

namespace win {

HRESULT OleTranslateColor(OLE_COLOR color, HPALETTE, COLORREF* result) {
  COLORREF translated = 0;
  switch (color >> 24) {
    case 0x80: {
      int index = static_cast<int>(color & 0xFFFFFF);
      if (!detail::IsValidSysColorIndex(index))
        return E_INVALIDARG;
      translated = GetSysColor(index);
      break;
    }
    case 0x00:
    case 0x02:  // a palette-relative RGB value: the RGB part
      translated = color & 0xFFFFFF;
      break;
    default:
      return E_INVALIDARG;
  }
  // A null result still validates the colour.
  if (result)
    *result = translated;
  return S_OK;
}

}  // namespace win
