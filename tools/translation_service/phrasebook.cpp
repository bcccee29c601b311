/*
 * Holds the fixed phrase table and an exact-match search over it.
 */
#include "tools/translation_service/phrasebook.h"

namespace translation_service {

// Built on the first call and kept until the program ends, so pointers into it stay valid.
// ReplacePhrases takes the first match, so a longer phrase must stand before a shorter one it
// begins with.
const std::vector<Phrase>& Phrasebook() {
  static const std::vector<Phrase> phrases = {
      {"早上好", "Good morning", "zǎoshang hǎo", {{"phrase", {"good morning"}}}},
      {"你好", "Hello", "nǐ hǎo", {{"interjection", {"hello", "hi"}}}},
      {"谢谢", "Thank you", "xièxie", {{"verb", {"thank"}}, {"interjection", {"thanks"}}}},
      {"世界", "world", "shìjiè", {{"noun", {"world", "earth"}}}},
      {"翻译",
       "translate",
       "fānyì",
       {{"verb", {"translate", "interpret"}}, {"noun", {"translation", "translator"}}}},
      {"朋友", "friend", "péngyou", {{"noun", {"friend", "companion"}}}},
  };
  return phrases;
}

const Phrase* WholePhrase(std::string_view text) {
  for (const Phrase& phrase : Phrasebook()) {
    if (text == phrase.chinese)
      return &phrase;
  }
  return nullptr;
}

}  // namespace translation_service
