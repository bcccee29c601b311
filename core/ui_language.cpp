/*
 * Picks the interface language from the system's locale number and stores it as one digit of text
 * in the shared state. A text's identifier is then derived from that number.
 */
#include "core/ui_language.h"

#include "core/shared_state.h"

namespace core {

namespace {

bool IsSpanishLocale(win::DWORD lcid) {
  // Spanish (traditional sort) and the regional Spanish locales spaced 1024 apart; 2058 is not
  // among them.
  if (lcid == 1034)
    return true;
  // The range runs from 3082 to 20490 (3082 + 17 * 1024), so 4106 passes and 4107 does not.
  return lcid >= 3082 && lcid <= 20490 && (lcid - 3082) % 1024 == 0;
}

}  // namespace

UiLanguage UiLanguageForLocale(win::DWORD lcid) {
  switch (lcid) {
    case 2052:
      return kUiChineseSimplified;
    case 1028:
    case 3076:
    case 4100:
    case 5124:
      return kUiChineseTraditional;
    case 1054:
      return kUiThai;
    case 1051:
      return kUiSlovak;
    default:
      return IsSpanishLocale(lcid) ? kUiSpanish : kUiEnglish;
  }
}

std::u16string DetectUiLanguage(SharedState& state, SystemServices& system) {
  const int language = UiLanguageForLocale(system.GetSystemDefaultLCID());
  // One character is enough because the language numbers stay below 10.
  state.sUiLang = std::u16string(1, static_cast<char16_t>(u'0' + language));
  return state.sUiLang;
}

int UiTextId(int ui_language, int text_number) {
  // Language 3 and text 12 give 3012; text numbers must stay below 1000 to keep the languages
  // apart.
  return ui_language * 1000 + text_number;
}

}  // namespace core
