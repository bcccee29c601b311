// Constants and structures of the drawing interface (namespace win).
#pragma once

#include "platform/base/win_types.h"

namespace win {

using COLOR16 = USHORT;

// Equal to CLR_NONE, so a returned COLORREF can't tell failure from "no colour".
// ImageList_SetBkColor, for one, returns the same value for a bad handle and for a list without a
// background.
inline constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;
inline constexpr COLORREF CLR_NONE = 0xFFFFFFFF;
// The top byte sets it apart from every plain colour, whose top byte is 0. ImageList_DrawEx
// replaces it with the list's own background, or with the highlight colour when it comes as the
// foreground.
inline constexpr COLORREF CLR_DEFAULT = 0xFF000000;
// Not constexpr, because a reinterpret_cast can't appear in a constant expression. With 64-bit
// pointers the cast through uintptr_t zero-extends, so the handle is 0x00000000FFFFFFFF and
// differs from a handle made from -1.
inline const HGDIOBJ HGDI_ERROR =
    reinterpret_cast<HGDIOBJ>(static_cast<std::uintptr_t>(0xFFFFFFFF));

// Stock objects.
inline constexpr int WHITE_BRUSH = 0;
inline constexpr int LTGRAY_BRUSH = 1;
inline constexpr int GRAY_BRUSH = 2;
inline constexpr int DKGRAY_BRUSH = 3;
inline constexpr int BLACK_BRUSH = 4;
inline constexpr int NULL_BRUSH = 5;
// Same number as NULL_BRUSH, so a switch can't list both.
inline constexpr int HOLLOW_BRUSH = 5;
inline constexpr int WHITE_PEN = 6;
inline constexpr int BLACK_PEN = 7;
inline constexpr int NULL_PEN = 8;
// The numbering skips 9, so a loop over stock indexes has to allow for the gap.
inline constexpr int OEM_FIXED_FONT = 10;
inline constexpr int ANSI_FIXED_FONT = 11;
inline constexpr int ANSI_VAR_FONT = 12;
inline constexpr int SYSTEM_FONT = 13;
inline constexpr int DEVICE_DEFAULT_FONT = 14;
inline constexpr int DEFAULT_PALETTE = 15;
inline constexpr int SYSTEM_FIXED_FONT = 16;
inline constexpr int DEFAULT_GUI_FONT = 17;
inline constexpr int DC_BRUSH = 18;
inline constexpr int DC_PEN = 19;

// Object types (GetObjectType, GetCurrentObject).
inline constexpr UINT OBJ_PEN = 1;
inline constexpr UINT OBJ_BRUSH = 2;
inline constexpr UINT OBJ_DC = 3;
inline constexpr UINT OBJ_PAL = 5;
inline constexpr UINT OBJ_FONT = 6;
inline constexpr UINT OBJ_BITMAP = 7;
inline constexpr UINT OBJ_REGION = 8;
inline constexpr UINT OBJ_MEMDC = 10;

// Region results and combine modes.
inline constexpr int ERROR = 0;
inline constexpr int NULLREGION = 1;
inline constexpr int SIMPLEREGION = 2;
inline constexpr int COMPLEXREGION = 3;
// Region results and combine modes are separate sets with overlapping values: 1 is both NULLREGION
// and RGN_AND.
inline constexpr int RGN_AND = 1;
inline constexpr int RGN_OR = 2;
inline constexpr int RGN_XOR = 3;
inline constexpr int RGN_DIFF = 4;
inline constexpr int RGN_COPY = 5;

// Polygon fill modes.
inline constexpr int ALTERNATE = 1;
inline constexpr int WINDING = 2;

// Raster operations of BitBlt and friends.
inline constexpr DWORD SRCCOPY = 0x00CC0020;
inline constexpr DWORD SRCPAINT = 0x00EE0086;
// Bits 16 to 23 are the truth table of the operation. Bit number 4 * pattern + 2 * source +
// destination holds the result, so 0x88 (bits 3 and 7) is set just where source and destination
// are both 1.
inline constexpr DWORD SRCAND = 0x008800C6;
inline constexpr DWORD SRCINVERT = 0x00660046;
inline constexpr DWORD SRCERASE = 0x00440328;
inline constexpr DWORD NOTSRCCOPY = 0x00330008;
inline constexpr DWORD NOTSRCERASE = 0x001100A6;
inline constexpr DWORD MERGECOPY = 0x00C000CA;
inline constexpr DWORD MERGEPAINT = 0x00BB0226;
inline constexpr DWORD PATCOPY = 0x00F00021;
inline constexpr DWORD PATPAINT = 0x00FB0A09;
inline constexpr DWORD PATINVERT = 0x005A0049;
inline constexpr DWORD DSTINVERT = 0x00550009;
inline constexpr DWORD BLACKNESS = 0x00000042;
inline constexpr DWORD WHITENESS = 0x00FF0062;

// Mix modes of pens and brushes (SetROP2).
inline constexpr int R2_BLACK = 1;
// A mode minus 1 is a four-bit truth table indexed by 2 * pen + destination. R2_COPYPEN is 13,
// giving 12 or binary 1100: the result is 1 exactly where the pen is 1.
inline constexpr int R2_NOTMERGEPEN = 2;
inline constexpr int R2_MASKNOTPEN = 3;
inline constexpr int R2_NOTCOPYPEN = 4;
inline constexpr int R2_MASKPENNOT = 5;
inline constexpr int R2_NOT = 6;
inline constexpr int R2_XORPEN = 7;
inline constexpr int R2_NOTMASKPEN = 8;
inline constexpr int R2_MASKPEN = 9;
inline constexpr int R2_NOTXORPEN = 10;
inline constexpr int R2_NOP = 11;
inline constexpr int R2_MERGENOTPEN = 12;
inline constexpr int R2_COPYPEN = 13;
inline constexpr int R2_MERGEPENNOT = 14;
inline constexpr int R2_MERGEPEN = 15;
inline constexpr int R2_WHITE = 16;

// Pens.
inline constexpr int PS_SOLID = 0;
inline constexpr int PS_DASH = 1;
inline constexpr int PS_DOT = 2;
inline constexpr int PS_DASHDOT = 3;
inline constexpr int PS_DASHDOTDOT = 4;
inline constexpr int PS_NULL = 5;
inline constexpr int PS_INSIDEFRAME = 6;
// Strips any flags above the low four bits before a comparison with the PS_ styles: 0x10002 & 0x0F
// is 2, PS_DOT.
inline constexpr int PS_STYLE_MASK = 0x0000000F;

// Brushes.
inline constexpr UINT BS_SOLID = 0;
inline constexpr UINT BS_NULL = 1;
inline constexpr UINT BS_HOLLOW = 1;
inline constexpr UINT BS_HATCHED = 2;
inline constexpr UINT BS_PATTERN = 3;
inline constexpr UINT BS_DIBPATTERN = 5;
// Goes into lbHatch when lbStyle is BS_HATCHED. Being 0, it is also what a default lbHatch
// selects.
inline constexpr int HS_HORIZONTAL = 0;
inline constexpr int HS_VERTICAL = 1;
inline constexpr int HS_FDIAGONAL = 2;
inline constexpr int HS_BDIAGONAL = 3;
inline constexpr int HS_CROSS = 4;
inline constexpr int HS_DIAGCROSS = 5;

// Background modes.
inline constexpr int TRANSPARENT = 1;
inline constexpr int OPAQUE = 2;

// Text alignment.
inline constexpr UINT TA_NOUPDATECP = 0;
inline constexpr UINT TA_UPDATECP = 1;
inline constexpr UINT TA_LEFT = 0;
inline constexpr UINT TA_RIGHT = 2;
// Contains the TA_RIGHT bit, so testing that bit alone also matches centred text. Mask with
// TA_CENTER and compare the result instead.
inline constexpr UINT TA_CENTER = 6;
inline constexpr UINT TA_TOP = 0;
inline constexpr UINT TA_BOTTOM = 8;
// Contains the TA_BOTTOM bit in the same way; mask with TA_BASELINE and compare.
inline constexpr UINT TA_BASELINE = 24;
inline constexpr UINT TA_RTLREADING = 256;
inline constexpr UINT GDI_ERROR = 0xFFFFFFFF;

// Stretch modes.
inline constexpr int BLACKONWHITE = 1;
inline constexpr int WHITEONBLACK = 2;
inline constexpr int COLORONCOLOR = 3;
inline constexpr int HALFTONE = 4;

// GetDeviceCaps indexes.
inline constexpr int TECHNOLOGY = 2;
inline constexpr int HORZSIZE = 4;
inline constexpr int VERTSIZE = 6;
inline constexpr int HORZRES = 8;
inline constexpr int VERTRES = 10;
inline constexpr int BITSPIXEL = 12;
inline constexpr int PLANES = 14;
inline constexpr int NUMCOLORS = 24;
inline constexpr int RASTERCAPS = 38;
inline constexpr int LOGPIXELSX = 88;
inline constexpr int LOGPIXELSY = 90;
inline constexpr int SHADEBLENDCAPS = 120;
// A value that the TECHNOLOGY index yields, not an index itself.
inline constexpr int DT_RASDISPLAY = 1;
// The RC_ constants are bits to test in the RASTERCAPS value, and the SB_ ones below are bits of
// SHADEBLENDCAPS.
inline constexpr int RC_BITBLT = 1;
inline constexpr int RC_STRETCHBLT = 0x800;
inline constexpr int RC_DI_BITMAP = 0x80;
inline constexpr int RC_STRETCHDIB = 0x2000;
inline constexpr int SB_CONST_ALPHA = 1;
inline constexpr int SB_PIXEL_ALPHA = 2;
inline constexpr int SB_GRAD_RECT = 0x10;
inline constexpr int SB_GRAD_TRI = 0x20;

// Device-independent bitmaps.
inline constexpr DWORD BI_RGB = 0;
inline constexpr DWORD BI_BITFIELDS = 3;
inline constexpr UINT DIB_RGB_COLORS = 0;
inline constexpr UINT DIB_PAL_COLORS = 1;

// Fonts.
inline constexpr int LF_FACESIZE = 32;
inline constexpr LONG FW_DONTCARE = 0;
inline constexpr LONG FW_THIN = 100;
inline constexpr LONG FW_LIGHT = 300;
inline constexpr LONG FW_NORMAL = 400;
inline constexpr LONG FW_MEDIUM = 500;
inline constexpr LONG FW_SEMIBOLD = 600;
inline constexpr LONG FW_BOLD = 700;
inline constexpr LONG FW_HEAVY = 900;
// Being 0, this is what a default LOGFONTW or LOGFONTA asks for; DEFAULT_CHARSET has to be set
// explicitly.
inline constexpr BYTE ANSI_CHARSET = 0;
inline constexpr BYTE DEFAULT_CHARSET = 1;
inline constexpr BYTE SYMBOL_CHARSET = 2;
inline constexpr BYTE SHIFTJIS_CHARSET = 128;
inline constexpr BYTE HANGUL_CHARSET = 129;
inline constexpr BYTE GB2312_CHARSET = 134;
inline constexpr BYTE CHINESEBIG5_CHARSET = 136;
inline constexpr BYTE OEM_CHARSET = 255;
inline constexpr BYTE HEBREW_CHARSET = 177;
inline constexpr BYTE ARABIC_CHARSET = 178;
inline constexpr BYTE GREEK_CHARSET = 161;
inline constexpr BYTE TURKISH_CHARSET = 162;
inline constexpr BYTE THAI_CHARSET = 222;
inline constexpr BYTE EASTEUROPE_CHARSET = 238;
inline constexpr BYTE RUSSIAN_CHARSET = 204;
inline constexpr BYTE BALTIC_CHARSET = 186;
inline constexpr BYTE VIETNAMESE_CHARSET = 163;
inline constexpr BYTE OUT_DEFAULT_PRECIS = 0;
inline constexpr BYTE CLIP_DEFAULT_PRECIS = 0;
inline constexpr BYTE DEFAULT_QUALITY = 0;
inline constexpr BYTE NONANTIALIASED_QUALITY = 3;
inline constexpr BYTE ANTIALIASED_QUALITY = 4;
inline constexpr BYTE CLEARTYPE_QUALITY = 5;
inline constexpr BYTE DEFAULT_PITCH = 0;
inline constexpr BYTE FIXED_PITCH = 1;
inline constexpr BYTE VARIABLE_PITCH = 2;
inline constexpr BYTE FF_DONTCARE = 0x00;
// Families use the high four bits and pitch the low two, so both fit in lfPitchAndFamily:
// FIXED_PITCH | FF_MODERN is 0x31.
inline constexpr BYTE FF_ROMAN = 0x10;
inline constexpr BYTE FF_SWISS = 0x20;
inline constexpr BYTE FF_MODERN = 0x30;

// AlphaBlend.
inline constexpr BYTE AC_SRC_OVER = 0x00;
// Belongs in AlphaFormat, while AC_SRC_OVER belongs in BlendOp. AlphaBlend expects colours already
// multiplied by their alpha, unlike detail::BlendStraight.
inline constexpr BYTE AC_SRC_ALPHA = 0x01;

// GradientFill.
inline constexpr ULONG GRADIENT_FILL_RECT_H = 0;
inline constexpr ULONG GRADIENT_FILL_RECT_V = 1;
// Has to stay the highest mode, since GradientFill rejects anything above it.
inline constexpr ULONG GRADIENT_FILL_TRIANGLE = 2;

struct LOGPEN {
  UINT lopnStyle = PS_SOLID;
  // Only x carries the width; y is ignored.
  POINT lopnWidth{};
  COLORREF lopnColor = 0;
};

struct LOGBRUSH {
  UINT lbStyle = BS_SOLID;
  COLORREF lbColor = 0;
  // Pointer-sized because, depending on lbStyle, it holds either an HS_ number or a handle.
  ULONG_PTR lbHatch = 0;
};

struct LOGFONTW {
  // A negative height measures the characters, a positive one the whole cell including internal
  // leading; 0 picks a default.
  LONG lfHeight = 0;
  LONG lfWidth = 0;
  // In tenths of a degree, counter-clockwise: 900 is a quarter turn.
  LONG lfEscapement = 0;
  LONG lfOrientation = 0;
  LONG lfWeight = 0;
  BYTE lfItalic = 0;
  BYTE lfUnderline = 0;
  BYTE lfStrikeOut = 0;
  BYTE lfCharSet = 0;
  BYTE lfOutPrecision = 0;
  BYTE lfClipPrecision = 0;
  BYTE lfQuality = 0;
  BYTE lfPitchAndFamily = 0;
  // The terminator counts, which leaves room for 31 characters.
  WCHAR lfFaceName[LF_FACESIZE] = {};
};

// Field for field the same as LOGFONTW except for the CHAR face name, so a conversion only has to
// treat the name specially.
struct LOGFONTA {
  LONG lfHeight = 0;
  LONG lfWidth = 0;
  LONG lfEscapement = 0;
  LONG lfOrientation = 0;
  LONG lfWeight = 0;
  BYTE lfItalic = 0;
  BYTE lfUnderline = 0;
  BYTE lfStrikeOut = 0;
  BYTE lfCharSet = 0;
  BYTE lfOutPrecision = 0;
  BYTE lfClipPrecision = 0;
  BYTE lfQuality = 0;
  BYTE lfPitchAndFamily = 0;
  CHAR lfFaceName[LF_FACESIZE] = {};
};

struct BITMAP {
  LONG bmType = 0;
  LONG bmWidth = 0;
  LONG bmHeight = 0;
  // Bytes from one row to the next, padding included. Step through rows with this rather than with
  // width times pixel size.
  LONG bmWidthBytes = 0;
  WORD bmPlanes = 0;
  WORD bmBitsPixel = 0;
  LPVOID bmBits = nullptr;
};

struct BITMAPINFOHEADER {
  // Consumers tell header versions apart by this size, so it is filled in from the start.
  DWORD biSize = sizeof(BITMAPINFOHEADER);
  LONG biWidth = 0;
  // Positive means the bottom row comes first in memory, negative means the top row does.
  LONG biHeight = 0;
  WORD biPlanes = 1;
  WORD biBitCount = 0;
  DWORD biCompression = BI_RGB;
  DWORD biSizeImage = 0;
  LONG biXPelsPerMeter = 0;
  LONG biYPelsPerMeter = 0;
  // 0 stands for the full table at 8 bits per pixel or less, for example 256 entries at 8 bits.
  DWORD biClrUsed = 0;
  DWORD biClrImportant = 0;
};

// Blue comes first, the reverse of COLORREF, which has red in its low byte. Casting one to the
// other swaps red and blue.
struct RGBQUAD {
  BYTE rgbBlue = 0;
  BYTE rgbGreen = 0;
  BYTE rgbRed = 0;
  BYTE rgbReserved = 0;
};

// The colour table follows the header; callers with a palette allocate room for it, as usual.
struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  // One entry is already part of the struct, so a 256-colour table needs sizeof(BITMAPINFO) + 255
  // * sizeof(RGBQUAD) bytes.
  RGBQUAD bmiColors[1];
};

