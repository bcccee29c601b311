// "tooltips_class32": a tip window that shows a tool's text near the pointer.
//
// A tool added with TTF_SUBCLASS has its window's mouse messages watched by the tip itself: the
// pointer resting on the tool for the hover delay (GetDoubleClickTime(), on the layer's clock)
// shows the tip below the pointer; leaving the tool, pressing a button or the pop-up time (ten
// times the delay) hides it. Without TTS_ALWAYSTIP the tip shows only while the tool's top-level
// window is active. TTS_NOPREFIX shows "&" as it stands; TTS_BALLOON draws a rounded balloon
// with a stem; WS_EX_LAYOUTRTL lays the tip out right to left. TTM_SETMAXTIPWIDTH wraps the text
// at that width (line breaks in the text always start a new line). A title (TTM_SETTITLEW) shows
// in bold above the text, after the icon TTI_INFO, TTI_WARNING or TTI_ERROR. With CS_DROPSHADOW
// on the class, the layer draws a shadow under a shown tip.
//
// The tip window is owned by the window given as parent at creation and goes with it.
// Registered by InitCommonControlsEx (ICC_BAR_CLASSES and the other tool-tip groups).
#pragma once

#include "platform/base/win_types.h"
#include "platform/window/message_ids.h"

namespace win {

inline constexpr const char16_t* TOOLTIPS_CLASSW = u"tooltips_class32";

inline constexpr DWORD TTS_ALWAYSTIP = 0x01;
inline constexpr DWORD TTS_NOPREFIX = 0x02;
inline constexpr DWORD TTS_NOANIMATE = 0x10;
inline constexpr DWORD TTS_NOFADE = 0x20;
inline constexpr DWORD TTS_BALLOON = 0x40;

inline constexpr UINT TTF_IDISHWND = 0x0001;
inline constexpr UINT TTF_CENTERTIP = 0x0002;
inline constexpr UINT TTF_RTLREADING = 0x0004;
inline constexpr UINT TTF_SUBCLASS = 0x0010;

inline constexpr UINT TTM_ACTIVATE = WM_USER + 1;
inline constexpr UINT TTM_SETDELAYTIME = WM_USER + 3;
inline constexpr UINT TTM_RELAYEVENT = WM_USER + 7;  // lParam a MSG* of the tool's mouse message
inline constexpr UINT TTM_GETTOOLCOUNT = WM_USER + 13;
inline constexpr UINT TTM_SETTIPBKCOLOR = WM_USER + 19;
inline constexpr UINT TTM_SETTIPTEXTCOLOR = WM_USER + 20;
inline constexpr UINT TTM_GETDELAYTIME = WM_USER + 21;
inline constexpr UINT TTM_GETTIPBKCOLOR = WM_USER + 22;
inline constexpr UINT TTM_GETTIPTEXTCOLOR = WM_USER + 23;
inline constexpr UINT TTM_SETMAXTIPWIDTH = WM_USER + 24;
inline constexpr UINT TTM_GETMAXTIPWIDTH = WM_USER + 25;
inline constexpr UINT TTM_POP = WM_USER + 28;
inline constexpr UINT TTM_SETTITLEW = WM_USER + 33;
inline constexpr UINT TTM_ADDTOOLW = WM_USER + 50;
inline constexpr UINT TTM_DELTOOLW = WM_USER + 51;

// TTM_SETDELAYTIME / TTM_GETDELAYTIME
inline constexpr WPARAM TTDT_AUTOMATIC = 0;
inline constexpr WPARAM TTDT_RESHOW = 1;
inline constexpr WPARAM TTDT_AUTOPOP = 2;
inline constexpr WPARAM TTDT_INITIAL = 3;

// Title icons.
inline constexpr WPARAM TTI_NONE = 0;
inline constexpr WPARAM TTI_INFO = 1;
inline constexpr WPARAM TTI_WARNING = 2;
inline constexpr WPARAM TTI_ERROR = 3;

struct TOOLINFOW {
  UINT cbSize = sizeof(TOOLINFOW);
  UINT uFlags = 0;
  HWND hwnd = nullptr;
  UINT_PTR uId = 0;
  RECT rect{};
  HINSTANCE hinst = nullptr;
  LPWSTR lpszText = nullptr;
  LPARAM lParam = 0;
  void* lpReserved = nullptr;
};

namespace detail {
// Registers the class (global); used by InitCommonControlsEx.
void RegisterTooltipClass();
}  // namespace detail

}  // namespace win
