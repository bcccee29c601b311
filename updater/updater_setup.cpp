/*
 * Fills the updater's setup from two sources: the running process gives the folder and file name,
 * the translator's settings section gives the server addresses and key.
 */
#include "updater/updater_setup.h"

#include "core/framework_services.h"
#include "core/makers_files.h"
#include "core/settings.h"
#include "core/update_key.h"
#include "framework/app.h"

namespace updater {

UpdaterSetup ReadUpdaterSetup() {
  core::FrameworkSettingsStore store{std::u16string(kTranslatorSettingsTitle)};
  // Read once, so the record and the product page share one server.
  const core::ServiceAddresses addresses = core::ReadServiceAddresses(store);
  UpdaterSetup setup;
  setup.program_folder = framework::App::Path();
  // Nothing is split off here: an extra argument would become part of the file name.
  setup.exe_name = framework::App::Command();
  setup.record_address = core::MakerFileAddress(addresses.maker_server, core::kUpdateInfoPath);
  setup.product_page = core::MakerFileAddress(addresses.maker_server, kProductPagePath);
  setup.update_key = core::ReadUpdateKey(store);
  return setup;
}

}  // namespace updater
