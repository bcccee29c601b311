// The updater: replaces the translator named on its command line with the version offered by
// the maker's update record, then restarts it.
#include <memory>
#include <string>

#include "framework/app.h"
#include "framework/registry_settings_store.h"
#include "framework/utf8.h"
#include "platform/backend/x11/display_backend.h"
#include "updater/updater_program.h"

namespace {

// The arguments as the one command-line text they were given as.
std::u16string CommandLine(int argc, char** argv) {
  std::string text;
  for (int i = 1; i < argc; ++i) {
    if (i > 1)
      text.push_back(' ');
    text.append(argv[i]);
  }
  return framework::FromUtf8(text);
}

}  // namespace

int main(int argc, char** argv) {
  win::InstallDisplayBackend();
  framework::SetSettingsStore(std::make_shared<framework::RegistrySettingsStore>());
  framework::App::SetCommand(CommandLine(argc, argv));
  return updater::RunUpdater(updater::ReadUpdaterSetup());
}
