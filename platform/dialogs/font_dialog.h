// The font dialog. It is answered the way the file dialogs are (file_dialog.h): by the test
// responder headless, by a display backend when one is installed (the layer's drawn dialog,
// drawn_font_dialog.h), else cancelled at once.
#pragma once

#include "platform/base/win_types.h"
#include "platform/dialogs/common_dialog_error.h"
#include "platform/gdi/gdi_types.h"

namespace win {

using LPCFHOOKPROC = UINT_PTR (*)(HWND, UINT, WPARAM, LPARAM);

struct CHOOSEFONTW {
  DWORD lStructSize = 0;
  HWND hwndOwner = nullptr;
  HDC hDC = nullptr;
  LOGFONTW* lpLogFont = nullptr;  // in with CF_INITTOLOGFONTSTRUCT; out: the chosen font
  INT iPointSize = 0;             // out: tenths of a point
  DWORD Flags = 0;
  COLORREF rgbColors = 0;  // in and out with CF_EFFECTS
  LPARAM lCustData = 0;
  LPCFHOOKPROC lpfnHook = nullptr;
  LPCWSTR lpTemplateName = nullptr;
  HINSTANCE hInstance = nullptr;
  LPWSTR lpszStyle = nullptr;
  WORD nFontType = 0;
  INT nSizeMin = 0;  // points, with CF_LIMITSIZE
  INT nSizeMax = 0;
};

struct CHOOSEFONTA {
  DWORD lStructSize = 0;
  HWND hwndOwner = nullptr;
  HDC hDC = nullptr;
  LOGFONTA* lpLogFont = nullptr;
  INT iPointSize = 0;
  DWORD Flags = 0;
  COLORREF rgbColors = 0;
  LPARAM lCustData = 0;
  LPCFHOOKPROC lpfnHook = nullptr;
  LPCSTR lpTemplateName = nullptr;
  HINSTANCE hInstance = nullptr;
  LPSTR lpszStyle = nullptr;
  WORD nFontType = 0;
  INT nSizeMin = 0;
  INT nSizeMax = 0;
};

inline constexpr DWORD CF_SCREENFONTS = 0x00000001;
inline constexpr DWORD CF_PRINTERFONTS = 0x00000002;
inline constexpr DWORD CF_BOTH = CF_SCREENFONTS | CF_PRINTERFONTS;
inline constexpr DWORD CF_SHOWHELP = 0x00000004;
inline constexpr DWORD CF_ENABLEHOOK = 0x00000008;
inline constexpr DWORD CF_ENABLETEMPLATE = 0x00000010;
inline constexpr DWORD CF_ENABLETEMPLATEHANDLE = 0x00000020;
inline constexpr DWORD CF_INITTOLOGFONTSTRUCT = 0x00000040;
inline constexpr DWORD CF_USESTYLE = 0x00000080;
inline constexpr DWORD CF_EFFECTS = 0x00000100;  // underline, strike-out and colour offered
inline constexpr DWORD CF_APPLY = 0x00000200;
inline constexpr DWORD CF_ANSIONLY = 0x00000400;
inline constexpr DWORD CF_SCRIPTSONLY = CF_ANSIONLY;
inline constexpr DWORD CF_NOVECTORFONTS = 0x00000800;
inline constexpr DWORD CF_NOSIMULATIONS = 0x00001000;
inline constexpr DWORD CF_LIMITSIZE = 0x00002000;  // sizes limited to nSizeMin..nSizeMax
inline constexpr DWORD CF_FIXEDPITCHONLY = 0x00004000;
inline constexpr DWORD CF_FORCEFONTEXIST = 0x00010000;
inline constexpr DWORD CF_SCALABLEONLY = 0x00020000;
inline constexpr DWORD CF_TTONLY = 0x00040000;
inline constexpr DWORD CF_NOFACESEL = 0x00080000;
inline constexpr DWORD CF_NOSTYLESEL = 0x00100000;
inline constexpr DWORD CF_NOSIZESEL = 0x00200000;
inline constexpr DWORD CF_SELECTSCRIPT = 0x00400000;
inline constexpr DWORD CF_NOSCRIPTSEL = 0x00800000;
inline constexpr DWORD CF_NOVERTFONTS = 0x01000000;

inline constexpr WORD BOLD_FONTTYPE = 0x0100;
inline constexpr WORD ITALIC_FONTTYPE = 0x0200;
inline constexpr WORD REGULAR_FONTTYPE = 0x0400;
inline constexpr WORD SCREEN_FONTTYPE = 0x2000;

// TRUE when the user chose a font: lpLogFont holds it (lfHeight the negative character height
// in pixels at 96 dpi), iPointSize its size in tenths of a point, nFontType its kind and, with
// CF_EFFECTS, rgbColors its colour. FALSE with CommDlgExtendedError() 0 when cancelled, else
// CDERR_STRUCTSIZE, CDERR_INITIALIZATION (no LOGFONT), CDERR_NOHINSTANCE / CDERR_NOHOOK,
// CDERR_DIALOGFAILURE (an owner that is not a window), CFERR_MAXLESSTHANMIN or, from a dialog
// that is shown, CFERR_NOFONTS (no installed font to offer).
BOOL ChooseFontW(CHOOSEFONTW* lpcf);
// The same with the face name in the ANSI code page.
BOOL ChooseFontA(CHOOSEFONTA* lpcf);

}  // namespace win
