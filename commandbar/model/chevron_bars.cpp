// The built-in bars and buttons of a tool bar's chevron menu: "CHEVRON" opens "Add or Remove
// Buttons", which lists the tool bar by its title and opens the add-or-remove list, which the
// chevron menu fills with the tool bar's buttons ahead of its separator.
#include "commandbar/model/button_int.h"
#include "commandbar/model/command_bar_int.h"
#include "commandbar/model/registry.h"

namespace commandbar {

void CreateChevronBars() {
  const auto add_or_remove = CreateBar(u"CHEVRON:ADDORREMOVE");
  const auto separator = CreateButton(u"CHEVRON:ADDORREMOVE:SEPARATOR");
  separator->SetStyle(eSeparator);
  add_or_remove->Add(separator);
  const auto reset = CreateButton(u"CHEVRON:ADDORREMOVE:RESET");
  reset->SetCaption(u"&Reset Toolbar");
  reset->SetEnabled(false);
  reset->SetAddRemoveState(kNotInAddRemoveList);
  add_or_remove->Add(reset);

  const auto add_or_remove_bar = CreateBar(u"CHEVRON:ADDORREMOVEBAR");
  const auto bar_name = CreateButton(u"CHEVRON:ADDORREMOVEBAR");
  bar_name->SetCaption(u"CommandBar Name");
  bar_name->SetBar(add_or_remove);
  add_or_remove_bar->Add(bar_name);
  const auto bar_separator = CreateButton(u"CHEVRON:SEPARATOR");
  bar_separator->SetStyle(eSeparator);
  add_or_remove_bar->Add(bar_separator);
  const auto customise = CreateButton(u"CHEVRON:CUSTOMISE");
  customise->SetCaption(u"&Customise...");
  customise->SetEnabled(false);
  add_or_remove_bar->Add(customise);

  const auto chevron = CreateBar(u"CHEVRON");
  const auto add_or_remove_buttons = CreateButton(u"CHEVRON:ADDORREMOVE");
  add_or_remove_buttons->SetCaption(u"&Add or Remove Buttons");
  add_or_remove_buttons->SetBar(add_or_remove_bar);
  chevron->Add(add_or_remove_buttons);
}

}  // namespace commandbar
