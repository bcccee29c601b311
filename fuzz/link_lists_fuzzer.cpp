// The maker's site, ticker and advertisement lists: the text after their markers, cut into
// records.
#include <string>

#include "core/http_fetch.h"
#include "core/makers_files.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/fuzz_services.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // One input feeds both lists: the reply carries the raw bytes as its body and the same bytes,
  // read through TextOf, as its text. CannedHttp ignores the address, so both requests below get
  // this one reply.
  fuzz::CannedHttp http(fuzz::BytesOf(data, size), fuzz::TextOf(data, size));
  fuzz::AnsiSystem system;
  const std::u16string ads = core::HttpGetBody(http, system, u"https://maker/ads", false);
  for (const auto& address : core::ParseAdList(ads))
    fuzz::Check(address.find(u"<|") == std::u16string::npos, "addresses are split at \"<|\"");
  const std::u16string links = core::HttpGetText(http, u"https://maker/links");
  for (const auto& record : core::ParseLinkList(links))
    fuzz::Check(record.address.find(u'<') == std::u16string::npos, "records are split at \"<\"");
  return 0;
}
