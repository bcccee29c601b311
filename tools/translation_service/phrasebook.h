// A few Chinese phrases the loopback service knows, so that a translation from Chinese shows a
// translation, a romanisation (pinyin) and a dictionary as the public service's would.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace translation_service {

struct DictionaryEntry {
  std::string_view heading;  // a part of speech
  std::vector<std::string_view> items;
};

struct Phrase {
  std::string_view chinese;  // UTF-8
  std::string_view english;
  std::string_view pinyin;
  std::vector<DictionaryEntry> dictionary;
};

// The known phrases, longest first.
const std::vector<Phrase>& Phrasebook();

// The text with each known phrase (the longest at each place) replaced by `replace(phrase)` and
// every other byte by `other(byte)`. A phrase that follows another phrase, or an ASCII letter or
// digit, is set off by a space, as words are.
template <class Replace, class Other>
std::string ReplacePhrases(std::string_view text, Replace replace, Other other) {
  const auto is_word_end = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
  };
  std::string out;
  bool after_phrase = false;
  std::size_t i = 0;
  while (i < text.size()) {
    const Phrase* found = nullptr;
    for (const Phrase& phrase : Phrasebook()) {
      if (text.substr(i, phrase.chinese.size()) == phrase.chinese) {
        found = &phrase;
        break;
      }
    }
    if (found != nullptr) {
      if (after_phrase || (!out.empty() && is_word_end(out.back())))
        out.push_back(' ');
      out += replace(*found);
      i += found->chinese.size();
    } else {
      out.push_back(other(text[i]));
      ++i;
    }
    after_phrase = found != nullptr;
  }
  return out;
}

// The phrase that is the whole text, or null.
const Phrase* WholePhrase(std::string_view text);

}  // namespace translation_service
