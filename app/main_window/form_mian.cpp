/*
 * Builds the main window's controls and routes their events to the functions that do the work. The
 * constructor creates the controls, the translation client and the message hooks, then lays the
 * window out and connects the handlers. Most handlers pass the window itself to a free function,
 * while translation goes through the client. That client calls back through the host methods near
 * the end to read the chosen languages and drive the speaker browsers. The tray, clipboard and
 * hot-key objects reach the window through the callbacks they are given here.
 */
#include "app/main_window/form_mian.h"

#include <utility>

#include "app/command_bar/command_dispatch.h"
#include "app/pane_font/pane_font.h"
#include "app/translation/language_lists.h"
#include "app/translation/result_panes.h"
#include "app/translation/translation_commands.h"
#include "app/ui_language/apply_ui_language.h"
#include "app/ui_language/ui_text.h"
#include "app/update_check/update_check.h"
#include "app/web_page/web_page_translation.h"
#include "core/connectivity.h"
#include "core/text_panes.h"
#include "framework/app.h"
#include "framework/error_guard.h"

namespace app {

namespace {

std::u16string VersionText() {
  return core::VersionText(framework::App::Major(), framework::App::Minor(),
                           framework::App::Revision());
}

}  // namespace

// Members are initialised in the order of their declaration, not of this list. The services must
// therefore be declared before the addresses read from their settings, and both before the
// promotions, which take the HTTP service and an address. The clipboard callback reads bSelfCopy
// and clears it in one step, so one set flag answers for one query.
FormMian::FormMian(TranslatorServices services)
    : Form(u"FormMian"),
      services_(std::move(services)),
      addresses_(core::ReadServiceAddresses(*services_.settings)),
      cmd_bars_{CreateCommandBar(*this, u"cmdBar", 0)},
      vorl_label1_(AddControl<label::VorlLabel>(u"VorlLabel1")),
      uc_com_text_(AddControl<combobox::ucComboBoxEx>(u"ucComText")),
      zel_button1_(AddControl<button::ZelButton>(u"zelButton1")),
      pic_ad_(AddControl<framework::PictureBox>(u"PicAD")),
      web_browser3_(AddControl<framework::WebBrowser>(u"WebBrowser3")),
      pic1_(AddControl<framework::PictureBox>(u"Pic1")),
      combo2_(AddControl<combobox::ucComboBoxEx>(u"combo2")),
      combo1_(AddControl<combobox::ucComboBoxEx>(u"combo1")),
      label2_(AddControl<label::VorlLabel>(u"Label2")),
      label1_(AddControl<label::VorlLabel>(u"Label1")),
      check1_(AddControl<checkbox::CheckBox_Qev>(u"Check1")),
      check2_(AddControl<checkbox::CheckBox_Qev>(u"Check2")),
      timer2_(AddControl<framework::Timer>(u"Timer2")),
      timer3_(AddControl<framework::Timer>(u"Timer3")),
      zel_button2_(AddControl<button::ZelButton>(u"zelbutton2")),
      img_flags_(AddControl<framework::Image>(u"imgFlags")),
      promotions_(*services_.http, addresses_.web_translator),
      tray_({[this] { return KeepAlive(); }, [this] { ToggleWindow(); },
             [this](int x, int y) {
               cmdBar().ShowPopupMenu(x, y,
                                      cmdBar().CommandBars()->Item(std::u16string(u"SYSMENU")));
             },
             [] {
               return TrayTexts{UiText(kTextTrayTip), UiText(kTextProgramName),
                                UiText(kTextWelcome) + u" " + VersionText()};
             }}),
      clip_monitor_({[this] { return KeepAlive(); },
                     [this] { return std::exchange(State().bSelfCopy, false); },
                     [this] { TranslateClipboard(); }}),
      hot_keys_({[this] { return KeepAlive(); }, [this] { ToggleWindow(); }}) {
  for (int i = 0; i < kCommandButtonCount; ++i) {
    // The buttons share one name, and the index tells them apart. The array keeps plain pointers
    // for access by number.
    auto& button = AddControl<button::ZelButton>(u"zelbutton");
    button.SetIndex(i);
    zelbuttons_[static_cast<std::size_t>(i)] = &button;
  }
  for (int speaker : {kSourceSpeaker, kTranslationSpeaker}) {
    auto& browser = AddControl<framework::WebBrowser>(u"WebBrowser2");
    browser.SetIndex(speaker);
    web_browser2_[static_cast<std::size_t>(speaker)] = &browser;
  }
  // The client receives this window as its host, and its calls land in methods that use the combo
  // boxes and speaker browsers created above.
  translation_ = std::make_unique<core::TranslationClient>(
      State(), *this,
      core::TranslationServices{*services_.panes, *services_.http, *services_.files,
                                *services_.system},
      addresses_);
  LayOut();
  // Connected last, so that events raised while the controls are created and laid out reach no
  // handler.
  ConnectEvents();
}

FormMian::~FormMian() = default;

void FormMian::ConnectEvents() {
  Load.Connect([this] { Form_Load(); });
  QueryUnload.Connect([this](int& cancel, int mode) { Form_QueryUnload(cancel, mode); });
  Unload.Connect([this](int&) { Form_Unload(); });
  Resize.Connect([this] { Form_Resize(); });
  cmdBar().ButtonClick.Connect(
      [this](std::shared_ptr<commandbar::cButton> btn) { cmdBar_ButtonClick(btn); });
  cmdBar().RequestNewInstance.Connect(
      [this](std::shared_ptr<commandbar::cCommandBarControl>& control) {
        // The argument is a reference: assigning to it hands the new bar back to the one that
        // raised the event.
        control = cmdBar_RequestNewInstance();
      });
  cmdBar().Resize.Connect([this] { cmdBar_Resize(); });
  // The index is captured by value, so each button keeps its own number after the loop has ended.
  for (int i = 0; i < kCommandButtonCount; ++i)
    zelbutton(i).Click.Connect([this, i] { zelbutton_Click(i); });
  combo1_.Click.Connect([this] { combo1_Click(); });
  combo2_.Click.Connect([this] { combo2_Click(); });
  check1_.Click.Connect([this] { Check1_Click(); });
  check2_.Click.Connect([this] { Check2_Click(); });
  zel_button1_.Click.Connect([this] { TranslateWebPage(*this); });
  zel_button2_.Click.Connect([this] { promotions_.zelbutton2_Click(*this); });
  timer2_.Tick.Connect([this] { Timer2_Timer(*this); });
  timer3_.Tick.Connect([this] { promotions_.Timer3_Timer(*this); });
}

// --- Public methods ------------------------------------------------------------------------------

void FormMian::fanYi(bool blFromFile) {
  translation_->fanYi(blFromFile);
}

void FormMian::SetToRegFont() {
  StorePaneFont(*this, pic1_);
}

void FormMian::TranslateClipboard() {
  const core::SharedState& state = State();
  // Emptied first, because a paste inserts at the caret and would otherwise mix with the old text.
  // The paste comes before the connection check, so the clipboard's text is in the source pane
  // even when only the notice is shown.
  core::SetTextBoxText(state.hEditSource, u"");
  core::PasteTextBox(state.hEditSource);
  if (core::IsOnline(Connection()))
    fanYi(false);
  else
    ShowNotConnected(nullptr);
}

// --- Handlers ----------------------------------------------------------------------------------

void FormMian::zelbutton_Click(int index) {
  switch (index) {
    case kTranslateButton:
      Translate(*this);
      break;
    case kSwapButton:
      Swap(*this);
      break;
    case kBackButton:
      Back(*this);
      break;
    case kCopyButton:
      CopyTranslation(*this);
      break;
    case kPasteButton:
      PasteSource(*this);
      break;
    case kClearButton:
      ClearPanes(*this);
      break;
    default:
      break;
  }
}

// The first list holds the target languages and the second the source languages; TargetListIndex
// and SourceListIndex read them the same way round.
void FormMian::combo1_Click() {
  ApplyTargetList(*this);
}

void FormMian::combo2_Click() {
  ApplySourceList(*this);
}

// Both check boxes run the same layout step, which gets the window and not the box that changed.
void FormMian::Check1_Click() {
  ApplyResultPaneLayout(*this);
}

void FormMian::Check2_Click() {
  ApplyResultPaneLayout(*this);
}

// Clicks from the main bar and from the instances made on request all arrive here, and the
// button's key alone selects the command.
void FormMian::cmdBar_ButtonClick(const std::shared_ptr<commandbar::cButton>& btn) {
  if (btn)
    DispatchCommand(*this, btn->Key());
}

std::shared_ptr<commandbar::cCommandBarControl> FormMian::cmdBar_RequestNewInstance() {
  // The size before the push is the new bar's index: the constructor made bar 0, so the first
  // request gets 1 and the next 2.
  const int index = static_cast<int>(cmd_bars_.size());
  cmd_bars_.push_back(CreateCommandBar(*this, u"cmdBar", index));
  // This refers to the bar itself and not to its slot in the list, so it stays valid when a later
  // request makes the list grow.
  CommandBarSurface& instance = *cmd_bars_.back();
  // Without an alignment the instance is not docked to an edge of the form.
  instance.Extender().SetAlign(framework::Align::kNone);
  // The items of a menu are chosen on the instance that shows it: its clicks are the array's.
  instance.ButtonClick.Connect(
      [this](std::shared_ptr<commandbar::cButton> btn) { cmdBar_ButtonClick(btn); });
  return instance.Model();
}

// --- core::TranslatorHost ------------------------------------------------------------------------

int FormMian::TargetListIndex() {
  return combo1_.ListIndex();
}

int FormMian::SourceListIndex() {
  return combo2_.ListIndex();
}

void FormMian::NavigateSpeaker(int speaker, const std::u16string& path) {
  WebBrowser2(speaker).Navigate(path);
}

void FormMian::SetSpeakerVisible(int speaker, bool visible) {
  WebBrowser2(speaker).SetVisible(visible);
}

win::LRESULT FormMian::OnMessage(win::HWND hwnd, win::UINT msg, win::WPARAM wparam,
                                 win::LPARAM lparam) {
  if (msg == win::WM_TIMER && wparam == kFetchListsTimer) {
    // A window timer repeats until it is killed. Stopping it before the load makes this a single
    // run, even if loading lets further messages through.
    win::KillTimer(hwnd, kFetchListsTimer);
    // The guard keeps a failed load from leaving the window procedure as an exception; the message
    // counts as handled either way.
    framework::SkipOnError([this] { LoadLanguageLists(*this); });
    return 0;
  }
  return Form::OnMessage(hwnd, msg, wparam, lparam);
}

}  // namespace app
