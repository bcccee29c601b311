/*
 * Checks the names of a settings call and forwards it to the store installed at that moment. Until
 * another is installed, and after a reset, that is a fresh in-memory store, so settings calls work
 * without any set-up.
 */
#include "framework/settings_store.h"

#include <mutex>

#include "framework/in_memory_settings_store.h"
#include "framework/runtime_error.h"
#include "platform/base/reset.h"

namespace framework {

namespace {

struct CurrentStore {
  std::mutex mutex;
  std::shared_ptr<SettingsStore> store = std::make_shared<InMemorySettingsStore>();
};

CurrentStore& Current() {
  static CurrentStore current;
  // Registered once, on first use. The hook calls SetSettingsStore, which comes back through this
  // function, by then fully initialised.
  static const bool hooked = [] {
    win::detail::RegisterResetHook([] { SetSettingsStore(nullptr); });
    return true;
  }();
  (void)hooked;
  return current;
}

// Returns a shared copy, so the lock is held only for the copying. A store replaced during a call
// stays alive until that call ends, and the mutex does not serialise the calls on the store
// itself.
std::shared_ptr<SettingsStore> Store() {
  CurrentStore& current = Current();
  std::lock_guard lock(current.mutex);
  return current.store;
}

void CheckNames(std::u16string_view app, std::u16string_view section, bool keyNeeded,
                std::u16string_view key) {
  if (app.empty() || section.empty() || (keyNeeded && key.empty())) {
    Raise(kErrInvalidProcedureCall);
  }
}

}  // namespace

void SetSettingsStore(std::shared_ptr<SettingsStore> store) {
  CurrentStore& current = Current();
  std::lock_guard lock(current.mutex);
  current.store = store ? std::move(store) : std::make_shared<InMemorySettingsStore>();
}

std::shared_ptr<SettingsStore> CurrentSettingsStore() {
  return Store();
}

std::u16string GetSetting(std::u16string_view app, std::u16string_view section,
                          std::u16string_view key, std::u16string_view defaultValue) {
  CheckNames(app, section, true, key);
  return Store()->Get(app, section, key, defaultValue);
}

void SaveSetting(std::u16string_view app, std::u16string_view section, std::u16string_view key,
                 std::u16string_view value) {
  CheckNames(app, section, true, key);
  Store()->Save(app, section, key, value);
}

void DeleteSetting(std::u16string_view app, std::u16string_view section, std::u16string_view key) {
  // The key may be empty here, unlike in the other two calls: the registry store then deletes the
  // whole section.
  CheckNames(app, section, false, key);
  Store()->Delete(app, section, key);
}

}  // namespace framework
