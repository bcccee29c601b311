// The options dialog: the defaults kept in the `Options` setting (the languages the main window
// starts with, the romanisation and dictionary panes, the service's interface language and
// clipboard monitoring). OK stores them and has the main window apply them at once; Close
// stores nothing. The history switch has no box the user sees and passes through unchanged.
#pragma once

#include "controls/button/zelbutton.h"
#include "controls/checkbox/checkbox_qev.h"
#include "controls/combobox/uc_combo_box_ex.h"
#include "controls/label/vorl_label.h"
#include "framework/forms/form.h"
#include "framework/forms/shape.h"

namespace app {

class FormMian;

class Form2 : public framework::Form {
 public:
  explicit Form2(FormMian& owner);

  // OK: store, apply, close.
  void Command1_Click();
  // Close.
  void Command2_Click();

  combobox::ucComboBoxEx& Combo1() { return combo1_; }
  combobox::ucComboBoxEx& Combo2() { return combo2_; }
  combobox::ucComboBoxEx& Combo3() { return combo3_; }
  checkbox::CheckBox_Qev& Check1() { return check1_; }
  checkbox::CheckBox_Qev& Check2() { return check2_; }
  checkbox::CheckBox_Qev& Check3() { return check3_; }
  checkbox::CheckBox_Qev& Check4() { return check4_; }
  label::VorlLabel& VorlLabel1() { return vorl_label1_; }
  label::VorlLabel& Label1() { return label1_; }
  label::VorlLabel& Label2() { return label2_; }
  button::ZelButton& Command1() { return command1_; }
  button::ZelButton& Command2() { return command2_; }

 private:
  void LayOut();
  void Form_Load();
  void SetDesignProperties();
  void SetCaptions();
  void FillLists();
  void ShowStoredOptions();

  FormMian& owner_;
  framework::Shape& shape1_;
  framework::Shape& shape2_;
  label::VorlLabel& vorl_label1_;
  combobox::ucComboBoxEx& combo1_;
  label::VorlLabel& label1_;
  combobox::ucComboBoxEx& combo2_;
  label::VorlLabel& label2_;
  combobox::ucComboBoxEx& combo3_;
  checkbox::CheckBox_Qev& check3_;
  checkbox::CheckBox_Qev& check4_;
  checkbox::CheckBox_Qev& check1_;
  checkbox::CheckBox_Qev& check2_;
  button::ZelButton& command1_;
  button::ZelButton& command2_;
};

// Opens the dialog modally over the main window; returns when it has closed.
void ShowOptionsDialog(FormMian& owner);

}  // namespace app
