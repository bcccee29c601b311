// The running program: its executable's path and its version as the system reports it.
#pragma once

#include "platform/base/win_types.h"

namespace win {

// Executables carry no suffix on this platform; code that appends one uses this.
inline constexpr const char16_t* kExecutableSuffix = u"";
inline constexpr char16_t kPathSeparator = u'/';

// The path of the running executable (hModule is ignored: the program is one module). A buffer
// too small receives the truncated, NUL-terminated path, the result is nSize and the last error
// ERROR_INSUFFICIENT_BUFFER.
DWORD GetModuleFileNameW(HMODULE hModule, LPWSTR lpFilename, DWORD nSize);
DWORD GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize);

inline constexpr DWORD VER_PLATFORM_WIN32s = 0;
inline constexpr DWORD VER_PLATFORM_WIN32_WINDOWS = 1;
inline constexpr DWORD VER_PLATFORM_WIN32_NT = 2;

struct OSVERSIONINFOA {
  DWORD dwOSVersionInfoSize;
  DWORD dwMajorVersion;
  DWORD dwMinorVersion;
  DWORD dwBuildNumber;
  DWORD dwPlatformId;
  CHAR szCSDVersion[128];
};

struct OSVERSIONINFOW {
  DWORD dwOSVersionInfoSize;
  DWORD dwMajorVersion;
  DWORD dwMinorVersion;
  DWORD dwBuildNumber;
  DWORD dwPlatformId;
  WCHAR szCSDVersion[128];
};

// Reports the NT family, version 5.1, so the wide, gradient, layered-window, alpha and theme
// paths of the program run. dwOSVersionInfoSize must be set to the structure's size.
BOOL GetVersionExA(OSVERSIONINFOA* lpVersionInformation);
BOOL GetVersionExW(OSVERSIONINFOW* lpVersionInformation);

}  // namespace win
