/*
 * Keeps one process-wide copy of the settings behind a mutex; readers get their own copy, so a
 * later change never alters settings already fetched.
 */
#include "platform/net/http_settings.h"

#include <mutex>

#include "platform/base/reset.h"

namespace win {

namespace {

struct SettingsState {
  std::mutex mutex;
  HttpSettings settings;

  SettingsState() {
    // Registered on first use; until then there is nothing to restore.
    detail::RegisterResetHook([this] {
      std::lock_guard lock(mutex);
      settings = HttpSettings();
    });
  }
};

SettingsState& State() {
  static SettingsState state;
  return state;
}

}  // namespace

HttpSettings GetHttpSettings() {
  std::lock_guard lock(State().mutex);
  return State().settings;
}

void SetHttpSettings(const HttpSettings& settings) {
  std::lock_guard lock(State().mutex);
  State().settings = settings;
}

}  // namespace win
