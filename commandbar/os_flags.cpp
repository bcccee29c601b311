#include "commandbar/os_flags.h"

#include "platform/base/reset.h"

namespace commandbar {
namespace {

struct OsFlags {
  bool nt = false;
  bool gradient = false;
  bool win2000 = false;
  bool xp = false;
};

OsFlags& Flags() {
  static OsFlags* flags = [] {
    auto* created = new OsFlags();
    win::detail::RegisterResetHook([created] { *created = OsFlags(); });
    return created;
  }();
  return *flags;
}

}  // namespace

void CheckOSVersion() {
  win::OSVERSIONINFOA version{};
  version.dwOSVersionInfoSize = sizeof(version);
  if (win::GetVersionExA(&version))
    ApplyOSVersion(version);
}

void ApplyOSVersion(const win::OSVERSIONINFOA& version) {
  OsFlags& flags = Flags();
  flags.nt = (version.dwPlatformId & 2) == 2;
  const auto major = version.dwMajorVersion;
  const auto minor = version.dwMinorVersion;
  if (major > 5) {
    flags.gradient = flags.win2000 = flags.xp = true;
  } else if (major == 5) {
    flags.gradient = flags.win2000 = true;
    if (minor >= 1)
      flags.xp = true;
  } else if (major == 4 && minor >= 10) {
    flags.gradient = true;
  }
}

bool IsNT() {
  return Flags().nt;
}
bool GradientSupported() {
  return Flags().gradient;
}
bool IsWin2000OrLater() {
  return Flags().win2000;
}
bool IsXPOrLater() {
  return Flags().xp;
}

}  // namespace commandbar