struct DIBSECTION {
  BITMAP dsBm;
  BITMAPINFOHEADER dsBmih;
  // Red, green and blue masks in that order, meaningful with BI_BITFIELDS.
  DWORD dsBitfields[3] = {};
  HANDLE dshSection = nullptr;
  DWORD dsOffset = 0;
};

struct BLENDFUNCTION {
  BYTE BlendOp = AC_SRC_OVER;
  BYTE BlendFlags = 0;
  // Fully opaque, so together with AlphaFormat 0 a default BLENDFUNCTION gives a plain copy.
  BYTE SourceConstantAlpha = 255;
  BYTE AlphaFormat = 0;
};

// A position in logical coordinates and a colour with 16 bits per channel, where the high byte is
// the visible value: full red is 0xFF00.
struct TRIVERTEX {
  LONG x = 0;
  LONG y = 0;
  COLOR16 Red = 0;
  COLOR16 Green = 0;
  COLOR16 Blue = 0;
  COLOR16 Alpha = 0;
};

// Indexes into the vertex array, not coordinates. Despite the names any two opposite corners will
// do, because FillRectGradient sorts them.
struct GRADIENT_RECT {
  ULONG UpperLeft = 0;
  ULONG LowerRight = 0;
};

// Also vertex indexes. Their order round the triangle doesn't matter, as FillTriangle divides by a
// signed determinant.
struct GRADIENT_TRIANGLE {
  ULONG Vertex1 = 0;
  ULONG Vertex2 = 0;
  ULONG Vertex3 = 0;
};

}  // namespace win
