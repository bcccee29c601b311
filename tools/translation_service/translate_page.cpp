/*
 * Builds the HTML answer for one translation request. BuildTranslatePage feeds the same source
 * text through three independent paths: Pieces splits it into sentences and translates each,
 * Romanise spells it on one line, and Dictionary adds entries for a single word or known phrase.
 * Phrase lookups go through ReplacePhrases and WholePhrase, with a per-character function for the
 * text outside the phrases. No state is kept between calls.
 */
#include "tools/translation_service/translate_page.h"

#include <algorithm>

#include "tools/translation_service/phrasebook.h"

namespace translation_service {

namespace {

constexpr std::string_view kPieceMarker = "onmouseout=\"this.style.backgroundColor='#fff'\">";

// Plain range checks keep this independent of the locale, and the bytes of multi-byte UTF-8
// characters fail them.
bool IsAsciiLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string LowerAscii(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), Lower);
  return out;
}

std::string_view TrimBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos)
    return {};
  // A non-blank character exists here, so the search from the end also succeeds and the length is
  // at least 1.
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// The source text on one line: blank runs become one space, so the romanisation holds no
// double spaces (which the reader would take for line breaks); known Chinese phrases in pinyin,
// one space between phrases.
std::string Romanise(std::string_view text) {
  const std::string spelled = ReplacePhrases(
      TrimBlanks(text), [](const Phrase& phrase) { return std::string(phrase.pinyin); },
      [](char c) { return c; });
  std::string out;
  // Trimmed after the replacement too, so the line does not end in a blank whatever the phrases
  // add.
  for (char c : TrimBlanks(spelled)) {
    const bool blank = c == ' ' || c == '\t' || c == '\r' || c == '\n';
    // Dropping a blank at the start or after a space collapses runs: "Hi \t You" becomes "hi you".
    if (blank && (out.empty() || out.back() == ' '))
      continue;
    out.push_back(blank ? ' ' : Lower(c));
  }
  return out;
}

// The dictionary of a known phrase: each part of speech with its items.
std::string PhraseDictionary(const Phrase& phrase) {
  std::string html = "<div id=gt-lc><h3>Dictionary</h3><ol>";
  for (const DictionaryEntry& entry : phrase.dictionary) {
    html += "<li>" + std::string(entry.heading) + "<div><div>";
    for (std::size_t i = 0; i < entry.items.size(); ++i)
      html += (i > 0 ? "</div><div>" : "") + std::string(entry.items[i]);
    html += "</div></div></li>";
  }
  return html + "</ol></div>";
}

std::string Pieces(std::string_view text) {
  std::string html;
  for (const std::string& sentence : SplitSentences(text)) {
    html += "<span title=\"" + EscapePageText(sentence) +
            "\" onmouseover=\"this.style.backgroundColor='#ebeff9'\" ";
    // The marker ends with the ">" that closes the opening tag, so the translated text has to
    // follow it directly.
    html += kPieceMarker;
    // Translated before escaping; the other order would upper-case the entities too, turning
    // "&amp;" into "&AMP;".
    html += EscapePageText(LoopbackTranslate(sentence)) + "</span>";
  }
  return html;
}

// A small dictionary for a text that is one word of ASCII letters or one known Chinese phrase;
// empty otherwise.
std::string Dictionary(std::string_view text) {
  const std::string_view word = TrimBlanks(text);
  if (const Phrase* phrase = WholePhrase(word))
    return PhraseDictionary(*phrase);
  // Only ASCII letters get past this point, so the word can go into the HTML without escaping.
  if (word.empty() || !std::all_of(word.begin(), word.end(), IsAsciiLetter))
    return {};
  const std::string lower = LowerAscii(word);
  std::string reversed(lower.rbegin(), lower.rend());
  // For "Cat" the noun items are "CAT" and "tac", and the verb item is "to cat".
  return "<div id=gt-lc><h3>Dictionary</h3><ol><li>noun<div><div>" + LoopbackTranslate(word) +
         "</div><div>" + reversed + "</div></div></li><li>verb<div><div>to " + lower +
         "</div></div></li></ol></div>";
}

}  // namespace

// Sentences keep their trailing spaces, so joining the results gives back the input exactly. "Hi!
// Yes" gives "Hi! " and "Yes"; "Wait... ok" is cut only after the last dot; empty text gives no
// sentences.
std::vector<std::string> SplitSentences(std::string_view text) {
  std::vector<std::string> sentences;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '.' && text[i] != '!' && text[i] != '?')
      continue;
    std::size_t end = i + 1;
    while (end < text.size() && text[end] == ' ')
      ++end;
    if (end == i + 1 && end < text.size())
      continue;  // "3.5" or "a.b": not a sentence end
    sentences.emplace_back(text.substr(start, end - start));
    start = end;
    // The loop's own increment then continues at `end`, the first character of the next sentence.
    i = end - 1;
  }
  // Text after the last sentence end, or text without one, still becomes a piece.
  if (start < text.size())
    sentences.emplace_back(text.substr(start));
  return sentences;
}

std::string LoopbackTranslate(std::string_view text) {
  return ReplacePhrases(
      text, [](const Phrase& phrase) { return std::string(phrase.english); },
      [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });
}

std::string EscapePageText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    switch (text[i]) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      case '\r':
        // Skipping the LF of a CR LF pair yields one "<br>" instead of two; a lone CR gives one as
        // well.
        if (i + 1 < text.size() && text[i + 1] == '\n')
          ++i;
        out += "<br>";
        break;
      case '\n':
        out += "<br>";
        break;
      default:
        out.push_back(text[i]);
    }
  }
  return out;
}

std::string BuildTranslatePage(const TranslateForm& form) {
  std::string page =
      "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">"
      "<title>Loopback translation</title></head><body>";
  page += "<div id=gt-res-content dir=\"ltr\"><span id=result_box class=\"long_text\">";
  page += Pieces(form.text);
  page += "</span></div>";
  page += "<div id=res-translit class=translit dir=ltr style=\"text-align:\">";
  page += EscapePageText(Romanise(form.text));
  page += "</div>";
  page += Dictionary(form.text);
  // An empty source language, which asks for detection, is shown as "auto".
  page += "<div id=gt-src-lang>" + EscapePageText(form.sl.empty() ? "auto" : form.sl) + " &gt; " +
          EscapePageText(form.tl) + "</div>";
  page += "</body></html>";
  return page;
}

}  // namespace translation_service
