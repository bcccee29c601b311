// A settings store held in memory: the store of tests, and the process's store until the
// registry-backed one is installed.
#pragma once

#include <map>
#include <string>

#include "framework/settings_store.h"

namespace framework {

class InMemorySettingsStore : public SettingsStore {
 public:
  std::u16string Get(std::u16string_view app, std::u16string_view section, std::u16string_view key,
                     std::u16string_view defaultValue) const override;
  void Save(std::u16string_view app, std::u16string_view section, std::u16string_view key,
            std::u16string_view value) override;
  void Delete(std::u16string_view app, std::u16string_view section,
              std::u16string_view key) override;

 private:
  using Keys = std::map<std::u16string, std::u16string>;  // folded key -> value
  static std::u16string SectionName(std::u16string_view app, std::u16string_view section);

  std::map<std::u16string, Keys> sections_;  // folded "app\section" -> keys
};

}  // namespace framework
