// The core's settings and resources over the application framework.
#pragma once

#include <string>

#include "core/services.h"

namespace core {

// The framework's current per-user settings store, under the application's title (or the title
// given).
class FrameworkSettingsStore : public SettingsStore {
 public:
  FrameworkSettingsStore() = default;
  explicit FrameworkSettingsStore(std::u16string app_title) : app_title_(std::move(app_title)) {}

  std::u16string GetSetting(std::u16string_view section, std::u16string_view key,
                            std::u16string_view default_value) override;
  void SaveSetting(std::u16string_view section, std::u16string_view key,
                   std::u16string_view value) override;

 private:
  std::u16string AppTitle() const;

  std::u16string app_title_;  // empty: the application's title
};

// The resources linked into the program.
class FrameworkResources : public ResourceSource {
 public:
  std::optional<std::string> LoadResourceBytes(std::u16string_view name,
                                               std::u16string_view type) override;
};

}  // namespace core
