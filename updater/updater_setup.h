// What the updater is told at start: where it runs, which translator it replaces, where the
// maker's update record and product page are, and the key the maker signs updates with.
#pragma once

#include <string>
#include <string_view>

namespace updater {

struct UpdaterSetup {
  std::u16string program_folder;  // the updater's own folder; the translator lives there too
  std::u16string exe_name;        // the translator's file name in that folder
  std::u16string record_address;  // the update-information record
  std::u16string product_page;    // opened after a failed update
  std::u16string update_key;      // the maker's public key, base64; empty when none is known
};

// The settings section of the translator, whose maker's-server address the updater shares.
inline constexpr std::u16string_view kTranslatorSettingsTitle = u"Lingvaro";
inline constexpr std::u16string_view kProductPagePath = u"/lingvaro-pc.html";

// The setup of the running program: its folder, its whole command line taken unchanged as the
// translator's name, the addresses on the maker's server from the translator's settings, and the
// update key: the setting "UpdateKey" when it is stored, else the key the program was built
// with.
UpdaterSetup ReadUpdaterSetup();

}  // namespace updater
