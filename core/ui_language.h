// The translator's user-interface language: a number 1 to 6 (English, Chinese (Simplified),
// Chinese (Traditional), Thai, Spanish, Slovak), kept as its decimal text.
#pragma once

#include <string>

#include "core/services.h"

namespace core {

struct SharedState;

enum UiLanguage : int {
  kUiEnglish = 1,
  kUiChineseSimplified = 2,
  kUiChineseTraditional = 3,
  kUiThai = 4,
  kUiSpanish = 5,
  kUiSlovak = 6,
};

// The UI language for a locale identifier; English for every locale without a language of its own.
UiLanguage UiLanguageForLocale(win::DWORD lcid);

// Sets `sUiLang` from the system's default locale (not the user's) and returns it.
std::u16string DetectUiLanguage(SharedState& state, SystemServices& system);

// Identifier of a UI text: the UI language number times 1000 plus the text's number.
int UiTextId(int ui_language, int text_number);

}  // namespace core
