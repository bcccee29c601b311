#include "app/ui_language/language_list_items.h"

#include <string_view>

#include "app/ui_language/ui_text.h"
#include "controls/combobox/uc_combo_box_ex.h"
#include "core/lang_codes.h"

namespace app {

namespace {

constexpr int kFirstLanguageName = 38;
constexpr int kDetectLanguage = 99;
constexpr std::u16string_view kDashLine = u"-------------";

}  // namespace

void AddLanguageNames(combobox::ucComboBoxEx& list) {
  for (int i = 0; i < core::kLangCodeCount; ++i)
    list.AddItem(UiText(kFirstLanguageName + i));
}

void AddSourceLanguages(combobox::ucComboBoxEx& list) {
  list.AddItem(UiText(kDetectLanguage));
  list.AddItem(kDashLine);
  AddLanguageNames(list);
}

}  // namespace app
