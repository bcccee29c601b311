// The translator's main window: the command bar with the address panel, the pane area with the
// four text panes, the two language lists, the check boxes that show the romanisation and
// dictionary panes, the six command buttons and the two speakers, the advertisement panel and
// the ticker. It is the host the translation core talks to, and it carries the window
// procedures of the clipboard monitor, the tray icon and the hot key.
//
// Closing the window only sends it to the notification area; the exit (ExitApp) ends the
// program. The work of its commands lives beside it: translation commands and language lists
// (app/translation), menus and their dispatch (app/command_bar), UI language (app/ui_language),
// styles (app/styles), tray, clipboard and hot key (app/tray, app/clipboard, app/hot_key), open
// and save (app/open_save), pane font (app/pane_font), web page translation (app/web_page), start
// at logon (app/autorun), the update check (app/update_check), the options dialog
// (app/options_dialog), the About box (app/about_box) and the promotions (app/periphery).
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "app/clipboard/clip_monitor.h"
#include "app/command_bar/command_bar_build.h"
#include "app/command_bar/command_bar_surface.h"
#include "app/hot_key/hot_keys.h"
#include "app/icons/window_icons.h"
#include "app/main_window/translator_services.h"
#include "app/periphery/promotions.h"
#include "app/tray/sys_tray.h"
#include "commandbar/simple_image_list.h"
#include "controls/button/zelbutton.h"
#include "controls/checkbox/checkbox_qev.h"
#include "controls/combobox/uc_combo_box_ex.h"
#include "controls/label/vorl_label.h"
#include "core/settings.h"
#include "core/shared_state.h"
#include "core/translation_client.h"
#include "core/translator_host.h"
#include "framework/forms/form.h"
#include "framework/forms/image_control.h"
#include "framework/forms/picture_box.h"
#include "framework/forms/timer_control.h"
#include "framework/forms/web_browser.h"
#include "framework/std_font.h"

namespace app {

// The six command buttons of the pane area, by their index.
enum CommandButton : int {
  kTranslateButton = 0,
  kSwapButton = 1,
  kBackButton = 2,
  kCopyButton = 3,
  kPasteButton = 4,
  kClearButton = 5,
};
inline constexpr int kCommandButtonCount = 6;

// The speakers: 0 beside the target list (the translation), 1 beside the source list.
inline constexpr int kTranslationSpeaker = 0;
inline constexpr int kSourceSpeaker = 1;

// The hot key that shows and hides the window: function key 11.
inline constexpr int kToggleFunctionKey = 11;

// The window's client area in twips.
inline constexpr double kClientWidth = 10695;
inline constexpr double kClientHeight = 8010;

class FormMian : public framework::Form, public core::TranslatorHost {
 public:
  explicit FormMian(TranslatorServices services);
  ~FormMian() override;

  // --- Public methods ------------------------------------------------------------------------
  // Translates the source pane (`blFromFile` is always false).
  void fanYi(bool blFromFile);
  // Applies the stored `Options`: both language lists, both check boxes, the service language,
  // history caching and clipboard monitoring. Never raises.
  void loadSetup();
  // The path of the text file last opened; a translation empties it.
  const std::u16string& SourceFile() const { return source_file_; }
  // Stores the pane area's font as the setting "Font".
  void SetToRegFont();
  // The font handle the four panes were given, kept for as long as they hold it.
  void KeepPaneFont(std::shared_ptr<const framework::FontHandle> font) {
    pane_font_ = std::move(font);
  }
  // Shows a window in the tray normally, on the task bar and in front; sends a shown one to the
  // tray.
  void ToggleWindow();
  // Ends the translator: every window closes and the program's loop ends.
  void ExitApp();
  // Whether F11 could be registered at start (another program may hold it).
  bool HotKeyRegistered() const { return hot_key_registered_; }
  // Whether the daily sentence's popup has been shown in this run.
  bool DailySentenceShown() const { return daily_sentence_shown_; }
  void NoteDailySentenceShown() { daily_sentence_shown_ = true; }
  // The clipboard's text replaces the source pane's and is translated (offline: the
  // not-connected message, without an owner window).
  void TranslateClipboard();

  // --- Event handlers (also called by code, as the window's own commands do) -----------------
  void zelbutton_Click(int index);
  void combo1_Click();
  void combo2_Click();
  void Check1_Click();
  void Check2_Click();
  void cmdBar_ButtonClick(const std::shared_ptr<commandbar::cButton>& btn);
  std::shared_ptr<commandbar::cCommandBarControl> cmdBar_RequestNewInstance();
  // The bar laid itself out anew (its rows can wrap when captions or panels change): the
  // advertisement panel moves below its new height, then the window's resize handling runs.
  void cmdBar_Resize();
  // Whether the window is minimised; the resize handler sends a minimised window to the tray.
  void Form_Resize();

