// Web page translation: the "Goto" button of the tool bar opens the translation service's
// translation of the page whose address is in the address box, in the user's web browser; the
// box's list keeps the last ten addresses pressed, oldest first.
#pragma once

#include <string>
#include <string_view>

namespace app {

class FormMian;

inline constexpr int kAddressHistoryLength = 10;

// The service's page-translation address on `service_host` ("https://host[:port]") for the
// languages given (an empty source lets the service detect it). The page address is trimmed of
// spaces and sent as one query value, UTF-8 and percent-encoded, so "&", "#" and characters of
// any script reach the service as typed.
std::u16string PageTranslationAddress(std::u16string_view service_host,
                                      std::u16string_view interface_language,
                                      std::u16string_view source, std::u16string_view target,
                                      std::u16string_view page);

// Opens the page translation of the box's address and appends the address as typed (untrimmed)
// to the box's list, dropping the oldest beyond ten. Whether the browser could be started is not
// reported.
void TranslateWebPage(FormMian& owner);

}  // namespace app
