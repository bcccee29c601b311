// "msctls_progress32": a bar that fills from its range's low end to the position.
//
// The range starts at 0..100 with the position 0 and a step of 10. Positions are clamped into
// the range; PBM_STEPIT past the high end starts again from the low end. The bar shows no text.
#pragma once

#include "platform/base/win_types.h"
#include "platform/window/message_ids.h"

namespace win {

inline constexpr const char16_t* PROGRESS_CLASSW = u"msctls_progress32";

inline constexpr DWORD PBS_SMOOTH = 0x01;

inline constexpr UINT PBM_SETRANGE = WM_USER + 1;    // lParam MAKELPARAM(low, high); old range
inline constexpr UINT PBM_SETPOS = WM_USER + 2;      // wParam position; old position
inline constexpr UINT PBM_DELTAPOS = WM_USER + 3;    // wParam signed change; old position
inline constexpr UINT PBM_SETSTEP = WM_USER + 4;     // wParam step; old step
inline constexpr UINT PBM_STEPIT = WM_USER + 5;      // old position
inline constexpr UINT PBM_SETRANGE32 = WM_USER + 6;  // wParam low, lParam high; old range
inline constexpr UINT PBM_GETRANGE = WM_USER + 7;  // wParam TRUE low / FALSE high; lParam PBRANGE*
inline constexpr UINT PBM_GETPOS = WM_USER + 8;

struct PBRANGE {
  int iLow = 0;
  int iHigh = 0;
};

namespace detail {
// Registers the class (global); used by InitCommonControlsEx.
void RegisterProgressClass();
}  // namespace detail

}  // namespace win
