// The two language lists of the main window: the target list (the 59 languages, index = the
// language's code index) and the source list ("Detect language", a dash line, then the 59
// languages: index = code index + 2). Choosing an entry sets the language code sent with a
// translation and the reading direction of the panes that show that language.
#pragma once

#include <array>

namespace app {

class FormMian;

// Code indexes of the right-to-left languages: Arabic, Hebrew, Persian, Urdu and Yiddish.
inline constexpr std::array<int, 5> kRtlLanguages = {2, 25, 41, 55, 58};

bool IsRtlLanguage(int code_index);

// Target list: `sLangInto`; the translation and romanisation panes read right to left for a
// right-to-left language and left to right otherwise.
void ApplyTargetList(FormMian& form);
// Source list: `sLangFrom` (empty for detection and the dash line); the source pane's direction;
// Swap enabled only for a language.
void ApplySourceList(FormMian& form);

}  // namespace app
