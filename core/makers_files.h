// The maker's files: where they are on the maker's server and how their texts are read.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core {

inline constexpr std::u16string_view kUpdateInfoPath = u"/LVRenovix/Renovix2.txt";
inline constexpr std::u16string_view kAdListPath = u"/LVADC2/ADlist21.txt";
// The product page, linked by the built-in advertisement and opened from the help menu.
inline constexpr std::u16string_view kProductPagePath = u"/lingvaro-pc.html";

// "/LVADC2/CDlist2<n>.txt" and "/LVADC2/ZTlist2<n>.txt" for UI language n (1 to 6).
std::u16string SiteListPath(int ui_language);
std::u16string TickerListPath(int ui_language);

// The address of a file on the maker's server ("https://host[:port]").
std::u16string MakerFileAddress(std::u16string_view server, std::u16string_view path);

// The update-information record: version|number|download address|notes; further fields are
// ignored.
struct UpdateInfo {
  std::u16string version;
  int number = 0;
  std::u16string download_address;
  std::u16string notes;
};

// The record of a text that contains "Updates" and has four fields with a whole number in the
// second; nullopt otherwise.
std::optional<UpdateInfo> ParseUpdateInfo(std::u16string_view text);

// The record's version field (its whole text when it has no "|").
std::u16string UpdateVersionField(std::u16string_view text);

// "major.minor.revision" in decimal without leading zeros.
std::u16string VersionText(int major, int minor, int revision);

// A version "major.minor.revision": three whole numbers of decimal digits joined by points;
// nullopt for any other text.
std::optional<std::array<unsigned long, 3>> ParseVersion(std::u16string_view text);
// True when both versions are well formed and the record's is the greater, compared as numbers
// field by field (2.0.10 is newer than 2.0.9, 10.0.0 newer than 2.0.0). A record version that is
// not three whole numbers offers nothing.
bool IsUpdateOffered(std::u16string_view record_version, std::u16string_view running_version);

struct LinkRecord {
  std::u16string address;
  std::u16string caption;
  friend bool operator==(const LinkRecord&, const LinkRecord&) = default;
};

// Site and ticker lists (the text after "=LVC_ADCD="): records separated by "<", each an
// address and a caption separated by "|". Nothing is trimmed; a record without its caption
// field is left out.
std::vector<LinkRecord> ParseLinkList(std::u16string_view text);

// The advertisement list (the text after "=LVC_AD="): addresses separated by "<|"; nothing is
// trimmed and a trailing "<|" gives an empty last entry.
std::vector<std::u16string> ParseAdList(std::u16string_view text);

// Whether an address is an http or https one (the scheme in any letter case): the only kind of
// address from the maker's lists that is shown or opened.
bool IsWebAddress(std::u16string_view address);

// Room in the site menu: a site list holds at most this many records.
inline constexpr std::size_t kSiteMenuEntries = 10;

}  // namespace core
