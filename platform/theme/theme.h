// Visual styles: a simple built-in style that draws push buttons and tool-bar parts, so that
// code paths that use themes run and can be seen. Tests can switch theming off
// (theme_testing.h), which makes the layer look like an unthemed system.
#pragma once

#include "platform/base/unique_handle.h"
#include "platform/base/win_types.h"
#include "platform/gdi/hresult.h"

namespace win {

// "Button" parts and push-button states.
inline constexpr int BP_PUSHBUTTON = 1;
inline constexpr int PBS_NORMAL = 1;
inline constexpr int PBS_HOT = 2;
inline constexpr int PBS_PRESSED = 3;
inline constexpr int PBS_DISABLED = 4;
inline constexpr int PBS_DEFAULTED = 5;

// "TOOLBAR" parts and states.
inline constexpr int TP_BUTTON = 1;
inline constexpr int TP_DROPDOWNBUTTON = 2;
inline constexpr int TP_SPLITBUTTON = 3;
inline constexpr int TP_SPLITBUTTONDROPDOWN = 4;
inline constexpr int TP_SEPARATOR = 5;
inline constexpr int TP_SEPARATORVERT = 6;
inline constexpr int TS_NORMAL = 1;
inline constexpr int TS_HOT = 2;
inline constexpr int TS_PRESSED = 3;
inline constexpr int TS_DISABLED = 4;
inline constexpr int TS_CHECKED = 5;
inline constexpr int TS_HOTCHECKED = 6;

BOOL IsAppThemed();
BOOL IsThemeActive();
// class_list is one or more class names separated by ';' ("Button", "TOOLBAR", "ExplorerBar",
// in any case); null when theming is off or no class is known.
HTHEME OpenThemeData(HWND window, LPCWSTR class_list);
HRESULT CloseThemeData(HTHEME theme);
// A theme handle closed when its owner goes (see platform/base/unique_handle.h).
using OwnedTheme = UniqueHandle<HTHEME, &CloseThemeData>;
// Draws a part in `rect`, limited to `clip` when it is given.
HRESULT DrawThemeBackground(HTHEME theme, HDC dc, int part, int state, const RECT* rect,
                            const RECT* clip);
// A new region (the caller deletes it) of the pixels the part covers in rect.
HRESULT GetThemeBackgroundRegion(HTHEME theme, HDC dc, int part, int state, const RECT* rect,
                                 HRGN* region);
// The style's file, colour scheme ("NormalColor") and size names; any buffer may be null.
HRESULT GetCurrentThemeName(LPWSTR file, int file_chars, LPWSTR color, int color_chars, LPWSTR size,
                            int size_chars);

}  // namespace win
