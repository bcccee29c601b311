// The translator's settings in the per-user store: the `Options` setting and the addresses of
// the outside services. Addresses are settings so that a test or a person can point the
// translator at another server; their defaults are the public translation service and a
// maker's server name that fails fast, all over https so that the user's texts and the update
// record do not cross the network in the clear.
#pragma once

#include <string>
#include <string_view>

#include "core/options.h"
#include "core/services.h"

namespace core {

inline constexpr std::u16string_view kSetupSection = u"Setup";
inline constexpr std::u16string_view kOptionsKey = u"Options";
inline constexpr std::u16string_view kLanguageKey = u"Language";
inline constexpr std::u16string_view kStyleKey = u"Style";
inline constexpr std::u16string_view kFontKey = u"Font";

inline constexpr std::u16string_view kServicesSection = u"Services";
inline constexpr std::u16string_view kWebHostKey = u"TranslateWebHost";
inline constexpr std::u16string_view kStaticHostKey = u"TranslateStaticHost";
inline constexpr std::u16string_view kPlayerHostKey = u"PlayerDownloadHost";
inline constexpr std::u16string_view kMakerServerKey = u"MakerServer";
inline constexpr std::u16string_view kWebTranslatorKey = u"WebTranslatorSite";
inline constexpr std::u16string_view kWorldSiteKey = u"WorldSite";

inline constexpr std::u16string_view kDefaultWebHost = u"https://translate.google.com";
inline constexpr std::u16string_view kDefaultStaticHost = u"https://www.gstatic.com";
inline constexpr std::u16string_view kDefaultPlayerHost = u"https://download.macromedia.com";
inline constexpr std::u16string_view kDefaultMakerServer = u"https://updates.lingvaro.invalid";
inline constexpr std::u16string_view kDefaultWebTranslator = u"https://www.lingvaro.invalid/";
inline constexpr std::u16string_view kDefaultWorldSite = u"https://www.wikipedia.org/";

// The first four addresses are a scheme and a host (with a port where needed), without a
// trailing slash.
struct ServiceAddresses {
  std::u16string web_host{kDefaultWebHost};          // translation page and speech pages' base
  std::u16string static_host{kDefaultStaticHost};    // the speech player movie
  std::u16string player_host{kDefaultPlayerHost};    // the player's download address
  std::u16string maker_server{kDefaultMakerServer};  // update information and lists
  // Whole addresses the menus open: the maker's web translator site (also the address box's
  // first text and the default ticker entry) and the site of the menu's "world famous" item.
  std::u16string web_translator{kDefaultWebTranslator};
  std::u16string world_site{kDefaultWorldSite};
};

// The stored `Options` text unchanged, or the default text when none is stored.
std::u16string GetOptions(SettingsStore& store);
// The stored `Options` read field by field (see ParseOptions).
Options ReadOptions(SettingsStore& store);
void SaveOptions(SettingsStore& store, const Options& options);

ServiceAddresses ReadServiceAddresses(SettingsStore& store);

}  // namespace core
