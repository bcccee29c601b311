// The texts of the translator's windows in the user's interface language: text n of UI language
// u is the string-table text u x 1000 + n (resources/strings/).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace app {

// The texts' numbers beyond those the windows name where they use them.
inline constexpr int kTextProgramName = 17;
inline constexpr int kTextTrayTip = 19;
inline constexpr int kTextWelcome = 20;
inline constexpr int kTextNotice = 100;
inline constexpr int kTextNotConnected = 102;
inline constexpr int kTextHotKeyTaken = 128;

// The UI language number of a text "1" to "6"; none for any other text.
std::optional<int> UiLanguageNumber(std::u16string_view ui_language);

// Text n of the current UI language (`sUiLang`). A UI language that is not a number, or a
// text the table lacks, raises Resource not found (326).
std::u16string UiText(int n);

}  // namespace app
