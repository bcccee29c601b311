// Text drawing of the interface layer (namespace win): DrawText, TextOut, ExtTextOut and the
// text measuring calls, drawing with the font selected into the device context.
//
// Fonts are found with fontconfig (face names of the other system such as Tahoma, MS Sans Serif,
// SimSun, MingLiU or the Thai faces map to installed sans-serif, CJK and Thai fonts), rendered
// by FreeType with grey-scale anti-aliasing, shaped with HarfBuzz and ordered with FriBidi.
// Characters the chosen font lacks come from a fallback font that has them.
//
// Two face names are reserved for the layer's own fonts:
//
// kTestFontFaceName ("Lingvaro Test Font"), a font with fixed metrics for layout tests:
//   cell height H = |lfHeight| (12 when lfHeight is 0); no internal or external leading;
//   descent = H / 4 (rounded down), ascent = H - descent;
//   every character advances by A = lfWidth when lfWidth > 0, else max(1, H / 2);
//   characters below U+0020 and U+007F advance by 0 and draw nothing; U+0020 and U+00A0 advance
//   by A and draw nothing; every other character (a surrogate pair counts as one) draws a filled
//   box covering columns [0, A - 1) of its cell (at least one column) and the ascent rows above
//   the baseline; the descent rows stay empty;
//   the underline is the single row one pixel below the baseline (baseline row + 1);
//   the strike-out is the single row ascent / 2 pixels above the baseline.
//   Example: lfHeight -16 gives ascent 12, descent 4, advance 8, boxes 7 x 12.
//
// kSymbolFontFaceName ("Marlett"), window symbols drawn by the layer at the font's size: the em
//   is |lfHeight| (12 when 0), ascent = em, descent 0, every character advances by em and draws
//   in the em square: '0' minimise bar, '1' maximise frame, '2' restore frames, '3' triangle
//   left, '4' triangle right, '5' triangle up, '6' triangle down, '8' sub-menu arrow (right),
//   'a' check mark, 'h' bullet, 'r' close cross; other characters are empty.
#pragma once

#include "platform/base/win_types.h"
#include "platform/gdi/gdi.h"
#include "platform/text/draw_text_flags.h"
#include "platform/text/font_names.h"

namespace win {

struct TEXTMETRICW {
  LONG tmHeight = 0;
  LONG tmAscent = 0;
  LONG tmDescent = 0;
  LONG tmInternalLeading = 0;
  LONG tmExternalLeading = 0;
  LONG tmAveCharWidth = 0;
  LONG tmMaxCharWidth = 0;
  LONG tmWeight = 0;
  LONG tmOverhang = 0;
  LONG tmDigitizedAspectX = 0;
  LONG tmDigitizedAspectY = 0;
  WCHAR tmFirstChar = 0;
  WCHAR tmLastChar = 0;
  WCHAR tmDefaultChar = 0;
  WCHAR tmBreakChar = 0;
  BYTE tmItalic = 0;
  BYTE tmUnderlined = 0;
  BYTE tmStruckOut = 0;
  BYTE tmPitchAndFamily = 0;
  BYTE tmCharSet = 0;
};

inline constexpr BYTE TMPF_FIXED_PITCH = 0x01;  // set for variable-pitch fonts
inline constexpr BYTE TMPF_VECTOR = 0x02;
inline constexpr BYTE TMPF_TRUETYPE = 0x04;

// Draws (or with DT_CALCRECT measures) text in a rectangle; `count` -1 means NUL-terminated.
// Returns the height of the text (with DT_VCENTER or DT_BOTTOM on a single line, the offset from
// the rectangle's top to the bottom of the text); 0 on failure.
//   DT_CALCRECT: nothing is drawn; right becomes left + the widest line's width (a single line
//   may widen the rectangle, wrapped lines are as wide as the widest of them) and bottom
//   becomes top + the height of all lines. Empty text gives an empty rectangle and 0.
//   DT_WORDBREAK breaks lines after spaces and between CJK characters; a word wider than the
//   rectangle is broken between characters.
//   Without DT_NOPREFIX, "&x" underlines x (the first such character) and "&&" shows "&";
//   DT_HIDEPREFIX hides the underline, DT_PREFIXONLY draws only the underline.
//   The DC's TA_RTLREADING alignment flag has the effect of DT_RTLREADING.
int DrawTextW(HDC dc, LPCWSTR text, int count, LPRECT rect, UINT format);
// As DrawTextW, with `text` (`count` bytes, -1 for NUL-terminated) in the ANSI code page.
int DrawTextA(HDC dc, LPCSTR text, int count, LPRECT rect, UINT format);

// Text at a reference point placed by the DC's text alignment (TA_LEFT/CENTER/RIGHT,
// TA_TOP/BASELINE/BOTTOM, TA_UPDATECP, TA_RTLREADING), colours and background mode.
BOOL TextOutW(HDC dc, int x, int y, LPCWSTR text, int count);
// ETO_OPAQUE fills `rect` with the background colour, ETO_CLIPPED clips to it; `dx` (optional)
// gives the advance of each UTF-16 unit for left-to-right text.
BOOL ExtTextOutW(HDC dc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count,
                 const INT* dx);

BOOL GetTextExtentPoint32W(HDC dc, LPCWSTR text, int count, SIZE* size);
BOOL GetTextMetricsW(HDC dc, TEXTMETRICW* metrics);
// Copies the face name of the selected font; with a null buffer returns the length it needs
// (terminating NUL included); otherwise the number of characters copied, NUL included.
int GetTextFaceW(HDC dc, int count, LPWSTR name);
BOOL GetCharWidth32W(HDC dc, UINT first, UINT last, INT* widths);

}  // namespace win
