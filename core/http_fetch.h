// Fetching the maker's files: one synchronous GET each. Every failure (no exchange, an error
// status, a missing marker) gives the empty text, which callers treat as no file.
#pragma once

#include <string>
#include <string_view>

#include "core/services.h"

namespace core {

inline constexpr std::u16string_view kUpdateInfoMarker = u"Updates";
inline constexpr std::u16string_view kAdListMarker = u"=LVC_AD=";
inline constexpr std::u16string_view kLinkListMarker = u"=LVC_ADCD=";

// The window waits through each fetch of a maker's file. The update record is one line of four
// short fields; a list holds a few dozen addresses and captions.
inline constexpr HttpLimits kUpdateRecordLimits{std::chrono::seconds(10), 16 * 1024};
inline constexpr HttpLimits kMakersListLimits{std::chrono::seconds(10), 64 * 1024};

// The reply body's bytes read in the system's ANSI code page. Update mode (`update_info`
// true, within kUpdateRecordLimits): the whole text when it contains "Updates", else empty. List
// mode (within kMakersListLimits): the text after the first "=LVC_AD=", else empty.
std::u16string HttpGetBody(HttpClient& http, SystemServices& system, std::u16string_view address,
                           bool update_info);

// The reply text (decoded by its declared character set) after the first "=LVC_ADCD=", else
// empty; within kMakersListLimits.
std::u16string HttpGetText(HttpClient& http, std::u16string_view address);

}  // namespace core
