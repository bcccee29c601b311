// The core's settings and resources over the application framework.
#pragma once

#include <string>

#include "core/services.h"

namespace core {

// The application title under which the translator keeps its settings.
inline constexpr std::u16string_view kSettingsAppTitle = u"Lingvaro";

// The framework's current per-user settings store, under one application title.
class FrameworkSettingsStore : public SettingsStore {
 public:
  explicit FrameworkSettingsStore(std::u16string app_title = std::u16string(kSettingsAppTitle))
      : app_title_(std::move(app_title)) {}

  std::u16string GetSetting(std::u16string_view section, std::u16string_view key,
                            std::u16string_view default_value) override;
  void SaveSetting(std::u16string_view section, std::u16string_view key,
                   std::u16string_view value) override;

 private:
  std::u16string app_title_;
};

// The resources linked into the program.
class FrameworkResources : public ResourceSource {
 public:
  std::optional<std::string> LoadResourceBytes(std::u16string_view name,
                                               std::u16string_view type) override;
};

}  // namespace core
