// The loopback service's answer to a translation request: an HTML page in the service's format
// (translated pieces with their marker, a romanisation block and, for one-word texts, a
// dictionary list). The "translation" upper-cases ASCII letters sentence by sentence so that a
// person sees at once that the text went through the service; a few Chinese phrases
// (phrasebook.h) are translated into English, spelled in pinyin and have dictionaries.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/translation_service/translate_form.h"

namespace translation_service {

// The text cut into sentences: each ends after ".", "!" or "?" and the spaces that follow it.
std::vector<std::string> SplitSentences(std::string_view text);

// Known Chinese phrases in English, ASCII letters in upper case; every other byte (UTF-8
// sequences included) unchanged.
std::string LoopbackTranslate(std::string_view text);

// "&", "<", ">", '"' and "'" as entities; line breaks (CR LF or LF) as "<br>".
std::string EscapePageText(std::string_view text);

// The whole page, UTF-8.
std::string BuildTranslatePage(const TranslateForm& form);

inline constexpr std::string_view kPageContentType = "text/html; charset=UTF-8";

}  // namespace translation_service
