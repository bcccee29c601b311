// The main window's load handler. Every step stands on its own: a step that fails is cut short
// where it fails and the next one runs.
#include "app/autorun/autorun.h"
#include "app/command_bar/command_bar_build.h"
#include "app/main_window/form_mian.h"
#include "app/pane_font/pane_font.h"
#include "app/periphery/popup_notifier.h"
#include "app/styles/apply_style.h"
#include "app/ui_language/apply_ui_language.h"
#include "app/ui_language/ui_text.h"
#include "app/ui_language/uni_caption.h"
#include "core/text_ops.h"
#include "core/text_panes.h"
#include "core/ui_language.h"
#include "framework/error_guard.h"

namespace app {

namespace {

constexpr std::u16string_view kIconResource = u"IDR_MAINFRAME";
constexpr std::u16string_view kDefaultUiLanguage = u"2";
constexpr int kMenuImageSize = 16;
constexpr win::COLORREF kMenuImageMask = 0xFF00FF;

// The language items ticked for UI languages 1 to 6.
constexpr std::u16string_view kUiLanguageItems[] = {u"menuS201", u"menuS202", u"menuS203",
                                                    u"menuS204", u"menuS212", u"menuS213"};

std::u16string StyleItem(int style) {
  return u"STYLE:" + std::u16string(1, static_cast<char16_t>(u'0' + style));
}

}  // namespace

void FormMian::Form_Load() {
  using framework::SkipOnError;
  SkipOnError([this] { SetDesignProperties(); });
  SkipOnError([this] {
    Move(Left(), Top(), kClientWidth + Width() - ScaleWidth(),
         kClientHeight + Height() - ScaleHeight());
  });
  SkipOnError([this] { SetWindowIcons(); });
  SkipOnError([this] { CreatePanes(); });
  SkipOnError([this] { BuildCommandBar(cmdBar(), PanelControls()); });
  SkipOnError([this] { SetUpMenus(); });
  SkipOnError([this] { PlaceBelowCommandBar(); });
  SkipOnError([this] { ReadUiLanguage(); });
  // The title first, so that the window manager never sees the window without it: applying the
  // style shows the window before the UI language's other texts are put on it.
  SkipOnError([this] { SetUniCaption(this, UiText(kTextProgramName)); });
  SkipOnError([this] { TickUiLanguageItem(); });
  SkipOnError([this] { TickAutoRunItem(); });
  SkipOnError([this] { ReadStyle(); });
  SkipOnError([this] { ApplyStyle(*this, State().iStyle); });
  SkipOnError([this] { promotions_.SetDefaultTicker(); });
  SkipOnError([this] { ApplyUiLanguage(*this, ListFetch::kAfterShow); });
  SkipOnError([this] { clip_monitor_.HookClipMonitor(hWnd()); });
  loadSetup();
  SkipOnError([this] { tray_.HookTray(hWnd()); });
  SkipOnError([this] { ApplyRegFont(*this, pic1_); });
  SkipOnError([this] { InstallHotKey(); });
  SkipOnError([this] { uc_com_text_.SetText(addresses_.web_translator); });
  SkipOnError([this] {
    promotions_.SetAdTicks(kAdFetchTicks);
    promotions_.SetRotateTicks(kRotateTicks);
  });
  SkipOnError([this] { promotions_.ShowOfflineAd(*this); });
  SkipOnError([this] { SetSilentBrowsers(); });
  SkipOnError([this] { ShowDailySentence(*this); });
}

void FormMian::SetWindowIcons() {
  icons_ = app::SetIcon(hWnd(), kIconResource, true);
}

// The panes are made with the pane area's font handle, which the window keeps for them.
void FormMian::CreatePanes() {
  KeepPaneFont(pic1_.SharedFontHandle());
  core::SharedState& state = State();
  const auto make = [this](const core::PanePlacement& at) {
    return core::CreateTextBox(pic1_.hWnd(), at.left, at.top, at.width, at.height);
  };
  state.hEditSource = make(core::kSourcePanePlacement);
  state.hEditResult = make(core::kResultPanePlacement);
  state.hEditRoman = make(core::kRomanPanePlacement);
  state.hEditDict = make(core::kDictPanePlacement);
}

std::vector<PanelControl> FormMian::PanelControls() {
  const auto shared = [](framework::Control& control) {
    return std::dynamic_pointer_cast<framework::Control>(control.shared_from_this());
  };
  return {{u"Url", shared(vorl_label1_)},
          {u"UrlText", shared(uc_com_text_)},
          {u"UrlCmd", shared(zel_button1_)}};
}

// The menus' image list is made from the image strip and kept for the window's life; the first
// element of the command bar shows the main bar.
void FormMian::SetUpMenus() {
  if (const auto& strip = img_flags_.Picture())
    menu_images_.CreateFromHandle(8, kMenuImageSize, kMenuImageSize, strip->Bitmap(),
                                  kMenuImageMask);
  cmdBar().SetMenuImageList(menu_images_.himl());
  cmdBar().SetMainMenu(true);
  cmdBar().SetToolbar(cmdBar().CommandBars()->Item(std::u16string(u"MENU")));
}

// An empty stored language is the system's; a value that names no UI language is the default.
void FormMian::ReadUiLanguage() {
  core::SharedState& state = State();
  state.sUiLang =
      services_.settings->GetSetting(core::kSetupSection, core::kLanguageKey, kDefaultUiLanguage);
  if (state.sUiLang.empty())
    core::DetectUiLanguage(state, *services_.system);
  else if (!UiLanguageNumber(state.sUiLang))
    state.sUiLang = std::u16string(kDefaultUiLanguage);
}

void FormMian::TickUiLanguageItem() {
  if (const std::optional<int> language = UiLanguageNumber(State().sUiLang)) {
    cmdBar().Buttons()->Item(std::u16string(kUiLanguageItems[*language - 1]))->SetChecked(true);
  }
}

void FormMian::TickAutoRunItem() {
  cmdBar().Buttons()->Item(std::u16string(u"menuS0"))->SetChecked(IsAutoRunOn());
}

// A stored style that is no number leaves style 0 ticked.
void FormMian::ReadStyle() {
  core::SharedState& state = State();
  state.iStyle = 0;
  const std::u16string stored =
      services_.settings->GetSetting(core::kSetupSection, core::kStyleKey, u"2");
  const std::optional<int> style = core::ParseWholeNumber(stored);
  if (style)
    state.iStyle = *style;
  if (state.iStyle >= 0 && state.iStyle <= 3)
    cmdBar().Buttons()->Item(StyleItem(state.iStyle))->SetChecked(true);
}

void FormMian::InstallHotKey() {
  hot_key_registered_ = hot_keys_.HookHotKey(hWnd(), kToggleFunctionKey);
  if (!hot_key_registered_)
    tray_.ShowNoticeOnce(UiText(kTextHotKeyTaken));
}

void FormMian::SetSilentBrowsers() {
  WebBrowser2(kTranslationSpeaker).SetSilent(true);
  WebBrowser2(kSourceSpeaker).SetSilent(true);
  web_browser3_.SetSilent(true);
}

}  // namespace app