  // --- Controls --------------------------------------------------------------------------------
  CommandBarSurface& cmdBar(int index = 0) const { return *cmd_bars_.at(index); }
  int cmdBarCount() const { return static_cast<int>(cmd_bars_.size()); }
  label::VorlLabel& VorlLabel1() { return vorl_label1_; }
  combobox::ucComboBoxEx& ucComText() { return uc_com_text_; }
  button::ZelButton& zelButton1() { return zel_button1_; }
  framework::PictureBox& PicAD() { return pic_ad_; }
  framework::WebBrowser& WebBrowser3() { return web_browser3_; }
  framework::PictureBox& Pic1() { return pic1_; }
  combobox::ucComboBoxEx& combo1() { return combo1_; }
  combobox::ucComboBoxEx& combo2() { return combo2_; }
  label::VorlLabel& Label1() { return label1_; }
  label::VorlLabel& Label2() { return label2_; }
  checkbox::CheckBox_Qev& Check1() { return check1_; }
  checkbox::CheckBox_Qev& Check2() { return check2_; }
  button::ZelButton& zelbutton(int index) const { return *zelbuttons_.at(index); }
  framework::WebBrowser& WebBrowser2(int index) const { return *web_browser2_.at(index); }
  framework::Timer& Timer2() { return timer2_; }
  framework::Timer& Timer3() { return timer3_; }
  button::ZelButton& zelbutton2() { return zel_button2_; }
  framework::Image& imgFlags() { return img_flags_; }
  win::HIMAGELIST MenuImageList() const { return menu_images_.himl(); }

  // --- What the commands and dialogs use -------------------------------------------------------
  core::SharedState& State() const { return core::Shared(); }
  core::SettingsStore& Settings() const { return *services_.settings; }
  core::SystemServices& System() const { return *services_.system; }
  core::FileSystem& Files() const { return *services_.files; }
  core::HttpClient& Http() const { return *services_.http; }
  core::ConnectionState& Connection() const { return *services_.connection; }
  core::ResourceSource& Resources() const { return *services_.resources; }
  const core::ServiceAddresses& Addresses() const { return addresses_; }
  Promotions& Promo() { return promotions_; }
  SysTray& Tray() { return tray_; }
  ClipMonitor& ClipboardMonitor() { return clip_monitor_; }
  HotKeys& HotKeyModule() { return hot_keys_; }

  // --- core::TranslatorHost --------------------------------------------------------------------
  int TargetListIndex() override;
  int SourceListIndex() override;
  void NavigateSpeaker(int speaker, const std::u16string& path) override;
  void SetSpeakerVisible(int speaker, bool visible) override;
  void SetSourceFile(const std::u16string& path) override { source_file_ = path; }
  win::HWND PaneArea() override { return pic1_.hWnd(); }

 protected:
  win::LRESULT OnMessage(win::HWND hwnd, win::UINT msg, win::WPARAM wparam,
                         win::LPARAM lparam) override;

 private:
  // Layout and design settings of the window and its controls (main_window_layout.cpp).
  void LayOut();
  void LayOutPaneArea();
  void PlaceBelowCommandBar();
  void SetDesignProperties();
  void ConnectEvents();

  // The load handler and its steps (form_load.cpp).
  void Form_Load();
  void SetWindowIcons();
  void CreatePanes();
  std::vector<PanelControl> PanelControls();
  void SetUpMenus();
  void ReadUiLanguage();
  void TickUiLanguageItem();
  void TickAutoRunItem();
  void ReadStyle();
  void InstallHotKey();
  void SetSilentBrowsers();

  // Closing (window_life.cpp).
  void Form_QueryUnload(int& cancel, int unload_mode);
  void Form_Unload();
  void SendToTray();

  TranslatorServices services_;
  core::ServiceAddresses addresses_;
  std::unique_ptr<core::TranslationClient> translation_;
  std::u16string source_file_;
  std::shared_ptr<const framework::FontHandle> pane_font_;
  bool hot_key_registered_ = false;
  bool daily_sentence_shown_ = false;

  std::vector<std::shared_ptr<CommandBarSurface>> cmd_bars_;
  label::VorlLabel& vorl_label1_;
  combobox::ucComboBoxEx& uc_com_text_;
  button::ZelButton& zel_button1_;
  framework::PictureBox& pic_ad_;
  framework::WebBrowser& web_browser3_;
  framework::PictureBox& pic1_;
  combobox::ucComboBoxEx& combo2_;
  combobox::ucComboBoxEx& combo1_;
  label::VorlLabel& label2_;
  label::VorlLabel& label1_;
  checkbox::CheckBox_Qev& check1_;
  checkbox::CheckBox_Qev& check2_;
  std::array<button::ZelButton*, kCommandButtonCount> zelbuttons_{};
  std::array<framework::WebBrowser*, 2> web_browser2_{};
  framework::Timer& timer2_;
  framework::Timer& timer3_;
  button::ZelButton& zel_button2_;
  framework::Image& img_flags_;
  commandbar::cImageList menu_images_;
  WindowIcons icons_;
  Promotions promotions_;

  SysTray tray_;
  ClipMonitor clip_monitor_;
  HotKeys hot_keys_;
};

}  // namespace app
