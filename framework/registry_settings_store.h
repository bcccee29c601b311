// The per-user settings store kept in the registry: each application title and section is the
// key <root>\<app>\<section> under HKEY_CURRENT_USER, and each setting a text value (REG_SZ) of
// that key. The program installs it at start-up with SetSettingsStore.
#pragma once

#include <string>

#include "framework/settings_store.h"

namespace framework {

class RegistrySettingsStore : public SettingsStore {
 public:
  static constexpr const char16_t* kDefaultRoot = u"Software\\Application Settings";

  explicit RegistrySettingsStore(std::u16string root = kDefaultRoot);

  // A value that is absent or not a text gives the default.
  std::u16string Get(std::u16string_view app, std::u16string_view section, std::u16string_view key,
                     std::u16string_view defaultValue) const override;
  // Raises Path/File access error (75) when the registry refuses the write.
  void Save(std::u16string_view app, std::u16string_view section, std::u16string_view key,
            std::u16string_view value) override;
  void Delete(std::u16string_view app, std::u16string_view section,
              std::u16string_view key) override;

 private:
  std::u16string SectionPath(std::u16string_view app, std::u16string_view section) const;

  std::u16string root_;
};

}  // namespace framework
