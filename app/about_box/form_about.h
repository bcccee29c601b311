// The About box: the program's picture, what the program is, the translation service's rights
// line, the disclaimer, the makers' notice and contact lines and the version, in the current UI
// language. A click on the picture opens the product page; the box stays open.
#pragma once

#include <string>

#include "controls/label/vorl_label.h"
#include "framework/forms/form.h"
#include "framework/forms/image_control.h"

namespace app {

class FormMian;

class FormAbout : public framework::Form {
 public:
  explicit FormAbout(FormMian& owner);

  void Image1_Click();

  framework::Image& Image1() { return image1_; }
  label::VorlLabel& Label(int number) const;

 private:
  void LayOut();
  void Form_Load();
  void SetDesignProperties();

  FormMian& owner_;
  framework::Image& image1_;
  label::VorlLabel& label1_;
  label::VorlLabel& label3_;
  label::VorlLabel& label2_;
  label::VorlLabel& label4_;
  label::VorlLabel& label5_;
  label::VorlLabel& label6_;
};

// "Ver:" and the program's version numbers joined by points.
std::u16string VersionLine();

// Opens the box modally over the main window; returns when it has closed.
void ShowAboutBox(FormMian& owner);

}  // namespace app
