// Monitors, the work area, system metrics and system colours (96 dots per inch).
#pragma once

#include "platform/base/sys_colors.h"
#include "platform/base/win_types.h"
#include "platform/gdi/gdi_types.h"
#include "platform/window/window_structs.h"

namespace win {

// These flags settle what a lookup answers when the point, rectangle or window lies on no monitor:
// no handle, the primary monitor, or the nearest one. With MONITOR_DEFAULTTONULL the caller has to
// expect a null HMONITOR.
inline constexpr DWORD MONITOR_DEFAULTTONULL = 0;
inline constexpr DWORD MONITOR_DEFAULTTOPRIMARY = 1;
inline constexpr DWORD MONITOR_DEFAULTTONEAREST = 2;
// A bit in the flags field of MONITORINFO, not a value for the flags parameter of the lookups
// below, although it equals MONITOR_DEFAULTTOPRIMARY.
inline constexpr DWORD MONITORINFOF_PRIMARY = 1;

HMONITOR MonitorFromPoint(POINT point, DWORD flags);
HMONITOR MonitorFromRect(const RECT* rect, DWORD flags);
HMONITOR MonitorFromWindow(HWND hwnd, DWORD flags);
BOOL GetMonitorInfoW(HMONITOR monitor, MONITORINFO* info);

// The action decides what pvparam must point to: a RECT for the work area, a UINT for the hover
// time and the wheel lines, a BOOL for the cues, shadow and flat-menu queries, a NONCLIENTMETRICSW
// or a LOGFONTW for the last two.
inline constexpr UINT SPI_GETWORKAREA = 0x0030;
inline constexpr UINT SPI_SETWORKAREA = 0x002F;
inline constexpr UINT SPI_GETMOUSEHOVERTIME = 0x0066;
inline constexpr UINT SPI_GETWHEELSCROLLLINES = 0x0068;
inline constexpr UINT SPI_GETKEYBOARDCUES = 0x100A;
inline constexpr UINT SPI_GETDROPSHADOW = 0x1024;
inline constexpr UINT SPI_GETFLATMENU = 0x1022;
inline constexpr UINT SPI_GETNONCLIENTMETRICS = 0x0029;
inline constexpr UINT SPI_GETICONTITLELOGFONT = 0x001F;

// The default initialisers fill in cbSize, so a variable declared plainly or with {} already
// carries its size. Zeroing the structure with memset afterwards wipes that out, and cbSize must
// then be set again.
struct NONCLIENTMETRICSW {
  UINT cbSize = sizeof(NONCLIENTMETRICSW);
  int iBorderWidth = 0;
  int iScrollWidth = 0;
  int iScrollHeight = 0;
  int iCaptionWidth = 0;
  int iCaptionHeight = 0;
  LOGFONTW lfCaptionFont{};
  int iSmCaptionWidth = 0;
  int iSmCaptionHeight = 0;
  LOGFONTW lfSmCaptionFont{};
  int iMenuWidth = 0;
  int iMenuHeight = 0;
  LOGFONTW lfMenuFont{};
  LOGFONTW lfStatusFont{};
  LOGFONTW lfMessageFont{};
};
// Supports the values above; the system fonts are 8-point Tahoma (SPI_SETWORKAREA changes the
// primary monitor's work area and, with SPIF_SENDCHANGE, broadcasts WM_SETTINGCHANGE).
BOOL SystemParametersInfoW(UINT action, UINT uparam, LPVOID pvparam, UINT winini);
// Only the name is ANSI: pvparam passes through unconverted, so a caller asking for fonts must
// supply the wide NONCLIENTMETRICSW or LOGFONTW here too.
inline BOOL SystemParametersInfoA(UINT action, UINT uparam, LPVOID pvparam, UINT winini) {
  return SystemParametersInfoW(action, uparam, pvparam, winini);
}

inline constexpr int SM_CXSCREEN = 0;
inline constexpr int SM_CYSCREEN = 1;
inline constexpr int SM_CXVSCROLL = 2;
inline constexpr int SM_CYHSCROLL = 3;
inline constexpr int SM_CYCAPTION = 4;
inline constexpr int SM_CXBORDER = 5;
inline constexpr int SM_CYBORDER = 6;
inline constexpr int SM_CXDLGFRAME = 7;
inline constexpr int SM_CYDLGFRAME = 8;
// Second names for indexes 7 and 8, so a switch over metrics can list only one name of each pair;
// both would be duplicate case labels.
inline constexpr int SM_CXFIXEDFRAME = 7;
inline constexpr int SM_CYFIXEDFRAME = 8;
inline constexpr int SM_CYVTHUMB = 9;
inline constexpr int SM_CXHTHUMB = 10;
inline constexpr int SM_CXICON = 11;
inline constexpr int SM_CYICON = 12;
inline constexpr int SM_CXCURSOR = 13;
inline constexpr int SM_CYCURSOR = 14;
inline constexpr int SM_CYMENU = 15;
// The client area of a maximised window on the primary monitor, hence smaller than SM_CXSCREEN by
// SM_CYSCREEN where a caption or taskbar takes room.
inline constexpr int SM_CXFULLSCREEN = 16;
inline constexpr int SM_CYFULLSCREEN = 17;
inline constexpr int SM_CYVSCROLL = 20;
inline constexpr int SM_CXHSCROLL = 21;
inline constexpr int SM_SWAPBUTTON = 23;
inline constexpr int SM_CXMIN = 28;
inline constexpr int SM_CYMIN = 29;
inline constexpr int SM_CXSIZE = 30;
inline constexpr int SM_CYSIZE = 31;
inline constexpr int SM_CXFRAME = 32;
inline constexpr int SM_CYFRAME = 33;
// The same indexes as SM_CXFRAME and SM_CYFRAME, under the names for a sizable border.
inline constexpr int SM_CXSIZEFRAME = 32;
inline constexpr int SM_CYSIZEFRAME = 33;
inline constexpr int SM_CXMINTRACK = 34;
inline constexpr int SM_CYMINTRACK = 35;
inline constexpr int SM_CXDOUBLECLK = 36;
inline constexpr int SM_CYDOUBLECLK = 37;
inline constexpr int SM_CXEDGE = 45;
inline constexpr int SM_CYEDGE = 46;
inline constexpr int SM_CXSMICON = 49;
inline constexpr int SM_CYSMICON = 50;
inline constexpr int SM_CYSMCAPTION = 51;
inline constexpr int SM_CXMAXTRACK = 59;
inline constexpr int SM_CYMAXTRACK = 60;
inline constexpr int SM_CXMAXIMIZED = 61;
inline constexpr int SM_CYMAXIMIZED = 62;
inline constexpr int SM_CXDRAG = 68;
inline constexpr int SM_CYDRAG = 69;
inline constexpr int SM_CXMENUCHECK = 71;
inline constexpr int SM_CYMENUCHECK = 72;
inline constexpr int SM_MOUSEWHEELPRESENT = 75;
// The origin of the rectangle around all monitors. It is negative when a monitor stands left of or
// above the primary one, so neither zero nor a negative value means failure.
inline constexpr int SM_XVIRTUALSCREEN = 76;
inline constexpr int SM_YVIRTUALSCREEN = 77;
inline constexpr int SM_CXVIRTUALSCREEN = 78;
inline constexpr int SM_CYVIRTUALSCREEN = 79;
inline constexpr int SM_CMONITORS = 80;
int GetSystemMetrics(int index);

// A brush of system colour n, owned by the layer (DeleteObject on it is harmless).
HBRUSH GetSysColorBrush(int index);
// Changes system colours and broadcasts WM_SYSCOLORCHANGE to the top-level windows.
BOOL SetSysColors(int count, const int* indexes, const COLORREF* colors);

}  // namespace win
