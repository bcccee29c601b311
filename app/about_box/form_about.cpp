#include "app/about_box/form_about.h"

#include <memory>

#include "app/command_bar/command_dispatch.h"
#include "app/dialog_frame/dialog_frame.h"
#include "app/main_window/form_mian.h"
#include "app/ui_language/ui_text.h"
#include "app/ui_language/uni_caption.h"
#include "core/makers_files.h"
#include "framework/app.h"
#include "framework/forms/drawing_surface.h"
#include "framework/resources.h"
#include "framework/std_font.h"
#include "platform/base/sys_colors.h"
#include "platform/gdi/icon.h"

namespace app {

namespace {

constexpr double kAboutWidth = 5190;
constexpr double kAboutHeight = 3540;
constexpr win::DWORD kRed = 255;
constexpr int kOpaque = 1;
constexpr int kRightAligned = 1;

}  // namespace

std::u16string VersionLine() {
  return u"Ver:" + core::VersionText(framework::App::Major(), framework::App::Minor(),
                                     framework::App::Revision());
}

FormAbout::FormAbout(FormMian& owner)
    : Form(u"FormAbout"),
      owner_(owner),
      image1_(AddControl<framework::Image>(u"Image1")),
      label1_(AddControl<label::VorlLabel>(u"Label1")),
      label3_(AddControl<label::VorlLabel>(u"Label3")),
      label2_(AddControl<label::VorlLabel>(u"Label2")),
      label4_(AddControl<label::VorlLabel>(u"Label4")),
      label5_(AddControl<label::VorlLabel>(u"Label5")),
      label6_(AddControl<label::VorlLabel>(u"Label6")) {
  LayOut();
  Load.Connect([this] { Form_Load(); });
  image1_.Click.Connect([this] { Image1_Click(); });
}

label::VorlLabel& FormAbout::Label(int number) const {
  label::VorlLabel* labels[] = {&label1_, &label2_, &label3_, &label4_, &label5_, &label6_};
  return *labels[number - 1];
}

void FormAbout::LayOut() {
  SetDialogFrame(*this, kAboutWidth, kAboutHeight);
  image1_.Move(0, 0, 1920, 1920);
  image1_.SetMousePointer(framework::kCustomMousePointer);
  image1_.SetMouseIcon(win::LoadCursorW(nullptr, win::MAKEINTRESOURCEW(win::IDC_HAND)));
  if (const auto picture = framework::FindResource(u"ABOUT_PICTURE", u"BITMAP"))
    image1_.SetPicture(framework::LoadPicture(*picture));
  label1_.Move(1950, 30, 3240, 870);
  label3_.Move(1950, 930, 3210, 930);
  label2_.Move(30, 1920, 5100, 930);
  label4_.Move(30, 2910, 5115, 315);
  label5_.Move(30, 3240, 3615, 285);
  label6_.Move(3690, 3270, 1455, 210);
}

// The labels take their design settings once they have started, at load.
void FormAbout::SetDesignProperties() {
  FitClientArea(*this, kAboutWidth, kAboutHeight);
  if (const auto icon = owner_.Icon())
    SetIcon(icon);
  const auto tahoma = framework::StdFont::Create(u"Tahoma", 9);
  const win::DWORD title_colour = framework::SystemColor(win::COLOR_ACTIVECAPTION);
  for (int number = 1; number <= 6; ++number) {
    label::VorlLabel& label = Label(number);
    label.SetFont(*tahoma);
    label.SetBackStyle(kOpaque);
    label.SetForecolor(title_colour);
  }
  for (label::VorlLabel* wrapped : {&label1_, &label2_, &label3_})
    wrapped->SetWordWrap(true);
  label1_.SetForecolor(framework::SystemColor(win::COLOR_BTNTEXT));
  label2_.SetForecolor(kRed);
  label6_.SetAlignment(kRightAligned);
}

void FormAbout::Form_Load() {
  SetDesignProperties();
  SetUniCaption(this, UiText(108));
  label1_.SetCaption(UiText(103));
  label2_.SetCaption(UiText(104));
  label3_.SetCaption(UiText(105));
  label4_.SetCaption(UiText(106));
  label5_.SetCaption(UiText(107));
  label6_.SetCaption(VersionLine());
}

void FormAbout::Image1_Click() {
  OpenAddress(core::MakerFileAddress(owner_.Addresses().maker_server, core::kProductPagePath));
}

void ShowAboutBox(FormMian& owner) {
  auto box = std::make_shared<FormAbout>(owner);
  box->Show(framework::ShowMode::kModal, &owner);
}

}  // namespace app
