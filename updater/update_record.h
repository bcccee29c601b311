// The offer the updater reads from the update-information record: what it shows and where the
// new translator is downloaded from.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace updater {

struct OfferedUpdate {
  std::u16string version;
  std::u16string download_address;
  std::u16string notes;
};

// The offer in a record text (empty when the fetch failed or the text holds no "Updates").
// Fields are separated by "|"; the second is not read, so a record with a non-numeric second
// field or fewer than four fields still gives an offer, its missing fields empty.
std::optional<OfferedUpdate> ReadOfferedUpdate(std::u16string_view record_text);

// What the updater's text box shows: the version and the notes, or "Do not update".
std::u16string OfferText(const std::optional<OfferedUpdate>& offer);

}  // namespace updater
