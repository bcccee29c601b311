/*
 * Works out the configuration folder afresh on each call, from a folder set by a test if there is
 * one, then from the environment, then from the password database. The registry and autostart
 * folders are derived from that result, so an override moves both. The override is the only shared
 * state, guarded by a mutex and dropped by the reset hook.
 */
#include "platform/registry/config_home.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <optional>

#include "platform/base/reset.h"
#include "platform/registry/registry_testing.h"

namespace win {

namespace {

struct ConfigHomeState {
  std::mutex mutex;
  std::optional<std::string> from_test;

  ConfigHomeState() {
    detail::RegisterResetHook([this] {
      std::lock_guard lock(mutex);
      from_test.reset();
    });
  }
};

ConfigHomeState& State() {
  static ConfigHomeState state;
  return state;
}

std::string HomeFolder() {
  // A relative or empty HOME is passed over, as the result would otherwise depend on the working
  // directory.
  const char* home = std::getenv("HOME");
  if (home && *home == '/')
    return home;
  if (const passwd* entry = ::getpwuid(::geteuid()); entry && entry->pw_dir)
    return entry->pw_dir;
  return "/";
}

}  // namespace

namespace detail {

std::string ConfigHome() {
  ConfigHomeState& state = State();
  {
    // The lock covers the copy of the override and is released before the environment is read.
    std::lock_guard lock(state.mutex);
    if (state.from_test)
      return *state.from_test;
  }
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg && *xdg == '/')
    return xdg;
  std::string home = HomeFolder();
  // "/home/u/" becomes "/home/u/.config"; a bare "/" is kept and handled below, which avoids
  // "//.config".
  if (home.size() > 1 && home.back() == '/')
    home.pop_back();
  return home == "/" ? "/.config" : home + "/.config";
}

std::string RegistryFolder() {
  return ConfigHome() + "/lingvaro";
}
std::string AutostartFolder() {
  return ConfigHome() + "/autostart";
}

}  // namespace detail

namespace testing {

void SetConfigHome(const std::string& folder) {
  ConfigHomeState& state = State();
  std::lock_guard lock(state.mutex);
  std::string path = folder;
  while (path.size() > 1 && path.back() == '/')
    path.pop_back();
  state.from_test = path;
}

}  // namespace testing

}  // namespace win
