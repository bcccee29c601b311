// Installs the loopback translation service's answers on a loopback HTTP server.
#pragma once

#include <optional>
#include <string_view>

#include "tests/support/loopback_http_server.h"
#include "tools/translation_service/makers_files.h"

namespace translation_service {

// POST (or GET with a query) "/translate_t" answers with the translation page, GET
// "/translate_tts?q=<text>&tl=<code>" with the speech sound; the maker's files (with the offered
// translator, when there is one) answer at their paths.
void InstallServiceRoutes(test_support::LoopbackHttpServer& server, std::string_view update_version,
                          const std::optional<OfferedTranslator>& translator = std::nullopt);

}  // namespace translation_service
