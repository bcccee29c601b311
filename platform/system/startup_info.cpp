#include "platform/system/startup_info.h"

#include <cstdlib>
#include <cstring>

namespace win {

void GetStartupInfoW(STARTUPINFOW* lpStartupInfo) {
  if (!lpStartupInfo)
    return;
  std::memset(lpStartupInfo, 0, sizeof(*lpStartupInfo));
  lpStartupInfo->cb = sizeof(*lpStartupInfo);
  const char* show = std::getenv(detail::kShowWindowVariable);
  if (!show || !*show)
    return;
  char* end = nullptr;
  const unsigned long value = std::strtoul(show, &end, 10);
  if (end && *end == '\0' && value <= 0xFFFF) {
    lpStartupInfo->dwFlags = STARTF_USESHOWWINDOW;
    lpStartupInfo->wShowWindow = static_cast<WORD>(value);
  }
}

}  // namespace win
