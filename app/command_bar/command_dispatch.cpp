#include "app/command_bar/command_dispatch.h"

#include <array>
#include <functional>
#include <string>

#include "app/about_box/form_about.h"
#include "app/autorun/autorun.h"
#include "app/main_window/form_mian.h"
#include "app/open_save/text_commands.h"
#include "app/options_dialog/form2.h"
#include "app/pane_font/pane_font.h"
#include "app/styles/apply_style.h"
#include "app/translation/translation_commands.h"
#include "app/ui_language/apply_ui_language.h"
#include "core/makers_files.h"
#include "core/settings.h"
#include "platform/shell/shell.h"
#include "platform/window/window.h"

namespace app {

namespace {

using Action = void (*)(FormMian&, std::u16string_view key);

struct Entry {
  std::u16string_view key;
  Action action;
};

std::u16string Decimal(int value) {
  const std::string digits = std::to_string(value);
  return std::u16string(digits.begin(), digits.end());
}

// "STYLE:n": stored, kept and applied.
void StyleCommand(FormMian& form, std::u16string_view key) {
  const int style = key.back() - u'0';
  form.Settings().SaveSetting(core::kSetupSection, core::kStyleKey, Decimal(style));
  form.State().iStyle = style;
  ApplyStyle(form, style);
}

// The language items in the order of the UI language numbers 1 to 6.
constexpr std::array<std::u16string_view, 6> kUiLanguageKeys = {
    u"menuS201", u"menuS202", u"menuS203", u"menuS204", u"menuS212", u"menuS213"};

// Both lists keep their selections across the refill; no click handling runs.
void UiLanguageCommand(FormMian& form, std::u16string_view key) {
  int number = 1;
  while (kUiLanguageKeys[static_cast<std::size_t>(number - 1)] != key)
    ++number;
  const std::u16string ui_language = Decimal(number);
  form.Settings().SaveSetting(core::kSetupSection, core::kLanguageKey, ui_language);
  form.State().sUiLang = ui_language;
  const int target = form.combo1().ListIndex();
  const int source = form.combo2().ListIndex();
  ApplyUiLanguage(form, ListFetch::kNow);
  form.combo1().SetListIndex(target);
  form.combo2().SetListIndex(source);
}

void FontCommand(FormMian& form, std::u16string_view) {
  ShowFontDialog(form, form.Pic1());
  form.SetToRegFont();
}

// The tick then shows what was stored, which a key the user may not change keeps as it was.
void AutoRunItemCommand(FormMian& form, std::u16string_view) {
  const auto item = form.cmdBar().Buttons()->Item(std::u16string(u"menuS0"));
  SetAutoRun(item->Checked());
  item->SetChecked(IsAutoRunOn());
}

const std::array<Entry, 24> kEntries = {{
    {u"STYLE:0", &StyleCommand},
    {u"STYLE:1", &StyleCommand},
    {u"STYLE:2", &StyleCommand},
    {u"STYLE:3", &StyleCommand},
    {u"menuS4", &FontCommand},
    {u"menuS0", &AutoRunItemCommand},
    {u"menuS201", &UiLanguageCommand},
    {u"menuS202", &UiLanguageCommand},
    {u"menuS203", &UiLanguageCommand},
    {u"menuS204", &UiLanguageCommand},
    {u"menuS212", &UiLanguageCommand},
    {u"menuS213", &UiLanguageCommand},
    {u"menuSYS2", [](FormMian& form, std::u16string_view) { ShowOptionsDialog(form); }},
    {u"menuS1", [](FormMian& form, std::u16string_view) { ShowOptionsDialog(form); }},
    {u"menuH3", [](FormMian& form, std::u16string_view) { ShowAboutBox(form); }},
    {u"menuH1",
     [](FormMian& form, std::u16string_view) {
       OpenAddress(form.Addresses().maker_server + u"/help/help.html");
     }},
    {u"menuH2",
     [](FormMian& form, std::u16string_view) {
       OpenAddress(core::MakerFileAddress(form.Addresses().maker_server, core::kProductPagePath));
     }},
    {u"menuH4",
     [](FormMian& form, std::u16string_view) {
       OpenAddress(form.Addresses().web_host + u"/?hl=" + form.State().sLangHl);
     }},
    {u"menuH5",
     [](FormMian& form, std::u16string_view) { OpenAddress(form.Addresses().web_translator); }},
    {u"menuSYS3", [](FormMian& form, std::u16string_view) { form.ExitApp(); }},
    {u"menuF3", [](FormMian& form, std::u16string_view) { form.ExitApp(); }},
    {u"menuF1", [](FormMian& form, std::u16string_view) { OpenSourceText(form); }},
    {u"menuF2", [](FormMian& form, std::u16string_view) { SaveResults(form); }},
    {u"menuSYS1", [](FormMian& form, std::u16string_view) { form.ToggleWindow(); }},
}};

// The entries after the table's: Translate, the fixed site, then one per row of the site table.
void DispatchTail(FormMian& form, std::u16string_view key) {
  if (key == u"menuF0")
    form.zelbutton_Click(kTranslateButton);
  if (key == u"menuSite10")
    OpenAddress(form.Addresses().world_site);
  const auto& sites = form.Promo().SiteTable();
  for (std::size_t i = 0; i < sites.size(); ++i) {
    if (key == u"menuSite" + Decimal(static_cast<int>(i)))
      OpenAddress(sites[i].address);
  }
}

}  // namespace

std::vector<std::u16string_view> DispatchedKeys() {
  std::vector<std::u16string_view> keys;
  for (const Entry& entry : kEntries)
    keys.push_back(entry.key);
  keys.push_back(u"menuF0");
  keys.push_back(u"menuSite10");
  return keys;
}

void DispatchCommand(FormMian& form, std::u16string_view key) {
  for (const Entry& entry : kEntries) {
    if (entry.key == key)
      entry.action(form, key);
  }
  DispatchTail(form, key);
}

void OpenAddress(std::u16string_view address) {
  if (!core::IsWebAddress(address))
    return;
  const std::u16string text(address);
  win::ShellExecuteW(nullptr, nullptr, text.c_str(), nullptr, nullptr, win::SW_SHOWNORMAL);
}

}  // namespace app
