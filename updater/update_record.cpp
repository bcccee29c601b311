/*
 * Turns the record's text into an offer, by the strict parser when it accepts the text and by a
 * plain split otherwise, and words that offer for display.
 */
#include "updater/update_record.h"

#include <vector>

#include "core/http_fetch.h"
#include "core/makers_files.h"
#include "core/text_ops.h"

namespace updater {

namespace {

std::u16string FieldOrEmpty(const std::vector<std::u16string>& fields, std::size_t index) {
  return index < fields.size() ? fields[index] : std::u16string();
}

}  // namespace

std::optional<OfferedUpdate> ReadOfferedUpdate(std::u16string_view record_text) {
  // Without this test the split below would make an offer out of any text, even an empty one.
  if (record_text.find(core::kUpdateInfoMarker) == std::u16string_view::npos)
    return std::nullopt;
  if (const std::optional<core::UpdateInfo> info = core::ParseUpdateInfo(record_text))
    return OfferedUpdate{info->version, info->download_address, info->notes};
  const std::vector<std::u16string> fields = core::SplitAll(record_text, u"|");
  // Fields "2.1", "x", "addr" give version 2.1, address addr and empty notes.
  return OfferedUpdate{FieldOrEmpty(fields, 0), FieldOrEmpty(fields, 2), FieldOrEmpty(fields, 3)};
}

std::u16string OfferText(const std::optional<OfferedUpdate>& offer) {
  if (!offer)
    return u"Do not update";
  return u"Version: V" + offer->version + u"\r\n" + offer->notes;
}

}  // namespace updater
