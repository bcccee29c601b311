// The start-up information a program was started with: its starter's show state for the first
// window. It travels in the environment variable LINGVARO_SHOW_WINDOW, which the layer's process
// start sets (and removes for any other child, so it never reaches a grandchild).
#pragma once

#include "platform/base/win_types.h"

namespace win {

inline constexpr DWORD STARTF_USESHOWWINDOW = 0x00000001;

struct STARTUPINFOW {
  DWORD cb;
  LPWSTR lpReserved;
  LPWSTR lpDesktop;
  LPWSTR lpTitle;
  DWORD dwX;
  DWORD dwY;
  DWORD dwXSize;
  DWORD dwYSize;
  DWORD dwXCountChars;
  DWORD dwYCountChars;
  DWORD dwFillAttribute;
  DWORD dwFlags;
  WORD wShowWindow;
  WORD cbReserved2;
  BYTE* lpReserved2;
  HANDLE hStdInput;
  HANDLE hStdOutput;
  HANDLE hStdError;
};

// dwFlags has STARTF_USESHOWWINDOW and wShowWindow the state when the starter gave one.
void GetStartupInfoW(STARTUPINFOW* lpStartupInfo);

namespace detail {
inline constexpr char kShowWindowVariable[] = "LINGVARO_SHOW_WINDOW";
}  // namespace detail

}  // namespace win
