// The maker's files as the loopback service serves them: the update information with the new
// translator and its signature, the product page, the popup notifier's page, the advertisement list
// and the site and ticker lists of the six UI languages, all pointing back at the service itself.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace translation_service {

// "version|0|download address|notes"; the notes carry the word "Updates" that makes the record
// count.
std::string UpdateInfoText(std::string_view version, std::string_view download_address);

// "=LVC_AD=" and the addresses joined by "<|".
std::string AdListText(const std::vector<std::string>& addresses);

// "=LVC_ADCD=" and the records "address|caption" joined by "<".
std::string LinkListText(const std::vector<std::pair<std::string, std::string>>& records);

struct ServedFile {
  std::string content_type;
  std::string body;
};

// The new translator the update record offers, and its signature (64 bytes).
struct OfferedTranslator {
  std::string program;
  std::string signature;
};

// Where the update record sends the updater for the new translator; its signature is at the same
// path with ".sig".
inline constexpr std::string_view kDownloadPath = "/download/Lingvaro";

// Every file of the maker's server, by path, for a service reachable at `base_url`. A version
// of "0.0.0" offers no update to any running translator. Without an offered translator, its
// download address answers "not found".
std::map<std::string, ServedFile> MakersFiles(
    std::string_view base_url, std::string_view update_version,
    const std::optional<OfferedTranslator>& translator = std::nullopt);

}  // namespace translation_service
