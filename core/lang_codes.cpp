/*
 * Turns list positions into language codes; source-list positions are first shifted down by two,
 * so 17 becomes 15, "en".
 */
#include "core/lang_codes.h"

namespace core {

std::u16string GetLangCode(int index) {
  if (index < 0 || index >= kLangCodeCount)
    return {};
  return std::u16string(LangCodes[static_cast<std::size_t>(index)]);
}

std::u16string SourceListLangCode(int source_list_index) {
  if (source_list_index < kSourceListLeadingEntries)
    return {};
  return GetLangCode(source_list_index - kSourceListLeadingEntries);
}

}  // namespace core
