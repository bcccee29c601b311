// The system "Static" window class: a text label (SS_LEFT, SS_CENTER, SS_RIGHT, words wrapped,
// "&" marking an access key unless SS_NOPREFIX) or an owner-drawn area (SS_OWNERDRAW: every paint
// sends WM_DRAWITEM with ODT_STATIC to the parent, or to the owner of a popup).
//
// Colours and the background brush come from the parent's answer to WM_CTLCOLORSTATIC. Without
// SS_NOTIFY a Static is transparent to the mouse (clicks reach the window below); with it, clicks
// and double clicks reach the parent as WM_COMMAND with STN_CLICKED and STN_DBLCLK, and enabling
// or disabling it sends STN_ENABLE / STN_DISABLE.
#pragma once

#include "platform/base/win_types.h"
#include "platform/controls/static/owner_draw.h"

namespace win {

inline constexpr char16_t kStaticClassName[] = u"Static";

inline constexpr DWORD SS_LEFT = 0x0000;
inline constexpr DWORD SS_CENTER = 0x0001;
inline constexpr DWORD SS_RIGHT = 0x0002;
inline constexpr DWORD SS_SIMPLE = 0x000B;
inline constexpr DWORD SS_LEFTNOWORDWRAP = 0x000C;
inline constexpr DWORD SS_OWNERDRAW = 0x000D;
inline constexpr DWORD SS_TYPEMASK = 0x001F;
inline constexpr DWORD SS_NOPREFIX = 0x0080;
inline constexpr DWORD SS_NOTIFY = 0x0100;
inline constexpr DWORD SS_CENTERIMAGE = 0x0200;

inline constexpr WORD STN_CLICKED = 0;
inline constexpr WORD STN_DBLCLK = 1;
inline constexpr WORD STN_ENABLE = 2;
inline constexpr WORD STN_DISABLE = 3;

}  // namespace win

namespace win::detail {

// Registers "Static" as a global class; harmless when it is registered already.
void RegisterStaticClass();

}  // namespace win::detail
