// The bars of a translator-like window for the looks' sheets and benchmarks: a main menu "MENU"
// (File, Edit, View, Help), its "FILEMENU" (icons, shortcuts, a disabled item, a check item, an
// option group, a separator, a sub-menu "RECENT", a colour item) and a tool bar "TOOLS" (icons,
// a split button, a captioned button, a panel, a drop-down button).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "commandbar/model/button_int.h"
#include "commandbar/model/command_bar_int.h"
#include "commandbar/model/registry.h"
#include "commandbar/simple_image_list.h"
#include "framework/resources.h"
#include "framework/std_picture.h"

namespace commandbar::testing {

// Fills the command bar registry with named sample bars and loads the image strip that their icon
// numbers index. The menu and toolbar builders create bars by key and pass their buttons through
// the two small helpers, which add a button to its bar and, for ordinary buttons, return it for
// further setup. The toolbar builder looks up a bar that the menu builder registers, so the menu
// builder has to run first. The bars carry only icon indexes; the caller owns the loaded image
// list and has to supply it to whatever paints them.
inline std::shared_ptr<cButtonInt> AddSampleButton(cCommandBarInt& bar, std::u16string_view key,
                                                   std::u16string_view caption, int icon = -1) {
  auto button = CreateButton(key);
  button->SetCaption(caption);
  button->SetIconIndex(icon);
  bar.Add(button);
  return button;
}

inline void AddSampleSeparator(cCommandBarInt& bar, std::u16string_view key) {
  auto button = CreateButton(key);
  button->SetStyle(eSeparator);
  bar.Add(button);
}

inline void AddSampleMenuBar() {
  const auto file_menu = CreateBar(u"FILEMENU");
  const auto recent = CreateBar(u"RECENT");
  AddSampleButton(*recent, u"recent1", u"&1 notes.txt");
  AddSampleButton(*recent, u"recent2", u"&2 letter.txt");

  // The setters below run after the button has joined the bar, so they rely on the bar and the
  // returned pointer sharing one button.
  auto item = AddSampleButton(*file_menu, u"menuF0", u"&New", 0);
  item->SetShortcutKey('N');
  item->SetShortcutModifiers(eCtrlMask);
  item = AddSampleButton(*file_menu, u"menuF1", u"&Open...", 1);
  item->SetShortcutKey('O');
  item->SetShortcutModifiers(eCtrlMask);
  item = AddSampleButton(*file_menu, u"menuF2", u"&Save", 2);
  item->SetShortcutKey('S');
  item->SetShortcutModifiers(eCtrlMask);
  item->SetEnabled(false);
  AddSampleSeparator(*file_menu, u"FILE1:SEPARATOR");
  item = AddSampleButton(*file_menu, u"menuF3", u"&Word wrap");
  item->SetStyle(eCheck);
  item->SetChecked(true);
  AddSampleSeparator(*file_menu, u"FILE2:SEPARATOR");
  // The access letter is M because &Save already uses S; the letters in this menu are all
  // different.
  item = AddSampleButton(*file_menu, u"menuF4", u"S&mall text");
  item->SetStyle(eRadio);
  item = AddSampleButton(*file_menu, u"menuF5", u"&Large text");
  item->SetStyle(eRadio);
  item->SetChecked(true);
  AddSampleSeparator(*file_menu, u"FILE3:SEPARATOR");
  item = AddSampleButton(*file_menu, u"menuF6", u"&Recent files");
  item->SetBar(recent);
  item = AddSampleButton(*file_menu, u"menuF7", u"&Highlight colour");
  // The colour is in COLORREF order, 0x00BBGGRR: red 0xFF = 255, green 0xD0 = 208, blue 0, an
  // orange yellow.
  item->SetColorBox(0x00D0FF);
  // Index 11 is the last of the twelve images, counted from 0.
  item = AddSampleButton(*file_menu, u"menuF8", u"E&xit", 11);
  item->SetShortcutKey(0x73);  // F4
  item->SetShortcutModifiers(eAltMask);

  const auto menu = CreateBar(u"MENU");
  const char16_t* const kTitles[] = {u"&File", u"&Edit", u"&View", u"&Help"};
  for (int i = 0; i < 4; ++i) {
    // One digit is appended to the key, menuTitle0 to menuTitle3; this form of numbering works
    // only up to 9.
    const std::u16string key = u"menuTitle" + std::u16string(1, static_cast<char16_t>(u'0' + i));
    auto title = AddSampleButton(*menu, key, kTitles[i]);
    title->SetShowCaptionInToolbar(true);
    // Only File has a menu of its own; Edit, View and Help all open the same RECENT bar.
    title->SetBar(i == 0 ? file_menu : recent);
  }
}

inline void AddSampleToolbar() {
  const auto tools = CreateBar(u"TOOLS");
  // RECENT must already be registered by AddSampleMenuBar; the split button and the Help button
  // both drop this one bar.
  const auto drop = BarItem(u"RECENT");
  AddSampleButton(*tools, u"toolNew", u"New", 0);
  AddSampleButton(*tools, u"toolOpen", u"Open", 1);
  auto button = AddSampleButton(*tools, u"toolSave", u"Save", 2);
  button->SetStyle(eSplit);
  button->SetBar(drop);
  AddSampleSeparator(*tools, u"TOOLS1:SEPARATOR");
  button = AddSampleButton(*tools, u"toolTranslate", u"Translate", 3);
  button->SetShowCaptionInToolbar(true);
  button = AddSampleButton(*tools, u"toolLanguage", u"Language");
  button->SetStyle(ePanel);
  // The panel gets a width but no control here.
  button->SetPanelWidth(90);
  AddSampleSeparator(*tools, u"TOOLS2:SEPARATOR");
  AddSampleButton(*tools, u"toolCopy", u"Copy", 4);
  AddSampleButton(*tools, u"toolPaste", u"Paste", 5);
  button = AddSampleButton(*tools, u"toolWrap", u"Wrap", 6);
  button->SetStyle(eCheck);
  button->SetChecked(true);
  button = AddSampleButton(*tools, u"toolHelp", u"Help", 7);
  button->SetBar(drop);
  button->SetShowDropDownInToolbar(true);
}

// The program's menu images: twelve 16 x 16 images, magenta where the menu shows through.
inline std::unique_ptr<cImageList> LoadMenuImageStrip() {
  const auto picture = framework::LoadPicture(framework::LoadResData(u"MENU_IMAGES", u"BITMAP"));
  auto list = std::make_unique<cImageList>();
  list->CreateFromHandle(8, 16, 16, picture->Bitmap(), win::RGB(255, 0, 255));
  return list;
}

}  // namespace commandbar::testing
