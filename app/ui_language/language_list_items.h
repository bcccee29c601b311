// The entries of the language lists in the current UI language: the 59 language names in the
// order of the language-code table, and the source list's "Detect language" and dash line before
// them.
#pragma once

namespace combobox {
class ucComboBoxEx;
}

namespace app {

// Appends the 59 names (list index = code index when the list was empty).
void AddLanguageNames(combobox::ucComboBoxEx& list);
// Appends "Detect language", the dash line and the 59 names (list index = code index + 2 when
// the list was empty).
void AddSourceLanguages(combobox::ucComboBoxEx& list);

}  // namespace app
