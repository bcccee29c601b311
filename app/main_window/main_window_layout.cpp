// The main window's design: places in twips (relative to the window, or to the pane area for the
// controls inside it), containers, fonts, colours and the controls' design settings. A user
// control takes its design settings once it has started (it starts with initial values of its
// own), so those are set when the window loads.
#include <algorithm>
#include <array>

#include "app/main_window/form_mian.h"
#include "app/periphery/promotions.h"
#include "framework/forms/drawing_surface.h"
#include "framework/resources.h"
#include "framework/runtime_error.h"
#include "framework/std_font.h"
#include "platform/base/sys_colors.h"

namespace app {

namespace {

constexpr std::uint32_t Rgb(int red, int green, int blue) {
  return static_cast<std::uint32_t>(red | (green << 8) | (blue << 16));
}

constexpr std::u16string_view kUrlToolTip = u"URL(http://)";
constexpr std::uint32_t kButtonBlue = Rgb(173, 209, 255);
constexpr int kChineseCharset = 134;

// Button looks of the control.
constexpr std::int32_t kLightButton = 3;
constexpr std::int32_t kBandButton = 10;
constexpr std::int32_t kSchemeLight = 2;
constexpr std::int32_t kSchemeOfBackColour = 3;

std::shared_ptr<framework::StdFont> Tahoma(double points) {
  return framework::StdFont::Create(u"Tahoma", points);
}

// The command buttons: one row, the Translate button wider.
constexpr std::array<double, kCommandButtonCount> kButtonLefts = {5010, 5910, 6615,
                                                                  7305, 8010, 8700};
constexpr double kTranslateButtonWidth = 825;
constexpr double kButtonWidth = 615;
constexpr double kButtonTop = 2100;
constexpr double kButtonHeight = 645;

// The designed places below the command bar. The bar shrinks to its one row (23 pixels) when it
// shows its menu, so the pane area leaves 59 pixels of the advertisement panel in view.
constexpr double kBarHeight = 495;
constexpr double kPaneAreaTop = 1230;
constexpr double kAdvertisementInView = 885;
constexpr double kTickerTop = 7650;

}  // namespace

void FormMian::LayOut() {
  SetBorderStyle(framework::FormBorderStyle::kFixedSingle);
  SetMaxButton(false);
  SetStartUpPosition(framework::StartUpPosition::kCenterScreen);
  SetFont(Tahoma(12));
  Move(0, 0, kClientWidth, kClientHeight);

  CommandBarSurface& bar = cmdBar();
  bar.Extender().Move(0, 0, kClientWidth, kBarHeight);
  bar.SetFont(Tahoma(8.25));
  vorl_label1_.Move(0, 705, 1035, 210);
  vorl_label1_.SetToolTipText(kUrlToolTip);
  uc_com_text_.Move(1110, 630, 2955, 330);
  uc_com_text_.SetToolTipText(kUrlToolTip);
  zel_button1_.Move(4110, 645, 885, 315);

  pic_ad_.SetBorderStyle(0);
  pic_ad_.SetBackColor(framework::SystemColor(win::COLOR_WINDOW));
  web_browser3_.SetContainer(pic_ad_);

  pic1_.Move(20, kPaneAreaTop, 10650, 6405);
  pic1_.SetBorderStyle(0);
  pic1_.SetBackColor(framework::SystemColor(win::COLOR_WINDOW));
  auto pane_font = framework::StdFont::Create(u"SimSun", 12);
  pane_font->SetCharset(kChineseCharset);
  pic1_.SetFont(std::move(pane_font));
  LayOutPaneArea();

  zel_button2_.Move(-30, kTickerTop, 10785, 375);

  img_flags_.Move(0, 0, 2880, 240);
  img_flags_.SetVisible(false);
  if (const auto strip = framework::FindResource(u"MENU_IMAGES", u"BITMAP"))
    img_flags_.SetPicture(framework::LoadPicture(*strip));
  timer2_.SetInterval(5000);
  timer3_.SetInterval(6000);
}

void FormMian::LayOutPaneArea() {
  for (framework::Control* control : std::initializer_list<framework::Control*>{
           &combo2_, &combo1_, &label2_, &label1_, &check1_, &check2_, &timer2_, &timer3_})
    control->SetContainer(pic1_);
  combo2_.Move(510, 2085, 2415, 345);
  combo1_.Move(510, 2445, 2415, 345);
  label2_.Move(60, 2130, 435, 250);
  label1_.Move(60, 2475, 360, 250);
  check1_.Move(3030, 2130, 1905, 255);
  check2_.Move(3030, 2460, 1905, 255);
  for (int i = 0; i < kCommandButtonCount; ++i) {
    zelbutton(i).SetContainer(pic1_);
    zelbutton(i).Move(kButtonLefts[static_cast<std::size_t>(i)], kButtonTop,
                      i == kTranslateButton ? kTranslateButtonWidth : kButtonWidth, kButtonHeight);
  }
  for (framework::WebBrowser* speaker : web_browser2_) {
    speaker->SetContainer(pic1_);
    speaker->SetVisible(false);
  }
  web_browser2_[kSourceSpeaker]->Move(9435, 2130, 270, 270);
  web_browser2_[kTranslationSpeaker]->Move(9435, 2475, 270, 270);
}

// The advertisement panel sits right under the command bar. When the bar wraps to more rows
// (its captions in some languages and fonts are wider than the window), the pane area and the
// ticker move down so that as much of the panel stays in view, and the window grows by as much;
// all of it goes back when the bar is one row again. A minimised window keeps its size until it
// is restored.
void FormMian::PlaceBelowCommandBar() {
  const framework::Control& bar = cmdBar().Extender();
  const double bar_bottom = bar.Top() + bar.Height();
  pic_ad_.Move(30, bar_bottom, 10650, 900);
  web_browser3_.Move(-160, -540, 15000, 1900);
  const double extra = std::max(0.0, bar_bottom + kAdvertisementInView - kPaneAreaTop);
  pic1_.Move(pic1_.Left(), kPaneAreaTop + extra);
  zel_button2_.Move(zel_button2_.Left(), kTickerTop + extra);
  if (WindowState() == framework::WindowState::kNormal && ScaleHeight() != kClientHeight + extra)
    Move(Left(), Top(), Width(), kClientHeight + extra + Height() - ScaleHeight());
}

void FormMian::SetDesignProperties() {
  vorl_label1_.SetAlignment(1);
  vorl_label1_.SetFont(*Tahoma(9));
  uc_com_text_.SetFont(Tahoma(7.5));
  uc_com_text_.SetExtendedStyle(2);
  zel_button1_.SetButtonStyle(kLightButton);
  zel_button1_.SetBackColor(Rgb(227, 227, 227));
  zel_button1_.SetColorScheme(kSchemeLight);
  zel_button1_.SetFont(Tahoma(8.25));

  for (combobox::ucComboBoxEx* list : {&combo2_, &combo1_}) {
    list->SetFont(Tahoma(9));
    list->SetExtendedStyle(2);
  }
  for (label::VorlLabel* label : {&label2_, &label1_}) {
    label->SetFont(*Tahoma(9));
    label->SetBackStyle(0);
  }
  for (checkbox::CheckBox_Qev* check : {&check1_, &check2_})
    check->SetFont(Tahoma(9));
  for (int i = 0; i < kCommandButtonCount; ++i) {
    button::ZelButton& button = zelbutton(i);
    button.SetButtonStyle(kBandButton);
    button.SetBackColor(kButtonBlue);
    button.SetFont(Tahoma(8.25));
  }
  zelbutton(kClearButton).SetColorScheme(kSchemeOfBackColour);

  zel_button2_.SetButtonStyle(kBandButton);
  zel_button2_.SetBackColor(kButtonBlue);
  zel_button2_.SetFont(Tahoma(8.25));
  zel_button2_.SetCaption(kTickerDesignCaption);
}

}  // namespace app
