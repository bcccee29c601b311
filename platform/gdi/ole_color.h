// OLE colours: a COLORREF, or 0x80000000 | n for system colour n.
#pragma once

#include "platform/base/win_types.h"
#include "platform/gdi/hresult.h"

namespace win {

using OLE_COLOR = DWORD;

// Translates an OLE colour into a COLORREF; E_INVALIDARG for an unknown system colour index or a
// value whose high byte is neither 0x00, 0x02 nor 0x80 (palette indexes need a palette, and
// palettes are not used at 32 bits per pixel).
HRESULT OleTranslateColor(OLE_COLOR color, HPALETTE palette, COLORREF* result);

}  // namespace win
