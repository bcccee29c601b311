// Enumeration of the installed font families (EnumFontFamiliesExW), as font pickers need it.
//
// Each family of a scalable installed font is reported once, in the order of its name (without
// letter case), with lfFaceName the family name, lfPitchAndFamily FIXED_PITCH or VARIABLE_PITCH,
// lfWeight FW_NORMAL and lfCharSet ANSI_CHARSET, and FontType TRUETYPE_FONTTYPE. A face name in
// the LOGFONTW passed in limits the enumeration to that family (compared without letter case).
// The callback's first argument points at an ENUMLOGFONTEXW; its second is a TEXTMETRICW with
// the weight and pitch only. A callback returning 0 stops the enumeration; the result is the last
// value the callback returned (1 when it was never called).
//
// Left undone: one entry per script and style, bitmap fonts, the DC's device (every family is a
// screen font), and the full name, style and script texts (empty).
#pragma once

#include <string>
#include <vector>

#include "platform/base/win_types.h"
#include "platform/gdi/gdi_types.h"
#include "platform/text/text.h"

namespace win {

inline constexpr int LF_FULLFACESIZE = 64;
inline constexpr DWORD TRUETYPE_FONTTYPE = 0x0004;

struct ENUMLOGFONTEXW {
  LOGFONTW elfLogFont;
  WCHAR elfFullName[LF_FULLFACESIZE] = {};
  WCHAR elfStyle[LF_FACESIZE] = {};
  WCHAR elfScript[LF_FACESIZE] = {};
};

using FONTENUMPROCW = int (*)(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM);

int EnumFontFamiliesExW(HDC dc, const LOGFONTW* logfont, FONTENUMPROCW proc, LPARAM lparam,
                        DWORD flags);

}  // namespace win

namespace win::testing {

struct FontFamily {
  std::u16string name;
  bool fixed_pitch = false;
};
// Makes EnumFontFamiliesExW report exactly these families (in the order given) instead of the
// installed ones, so that tests of font pickers do not depend on the machine's fonts. The
// layer's reset returns to the installed families.
void SetEnumeratedFontFamilies(std::vector<FontFamily> families);

}  // namespace win::testing
