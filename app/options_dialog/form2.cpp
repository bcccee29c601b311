/*
 * Builds the options dialog and carries the stored options to its controls and back. The
 * constructor places the controls and connects the handlers; the load event then sets the look,
 * the captions and the list entries, and last shows the stored values. The controls themselves
 * hold the edits while the dialog is open. OK gathers them into one options record, saves it and
 * lets the main window reload its setup, while Close just unloads the form.
 */
#include "app/options_dialog/form2.h"

#include <memory>

#include "app/dialog_frame/dialog_frame.h"
#include "app/main_window/form_mian.h"
#include "app/ui_language/language_list_items.h"
#include "app/ui_language/ui_text.h"
#include "app/ui_language/uni_caption.h"
#include "core/options.h"
#include "core/settings.h"
#include "framework/forms/drawing_surface.h"
#include "framework/std_font.h"
#include "platform/base/sys_colors.h"

namespace app {

namespace {

constexpr double kOptionsWidth = 4830;
constexpr double kOptionsHeight = 3780;
constexpr std::int32_t kLightButton = 3;
constexpr std::int32_t kSchemeLight = 2;
// The same value, 227, in the low three bytes gives 0xE3E3E3, a neutral grey.
constexpr std::uint32_t kButtonGrey = 227 | (227 << 8) | (227 << 16);
constexpr int kDropDownList = 2;
constexpr int kNoImages = 2;

std::shared_ptr<framework::StdFont> Tahoma9() {
  return framework::StdFont::Create(u"Tahoma", 9);
}

// A tick is stored as -1, no tick as 0.
int StoredFlag(const checkbox::CheckBox_Qev& check) {
  // ShowStoredOptions tests for anything but 0, so the -1 written here reads back as a tick.
  return check.Checked() ? -1 : 0;
}

}  // namespace

// The handlers capture this and are connected before the form is shown, so Form_Load is in place
// when the load event comes. The main window is held by reference and must outlive the dialog.
Form2::Form2(FormMian& owner)
    : Form(u"Form2"),
      owner_(owner),
      shape1_(AddControl<framework::Shape>(u"Shape1")),
      shape2_(AddControl<framework::Shape>(u"Shape2")),
      vorl_label1_(AddControl<label::VorlLabel>(u"VorlLabel1")),
      combo1_(AddControl<combobox::ucComboBoxEx>(u"Combo1")),
      label1_(AddControl<label::VorlLabel>(u"Label1")),
      combo2_(AddControl<combobox::ucComboBoxEx>(u"Combo2")),
      label2_(AddControl<label::VorlLabel>(u"Label2")),
      combo3_(AddControl<combobox::ucComboBoxEx>(u"Combo3")),
      check3_(AddControl<checkbox::CheckBox_Qev>(u"Check3")),
      check4_(AddControl<checkbox::CheckBox_Qev>(u"Check4")),
      check1_(AddControl<checkbox::CheckBox_Qev>(u"Check1")),
      check2_(AddControl<checkbox::CheckBox_Qev>(u"Check2")),
      command1_(AddControl<button::ZelButton>(u"Command1")),
      command2_(AddControl<button::ZelButton>(u"Command2")) {
  LayOut();
  Load.Connect([this] { Form_Load(); });
  command1_.Click.Connect([this] { Command1_Click(); });
  command2_.Click.Connect([this] { Command2_Click(); });
}

void Form2::LayOut() {
  SetDialogFrame(*this, kOptionsWidth, kOptionsHeight);
  SetFont(Tahoma9());
  const win::DWORD title_colour = framework::SystemColor(win::COLOR_ACTIVECAPTION);
  shape1_.Move(120, 120, 4605, 3075);
  shape1_.SetBorderColor(title_colour);
  shape2_.Move(270, 270, 4305, 795);
  shape2_.SetKind(framework::ShapeKind::kRoundedRectangle);
  shape2_.SetBorderColor(title_colour);
  // The label reaches from 180 to 435 and so lies across the top edge of shape2_ at 270, as the
  // heading of that frame.
  vorl_label1_.Move(660, 180, 1215, 255);
  combo1_.Move(420, 510, 4035, 345);
  label1_.Move(330, 1260, 1245, 210);
  combo2_.Move(1800, 1170, 2745, 345);
  label2_.Move(330, 1620, 1185, 210);
  combo3_.Move(1800, 1560, 2745, 345);
  check3_.Move(330, 1980, 2175, 285);
  check4_.Move(2520, 1980, 2175, 315);
  check1_.Move(330, 2370, 4185, 345);
  check2_.Move(330, 2790, 4215, 375);
  // Hidden, yet still in use: ShowStoredOptions sets it from CacheHistory and Command1_Click reads
  // it back, which is how the value survives an OK.
  check2_.SetVisible(false);
  command1_.Move(2400, 3270, 1005, 405);
  command2_.Move(3510, 3270, 1005, 405);
}

// The user controls take their design settings once they have started, at load.
void Form2::SetDesignProperties() {
  FitClientArea(*this, kOptionsWidth, kOptionsHeight);
  for (label::VorlLabel* label : {&vorl_label1_, &label1_, &label2_}) {
    label->SetFont(*Tahoma9());
    label->SetBackStyle(1);
    label->SetAutoSize(true);
  }
  for (combobox::ucComboBoxEx* list : {&combo1_, &combo2_, &combo3_}) {
    list->SetStyle(kDropDownList);
    list->SetExtendedStyle(kNoImages);
    list->SetFont(Tahoma9());
  }
  for (checkbox::CheckBox_Qev* check : {&check3_, &check4_, &check1_, &check2_})
    check->SetFont(Tahoma9());
  for (button::ZelButton* button : {&command1_, &command2_}) {
    button->SetButtonStyle(kLightButton);
    button->SetColorScheme(kSchemeLight);
    button->SetBackColor(kButtonGrey);
    button->SetCaptionEffects(0);
    button->SetFont(Tahoma9());
  }
}

// The lists must have their entries before ShowStoredOptions selects one by index, so it comes
// last.
void Form2::Form_Load() {
  SetDesignProperties();
  SetCaptions();
  FillLists();
  ShowStoredOptions();
}

void Form2::SetCaptions() {
  SetUniCaption(this, UiText(30));
  // The spaces around the text keep the frame line, which runs behind this label, from touching
  // the letters.
  vorl_label1_.SetCaption(u" " + UiText(31) + u"  ");
  label1_.SetCaption(UiText(32));
  label2_.SetCaption(UiText(33));
  check3_.SetCaption(UiText(23));
  check4_.SetCaption(UiText(24));
  check1_.SetCaption(UiText(34));
  check2_.SetCaption(UiText(35));
  command1_.SetCaption(UiText(36));
  command2_.SetCaption(UiText(37));
}

// The source list is filled by a function of its own, so SourceIndex is a position in combo2_,
// while TargetIndex and ServiceLangIndex are positions in the lists filled by AddLanguageNames.
void Form2::FillLists() {
  AddLanguageNames(combo1_);
  AddLanguageNames(combo3_);
  AddSourceLanguages(combo2_);
}

// A damaged field shows its default (the setting's reader puts it in).
void Form2::ShowStoredOptions() {
  const core::Options options = core::ReadOptions(owner_.Settings());
  combo2_.SetListIndex(options.SourceIndex);
  combo3_.SetListIndex(options.TargetIndex);
  check3_.SetChecked(options.ShowRomanization != 0);
  check4_.SetChecked(options.ShowDictionary != 0);
  combo1_.SetListIndex(options.ServiceLangIndex);
  check1_.SetChecked(options.MonitorClipboard != 0);
  check2_.SetChecked(options.CacheHistory != 0);
}

void Form2::Command1_Click() {
  // The values are given by position and must follow the member order of core::Options: source,
  // target, romanisation, dictionary, service language, clipboard, history. With romanisation
  // ticked and the dictionary not, the third and fourth values are -1 and 0.
  const core::Options options{combo2_.ListIndex(), combo3_.ListIndex(), StoredFlag(check3_),
                              StoredFlag(check4_), combo1_.ListIndex(), StoredFlag(check1_),
                              StoredFlag(check2_)};
  // Saving comes first, because loadSetup is there to apply what is stored; the other way round
  // the main window would keep the earlier options.
  core::SaveOptions(owner_.Settings(), options);
  owner_.loadSetup();
  UnloadForm();
}

void Form2::Command2_Click() {
  UnloadForm();
}

void ShowOptionsDialog(FormMian& owner) {
  // The shared pointer keeps the form alive for the whole modal Show and drops this reference when
  // the function returns.
  auto dialog = std::make_shared<Form2>(owner);
  dialog->Show(framework::ShowMode::kModal, &owner);
}

}  // namespace app
