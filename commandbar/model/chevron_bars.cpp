// The built-in bars and buttons of a tool bar's chevron menu: "CHEVRON" opens "Add or Remove
// Buttons", which lists the tool bar by its title and opens the add-or-remove list, which the
// chevron menu fills with the tool bar's buttons ahead of its separator.
#include "commandbar/model/button_int.h"
#include "commandbar/model/command_bar_int.h"
#include "commandbar/model/registry.h"

namespace commandbar {

namespace {

struct ChevronButton {
  const char16_t* key;
  const char16_t* caption;
  std::int32_t style;
  bool enabled;
};

// Makes the buttons and appends them to the bar in order.
void AddNewButtons(cCommandBarInt& bar, std::initializer_list<ChevronButton> buttons) {
  for (const ChevronButton& made : buttons) {
    const auto button = CreateButton(made.key);
    if (made.style != eButtonStyleNormal)
      button->SetStyle(made.style);
    if (made.caption[0] != u'\0')
      button->SetCaption(made.caption);
    if (!made.enabled)
      button->SetEnabled(false);
    bar.Add(button);
  }
}

}  // namespace

void CreateChevronBars() {
  const auto add_or_remove = CreateBar(kAddRemoveBarKey);
  AddNewButtons(*add_or_remove,
                {{u"CHEVRON:ADDORREMOVE:SEPARATOR", u"", eSeparator, true},
                 {u"CHEVRON:ADDORREMOVE:RESET", u"&Reset Toolbar", eButtonStyleNormal, false}});
  ButtonItem(u"CHEVRON:ADDORREMOVE:RESET")->SetAddRemoveState(kNotInAddRemoveList);

  const auto add_or_remove_bar = CreateBar(u"CHEVRON:ADDORREMOVEBAR");
  AddNewButtons(*add_or_remove_bar,
                {{u"CHEVRON:ADDORREMOVEBAR", u"CommandBar Name", eButtonStyleNormal, true},
                 {u"CHEVRON:SEPARATOR", u"", eSeparator, true},
                 {u"CHEVRON:CUSTOMISE", u"&Customise...", eButtonStyleNormal, false}});
  ButtonItem(u"CHEVRON:ADDORREMOVEBAR")->SetBar(add_or_remove);

  const auto chevron = CreateBar(u"CHEVRON");
  AddNewButtons(*chevron,
                {{u"CHEVRON:ADDORREMOVE", u"&Add or Remove Buttons", eButtonStyleNormal, true}});
  ButtonItem(u"CHEVRON:ADDORREMOVE")->SetBar(add_or_remove_bar);
}

}  // namespace commandbar
