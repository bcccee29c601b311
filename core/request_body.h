// The form body of a translation request, and the speech-length rule, which counts the source
// text with its "&" written as "%26".
#pragma once

#include <string>
#include <string_view>

namespace core {

// The service page that takes translation requests, relative to the service's web host.
inline constexpr std::u16string_view kTranslatePath = u"/translate_t";
inline constexpr std::u16string_view kFormContentType = u"application/x-www-form-urlencoded";

// Texts longer than this (in UTF-16 code units) get no speech page.
inline constexpr std::size_t kSpeechTextLimit = 100;

// Writes every "&" as "%26": the source text as the speech pages and their length rule see it.
std::u16string EscapeAmpersands(std::u16string_view text);

// prev=hp&hl=<hl>&ie=UTF-8&js=y&text=<text>&file=&sl=<from>&tl=<into>, with the text
// form-encoded (FormEncodeUtf8) so that the service reads back exactly the text that was sent:
// "+", "%" and "=" included.
std::u16string BuildRequestBody(std::u16string_view hl, std::u16string_view text,
                                std::u16string_view from, std::u16string_view into);

// The address of the translation page on the given web host ("https://host[:port]").
std::u16string TranslateAddress(std::u16string_view web_host);

// True when a text is short enough to get a speech page.
inline bool FitsSpeechLimit(std::u16string_view text) {
  return text.size() <= kSpeechTextLimit;
}

}  // namespace core
