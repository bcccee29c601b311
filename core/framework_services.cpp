/*
 * Adapts the framework's settings and linked resources to the core's interfaces, so that core code
 * can work without calling the framework itself.
 */
#include "core/framework_services.h"

#include "framework/app.h"
#include "framework/resources.h"
#include "framework/settings_store.h"

namespace core {

std::u16string FrameworkSettingsStore::GetSetting(std::u16string_view section,
                                                  std::u16string_view key,
                                                  std::u16string_view default_value) {
  return framework::GetSetting(AppTitle(), section, key, default_value);
}

void FrameworkSettingsStore::SaveSetting(std::u16string_view section, std::u16string_view key,
                                         std::u16string_view value) {
  framework::SaveSetting(AppTitle(), section, key, value);
}

std::u16string FrameworkSettingsStore::AppTitle() const {
  // The title is looked up on each call, so without a given title, a later change of the
  // application's title also changes where settings are read and saved.
  return app_title_.empty() ? framework::App::Title() : app_title_;
}

std::optional<std::string> FrameworkResources::LoadResourceBytes(std::u16string_view name,
                                                                 std::u16string_view type) {
  const auto bytes = framework::FindResource(name, type);
  if (!bytes)
    return std::nullopt;
  // The explicit size keeps NUL bytes inside the data; an empty resource gives an empty string, a
  // missing one nullopt.
  return std::string(reinterpret_cast<const char*>(bytes->data()), bytes->size());
}

}  // namespace core
