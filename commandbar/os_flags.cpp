/*
 * Keeps four version flags in one process-wide record that CheckOSVersion fills through
 * ApplyOSVersion and the query functions read. The flags are false until then, and a failed
 * version query leaves them as they were.
 */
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
    // The hook resets the record in place, so the pointer held by the static stays valid.
    win::detail::RegisterResetHook([created] { *created = OsFlags(); });
    return created;
  }();
  return *flags;
}

}  // namespace

void CheckOSVersion() {
  win::OSVERSIONINFOA version{};
  // GetVersionExA refuses a record whose size field is not filled in.
  version.dwOSVersionInfoSize = sizeof(version);
  if (win::GetVersionExA(&version))
    ApplyOSVersion(version);
}

void ApplyOSVersion(const win::OSVERSIONINFOA& version) {
  const auto major = version.dwMajorVersion;
  const auto minor = version.dwMinorVersion;
  OsFlags& flags = Flags();
  flags.nt = (version.dwPlatformId & 2) == 2;
  // Version 4.0 sets none of these three, 4.10 only gradient, 5.0 gradient and win2000, 5.1 all
  // three. Version 6.0 passes the xp test through major > 5, although its minor number is 0.
  flags.gradient = major >= 5 || (major == 4 && minor >= 10);
  flags.win2000 = major >= 5;
  flags.xp = major > 5 || (major == 5 && minor >= 1);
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
