/*
 * Moves the translator's options and service addresses in and out of the settings store passed by
 * the caller, keeping no copy here. The options travel as one text, built by FormatOptions on
 * saving and taken apart by ParseOptions on reading.
 */
#include "core/settings.h"

namespace core {

std::u16string GetOptions(SettingsStore& store) {
  return store.GetSetting(kSetupSection, kOptionsKey, kDefaultOptionsText);
}

Options ReadOptions(SettingsStore& store) {
  return ParseOptions(GetOptions(store));
}

void SaveOptions(SettingsStore& store, const Options& options) {
  store.SaveSetting(kSetupSection, kOptionsKey, FormatOptions(options));
}

ServiceAddresses ReadServiceAddresses(SettingsStore& store) {
  ServiceAddresses addresses;
  // Each field already holds its default from the struct's initialiser, so passing the field
  // itself supplies the value to use when none is stored.
  addresses.web_host = store.GetSetting(kServicesSection, kWebHostKey, addresses.web_host);
  addresses.static_host = store.GetSetting(kServicesSection, kStaticHostKey, addresses.static_host);
  addresses.player_host = store.GetSetting(kServicesSection, kPlayerHostKey, addresses.player_host);
  addresses.maker_server =
      store.GetSetting(kServicesSection, kMakerServerKey, addresses.maker_server);
  addresses.web_translator =
      store.GetSetting(kServicesSection, kWebTranslatorKey, addresses.web_translator);
  addresses.world_site = store.GetSetting(kServicesSection, kWorldSiteKey, addresses.world_site);
  return addresses;
}

}  // namespace core
