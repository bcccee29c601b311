/*
 * Wires the server's paths to their answers: translation and speech are computed for each request
 * by handlers that hold no state, while the maker's files are built once here and set as fixed
 * replies.
 */
#include "tools/translation_service/service_routes.h"

#include <string>

#include "tools/translation_service/makers_files.h"
#include "tools/translation_service/speech_sound.h"
#include "tools/translation_service/translate_form.h"
#include "tools/translation_service/translate_page.h"

namespace translation_service {

void InstallServiceRoutes(test_support::LoopbackHttpServer& server, std::string_view update_version,
                          const std::optional<OfferedTranslator>& translator) {
  server.SetHandler("/translate_t", [](const test_support::RecordedRequest& request) {
    // A POST carries the form fields in its body, any other method in the query; both use the same
    // parser.
    const std::string& fields = request.method == "POST" ? request.body : request.query;
    return test_support::CannedReply::Text(200, BuildTranslatePage(ParseTranslateForm(fields)),
                                           std::string(kPageContentType));
  });
  server.SetHandler("/translate_tts", [](const test_support::RecordedRequest& request) {
    const SpeechRequest speech = ParseSpeechQuery(request.query);
    // A missing or empty "tl" is refused, while an empty text still gets a sound.
    if (speech.lang.empty())
      return test_support::CannedReply::Text(400, "no language");
    return test_support::CannedReply::Text(200, SpeechSoundWav(speech),
                                           std::string(kSpeechContentType));
  });
  // The base URL is written into the files now, so they keep the address the server has at this
  // call.
  for (auto& [path, file] : MakersFiles(server.BaseUrl(), update_version, translator)) {
    server.SetReply(path, test_support::CannedReply::Text(200, file.body, file.content_type));
  }
}

}  // namespace translation_service
