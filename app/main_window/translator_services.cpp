#include "app/main_window/translator_services.h"

#include "core/framework_services.h"
#include "core/platform_services.h"

namespace app {

TranslatorServices TranslatorServices::Platform() {
  TranslatorServices services;
  services.settings = std::make_unique<core::FrameworkSettingsStore>();
  services.http = std::make_unique<core::XmlHttpClient>();
  services.files = std::make_unique<core::PlatformFileSystem>();
  services.system = std::make_unique<core::PlatformSystemServices>();
  services.connection = std::make_unique<core::PlatformConnectionState>();
  services.panes = std::make_unique<core::EditPaneTexts>();
  services.resources = std::make_unique<core::FrameworkResources>();
  return services;
}

}  // namespace app
