#include "app/ui_language/ui_text.h"

#include "core/shared_state.h"
#include "core/text_ops.h"
#include "core/ui_language.h"
#include "framework/resources.h"

namespace app {

std::optional<int> UiLanguageNumber(std::u16string_view ui_language) {
  if (ui_language.size() != 1 || ui_language[0] < u'1' || ui_language[0] > u'6')
    return std::nullopt;
  return ui_language[0] - u'0';
}

std::u16string UiText(int n) {
  const int language = core::ParseWholeNumber(core::Shared().sUiLang).value_or(0);
  return framework::LoadResString(static_cast<std::uint32_t>(core::UiTextId(language, n)));
}

}  // namespace app
