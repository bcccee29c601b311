// The update-information record from the maker's server, as the translator and the updater read
// it: the reply's bytes in the ANSI code page, the "Updates" check, the fields and the version.
#include <optional>
#include <string>

#include "core/http_fetch.h"
#include "core/makers_files.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/fuzz_services.h"
#include "updater/update_record.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::CannedHttp http(fuzz::BytesOf(data, size));
  fuzz::AnsiSystem system;
  const std::u16string record = core::HttpGetBody(http, system, u"https://maker/record", true);
  fuzz::Check(record.empty() || record.find(u"Updates") != std::u16string::npos,
              "a record holds \"Updates\"");
  if (const std::optional<core::UpdateInfo> info = core::ParseUpdateInfo(record)) {
    fuzz::Check(core::UpdateVersionField(record) == info->version, "one version field");
    core::IsUpdateOffered(info->version, core::VersionText(1, 0, 0));
  }
  const auto offer = updater::ReadOfferedUpdate(fuzz::TextOf(data, size));
  updater::OfferText(offer);
  return 0;
}
