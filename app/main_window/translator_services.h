// What the translator takes from the world outside its windows: the settings store, the HTTP
// object, files, system questions, the connection state and the panes' texts. The program uses
// the layer's and the framework's (Platform); every piece is an interface of the core, so a test
// may replace one.
#pragma once

#include <memory>

#include "core/services.h"
#include "core/text_panes.h"

namespace app {

struct TranslatorServices {
  std::unique_ptr<core::SettingsStore> settings;
  std::unique_ptr<core::HttpClient> http;
  std::unique_ptr<core::FileSystem> files;
  std::unique_ptr<core::SystemServices> system;
  std::unique_ptr<core::ConnectionState> connection;
  std::unique_ptr<core::PaneTexts> panes;
  std::unique_ptr<core::ResourceSource> resources;

  // The settings of the application's title, the layer's HTTP object, files, system and
  // connection question, and the panes' window texts.
  static TranslatorServices Platform();
};

}  // namespace app
