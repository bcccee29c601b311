// The language codes of the translation service, in the order of the translator's language
// lists, and the mapping from list indexes to codes.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace core {

inline constexpr int kLangCodeCount = 59;

// Index = position in the target list and the service-language list; the source list shows
// the same languages after two lines of its own ("Detect language" and a dash line).
inline constexpr std::array<std::u16string_view, kLangCodeCount> LangCodes = {
    u"af", u"sq", u"ar", u"hy", u"az", u"eu", u"be", u"bg", u"ca", u"zh-CN", u"zh-TW", u"hr",
    u"cs", u"da", u"nl", u"en", u"et", u"tl", u"fi", u"fr", u"gl", u"ka",    u"de",    u"el",
    u"ht", u"iw", u"hi", u"hu", u"is", u"id", u"ga", u"it", u"ja", u"ko",    u"la",    u"lv",
    u"lt", u"mk", u"ms", u"mt", u"no", u"fa", u"pl", u"pt", u"ro", u"ru",    u"sr",    u"sk",
    u"sl", u"es", u"sw", u"sv", u"th", u"tr", u"uk", u"ur", u"vi", u"cy",    u"yi"};

// Source list entries before the first language.
inline constexpr int kSourceListLeadingEntries = 2;

// The code at a `LangCodes` index; the empty text for any index outside 0 to 58 (-1 is "no
// selection" in a list).
std::u16string GetLangCode(int index);

// The code for an index of the source list: empty for "Detect language" and the dash line,
// which lets the service detect the language.
std::u16string SourceListLangCode(int source_list_index);

}  // namespace core
