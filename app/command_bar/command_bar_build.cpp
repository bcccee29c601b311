#include "app/command_bar/command_bar_build.h"

#include <array>

#include "commandbar/model/model_types.h"

namespace app {

namespace {

using commandbar::eButtonStyleNormal;
using commandbar::eCheck;
using commandbar::ePanel;
using commandbar::eRadio;
using commandbar::eSeparator;

constexpr std::int16_t kF1 = 112;
constexpr std::int16_t kF5 = 116;
// The modifiers of a button made without a shortcut key.
constexpr std::int32_t kNoShortcutModifiers = commandbar::eCtrlMask;

// clang-format off
const std::array<ButtonEntry, 61> kButtons = {{
    {u"menuF0", kImageTranslate, u"Translate", eButtonStyleNormal, kF5, true},
    {u"FILE1:SEPARATOR", kNoImage, u"", eSeparator},
    {u"menuF1", kImageOpen, u"Open...", eButtonStyleNormal},
    {u"menuF2", kImageSave, u"Save Results", eButtonStyleNormal},
    {u"FILE2:SEPARATOR", kNoImage, u"", eSeparator},
    {u"menuF3", kImageExit, u"Exit", eButtonStyleNormal},
    {u"menuS0", kNoImage, u"Auto Run When Logon Windows", eCheck},
    {u"SET1:SEPARATOR", kNoImage, u"", eSeparator},
    {u"menuS1", kImageOptions, u"Options", eButtonStyleNormal},
    {u"SET2:SEPARATOR", kNoImage, u"", eSeparator},
    {u"menuS2", kNoImage, u"Language", eButtonStyleNormal},
    {u"SET3:SEPARATOR", kNoImage, u"", eSeparator},
    {u"menuS3", kNoImage, u"STYLE", eButtonStyleNormal},
    {u"SET4:SEPARATOR", kNoImage, u"", eSeparator},
    {u"menuS4", kImageFont, u"Seting Font...", eButtonStyleNormal},
    {u"menuF", kNoImage, u"&File", eButtonStyleNormal, 0, true},
    {u"menuS", kNoImage, u"&Setting", eButtonStyleNormal, 0, true},
    {u"menuH", kNoImage, u"&Help", eButtonStyleNormal, 0, true},
    {u"menuSite", kNoImage, u"&Cool WebSite", eButtonStyleNormal, 0, true},
    {u"menuSYS", kNoImage, u"SYS", eButtonStyleNormal},
    {u"Url", kNoImage, u"Url(http://)", ePanel},
    {u"UrlText", kNoImage, u"Url(http://)", ePanel},
    {u"UrlCmd", kNoImage, u"Goto", ePanel},
    {u"menuH1", kImageHelp, u"Online Help", eButtonStyleNormal, kF1},
    {u"menuH5", kNoImage, u"Web Lingvaro", eButtonStyleNormal},
    {u"menuH2", kImageHome, u"Lingvaro Home", eButtonStyleNormal},
    {u"menuH3", kImageAbout, u"About Lingvaro", eButtonStyleNormal},
    {u"HELP:SEPARATOR", kNoImage, u"", eSeparator},
    {u"menuH4", kImageServiceHome, u"Google Translate Home", eButtonStyleNormal},
    {u"menuSYS1", kImageWindow, u"Open Translate Tool (F11)", eButtonStyleNormal},
    {u"menuSYS2", kImageOptions, u"Options", eButtonStyleNormal},
    {u"SYS:SEPARATOR", kNoImage, u"", eSeparator},
    {u"menuSYS3", kImageExit, u"EXIT", eButtonStyleNormal},
    {u"menuSite0", kNoImage, u"", eButtonStyleNormal, 0, false, true},
    {u"menuSite1", kNoImage, u"", eButtonStyleNormal, 0, false, true},
    {u"menuSite2", kNoImage, u"", eButtonStyleNormal, 0, false, true},
    {u"menuSite3", kNoImage, u"", eButtonStyleNormal, 0, false, true},
    {u"menuSite4", kNoImage, u"", eButtonStyleNormal, 0, false, true},
    {u"menuSite5", kNoImage, u"", eButtonStyleNormal, 0, false, true},
    {u"menuSite6", kNoImage, u"", eButtonStyleNormal, 0, false, true},
    {u"menuSite7", kNoImage, u"", eButtonStyleNormal, 0, false, true},
    {u"menuSite8", kNoImage, u"", eButtonStyleNormal, 0, false, true},
    {u"menuSite9", kNoImage, u"", eButtonStyleNormal, 0, false, true},
    {u"menuSite10", kImageWebSite, u"", eButtonStyleNormal},
    {u"STYLE:0", kNoImage, u"Office XP", eRadio},
    {u"STYLE:1", kNoImage, u"Office 2003", eRadio},
    {u"STYLE:2", kNoImage, u"MS Money", eRadio, 0, false, false, true},
    {u"STYLE:3", kNoImage, u"System", eRadio},
    {u"menuS201", kNoImage, u"English", eRadio},
    {u"menuS202", kNoImage, u"Chinese(Simplified)", eRadio},
    {u"menuS203", kNoImage, u"Chinese(Traditional)", eRadio},
    {u"menuS204", kNoImage, u"Thai", eRadio},
    {u"menuS205", kNoImage, u"Indonesian", eRadio, 0, false, true},
    {u"menuS206", kNoImage, u"Malay", eRadio, 0, false, true},
    {u"menuS207", kNoImage, u"Hindi", eRadio, 0, false, true},
    {u"menuS208", kNoImage, u"Turkish", eRadio, 0, false, true},
    {u"menuS209", kNoImage, u"Polish", eRadio, 0, false, true},
    {u"menuS210", kNoImage, u"Arabic", eRadio, 0, false, true},
    {u"menuS211", kNoImage, u"Korean", eRadio, 0, false, true},
    {u"menuS212", kNoImage, u"Spanish", eRadio},
    {u"menuS213", kNoImage, u"Slovak", eRadio},
}};

// The font item comes before the style item in the settings menu although it was made later.
const std::array<BarEntry, 8> kBars = {{
    {u"MENU", u"Menu",
     {u"menuF", u"menuS", u"menuH", u"menuSite", u"Url", u"UrlText", u"UrlCmd"}, u""},
    {u"FILEMENU", u"",
     {u"menuF0", u"FILE1:SEPARATOR", u"menuF1", u"menuF2", u"FILE2:SEPARATOR", u"menuF3"},
     u"menuF"},
    {u"EDITMENU", u"",
     {u"menuS0", u"SET1:SEPARATOR", u"menuS1", u"SET2:SEPARATOR", u"menuS2", u"SET4:SEPARATOR",
      u"menuS4", u"SET3:SEPARATOR", u"menuS3"},
     u"menuS"},
    {u"LANGUAGEMENU", u"",
     {u"menuS201", u"menuS202", u"menuS203", u"menuS204", u"menuS205", u"menuS206", u"menuS207",
      u"menuS208", u"menuS209", u"menuS210", u"menuS211", u"menuS212", u"menuS213"},
     u"menuS2"},
    {u"STYLEMENU", u"", {u"STYLE:0", u"STYLE:1", u"STYLE:2", u"STYLE:3"}, u"menuS3"},
    {u"HELPMENU", u"",
     {u"menuH1", u"menuH5", u"menuH2", u"menuH3", u"HELP:SEPARATOR", u"menuH4"}, u"menuH"},
    {u"SITEMENU", u"",
     {u"menuSite0", u"menuSite1", u"menuSite2", u"menuSite3", u"menuSite4", u"menuSite5",
      u"menuSite6", u"menuSite7", u"menuSite8", u"menuSite9", u"menuSite10"},
     u"menuSite"},
    {u"SYSMENU", u"", {u"menuSYS1", u"menuSYS2", u"SYS:SEPARATOR", u"menuSYS3"}, u"menuSYS"},
}};
// clang-format on

}  // namespace

std::span<const ButtonEntry> CommandBarButtons() {
  return kButtons;
}

std::span<const BarEntry> CommandBars() {
  return kBars;
}

void BuildCommandBar(CommandBarSurface& bar, std::span<const PanelControl> panels) {
  const auto buttons = bar.Buttons();
  for (const ButtonEntry& entry : kButtons) {
    const auto button =
        buttons->Add(entry.key, entry.icon, entry.caption, entry.style, u"", entry.shortcut_key,
                     entry.shortcut_key != 0 ? 0 : kNoShortcutModifiers);
    if (entry.caption_in_toolbar)
      button->SetShowCaptionInToolbar(true);
    if (entry.hidden)
      button->SetVisible(false);
    if (entry.checked)
      button->SetChecked(true);
    for (const PanelControl& panel : panels) {
      if (panel.key == entry.key)
        button->SetPanelControl(panel.control);
    }
  }
  const auto bars = bar.CommandBars();
  for (const BarEntry& entry : kBars) {
    const auto made = bars->Add(entry.key, entry.title);
    const auto bar_buttons = made->Buttons();
    for (std::u16string_view key : entry.buttons)
      bar_buttons->Add(buttons->Item(std::u16string(key)));
    if (!entry.opened_by.empty())
      buttons->Item(std::u16string(entry.opened_by))->SetBar(made);
  }
}

}  // namespace app
