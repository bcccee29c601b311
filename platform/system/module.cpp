#include "platform/system/module.h"

#include <unistd.h>

#include <cstring>
#include <string>

#include "platform/system/code_pages.h"
#include "platform/system/last_error.h"
#include "platform/system/path_text.h"

namespace win {

namespace {

std::string ExecutablePath() {
  std::string path(4096, '\0');
  ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size());
  if (n <= 0)
    return {};
  path.resize(static_cast<std::size_t>(n));
  return path;
}

template <typename Char>
DWORD CopyTruncated(const std::basic_string<Char>& text, DWORD size, Char* buffer) {
  if (!buffer || size == 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  if (text.size() + 1 > size) {
    std::memcpy(buffer, text.data(), (size - 1) * sizeof(Char));
    buffer[size - 1] = Char(0);
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
  }
  std::memcpy(buffer, text.data(), text.size() * sizeof(Char));
  buffer[text.size()] = Char(0);
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(text.size());
}

template <typename Info>
bool FillVersion(Info* info) {
  if (!info || info->dwOSVersionInfoSize < sizeof(Info)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return false;
  }
  info->dwMajorVersion = 5;
  info->dwMinorVersion = 1;
  info->dwBuildNumber = 2600;
  info->dwPlatformId = VER_PLATFORM_WIN32_NT;
  return true;
}

}  // namespace

DWORD GetModuleFileNameW(HMODULE, LPWSTR lpFilename, DWORD nSize) {
  return CopyTruncated(detail::WideFromPath(ExecutablePath()), nSize, lpFilename);
}

DWORD GetModuleFileNameA(HMODULE, LPSTR lpFilename, DWORD nSize) {
  return CopyTruncated(WideToMultiByte(detail::WideFromPath(ExecutablePath()), CP_ACP), nSize,
                       lpFilename);
}

BOOL GetVersionExA(OSVERSIONINFOA* lpVersionInformation) {
  if (!FillVersion(lpVersionInformation))
    return FALSE;
  std::memset(lpVersionInformation->szCSDVersion, 0, sizeof(lpVersionInformation->szCSDVersion));
  return TRUE;
}

BOOL GetVersionExW(OSVERSIONINFOW* lpVersionInformation) {
  if (!FillVersion(lpVersionInformation))
    return FALSE;
  std::memset(lpVersionInformation->szCSDVersion, 0, sizeof(lpVersionInformation->szCSDVersion));
  return TRUE;
}

}  // namespace win
