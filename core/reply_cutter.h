// Cuts the translation service's HTML reply into the three result texts: translation,
// romanisation and dictionary. Every marker is matched case-sensitively; a missing marker or
// end marker empties only the text it belongs to.
#pragma once

#include <string>
#include <string_view>

namespace core {

// Opens every translated piece (sentence) of the reply; 47 characters.
inline constexpr std::u16string_view kTranslationMarker =
    u"onmouseout=\"this.style.backgroundColor='#fff'\">";
// Ends the block of translated pieces.
inline constexpr std::u16string_view kTranslationEnd = u"</span></div>";
inline constexpr std::u16string_view kPieceSeparator = u"</span>";
// Opens the romanisation; 64 characters. It ends at the next "</div>".
inline constexpr std::u16string_view kRomanisationMarker =
    u"<div id=res-translit class=translit dir=ltr style=\"text-align:\">";
inline constexpr std::u16string_view kRomanisationEnd = u"</div>";
// Opens the dictionary list; it ends at the next "</li></ol>".
inline constexpr std::u16string_view kDictionaryMarker = u"</h3><ol><li>";
inline constexpr std::u16string_view kDictionaryEnd = u"</li></ol>";

struct CutReplyTexts {
  std::u16string translation;
  std::u16string romanisation;
  std::u16string dictionary;
};

// The decoding applied to the translation text (after "<br>" became a line break).
std::u16string DecodeTranslation(std::u16string_view text);
// The decoding applied to the romanisation text.
std::u16string DecodeRomanisation(std::u16string_view text);

// The translation: its pieces joined, "<br>" as line breaks, decoded.
std::u16string CutTranslation(std::u16string_view reply);
// The romanisation, decoded.
std::u16string CutRomanisation(std::u16string_view reply);
// The dictionary as lines "heading:" and "k. item", each ending in a line break; not decoded.
std::u16string CutDictionary(std::u16string_view reply);

CutReplyTexts CutReply(std::u16string_view reply);

}  // namespace core
