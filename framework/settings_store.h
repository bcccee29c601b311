// The per-user settings store: texts by application title, section and key. Names are matched
// without regard to letter case. The process has one current store: an in-memory one until the
// program installs the registry-backed one (RegistrySettingsStore) at start-up, so tests never
// touch the user's settings unless they ask to.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace framework {

class SettingsStore {
 public:
  virtual ~SettingsStore() = default;

  // The stored text, or `defaultValue` when the key is absent.
  virtual std::u16string Get(std::u16string_view app, std::u16string_view section,
                             std::u16string_view key, std::u16string_view defaultValue) const = 0;
  virtual void Save(std::u16string_view app, std::u16string_view section, std::u16string_view key,
                    std::u16string_view value) = 0;
  // Deletes one key, or the whole section when `key` is empty. Deleting what is absent does
  // nothing.
  virtual void Delete(std::u16string_view app, std::u16string_view section,
                      std::u16string_view key) = 0;
};

// Replaces the current store; null restores a fresh in-memory store. The layer's reset does the
// same.
void SetSettingsStore(std::shared_ptr<SettingsStore> store);
std::shared_ptr<SettingsStore> CurrentSettingsStore();

// The program's calls. An empty application title or section, or an empty key where one is
// needed, raises Invalid procedure call (5).
std::u16string GetSetting(std::u16string_view app, std::u16string_view section,
                          std::u16string_view key, std::u16string_view defaultValue = {});
void SaveSetting(std::u16string_view app, std::u16string_view section, std::u16string_view key,
                 std::u16string_view value);
void DeleteSetting(std::u16string_view app, std::u16string_view section,
                   std::u16string_view key = {});

}  // namespace framework
