// The fixture of the translator's end-to-end tests: a reset layer, a private temporary folder,
// the loopback translation service with the settings that point the translator at it, and the
// translator started as the program starts it (app::Main) with a command line.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/main_window/form_mian.h"
#include "app/startup/start_up.h"
#include "app/ui_language/apply_ui_language.h"
#include "commandbar/control/pelk_command_bar.h"
#include "commandbar/model/button_int.h"
#include "commandbar/model/command_bar_int.h"
#include "commandbar/model/registry.h"
#include "core/settings.h"
#include "core/text_panes.h"
#include "framework/app.h"
#include "framework/settings_store.h"
#include "platform/net/net_testing.h"
#include "platform/shell/shell_testing.h"
#include "platform/system/code_pages.h"
#include "platform/system/system_testing.h"
#include "platform/testing/layer_test.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/scoped_temp_dir.h"
#include "tools/translation_service/service_routes.h"

namespace app::testing {

inline std::u16string Wide(std::string_view text) {
  return win::MultiByteToWide(text, win::CP_UTF8);
}

// What the desktop's opener was asked to open, in order.
inline std::vector<std::u16string> Opened() {
  std::vector<std::u16string> files;
  for (const auto& open : win::testing::ShellOpens())
    files.push_back(open.file);
  return files;
}

class MainWindowTest : public win::testing::LayerTest {
 protected:
  void SetUp() override {
    LayerTest::SetUp();
    win::testing::SetTempFolderBase(temp_base_.path().string());
    translation_service::InstallServiceRoutes(service_, "0.0.0");
    framework::App::SetTitle(u"Lingvaro");
    for (std::u16string_view key :
         {core::kWebHostKey, core::kStaticHostKey, core::kPlayerHostKey, core::kMakerServerKey}) {
      SaveSetting(core::kServicesSection, key, Wide(service_.BaseUrl()));
    }
    win::testing::SetOnlineState(true);
  }

  void TearDown() override {
    Exit();
    service_.Stop();
    LayerTest::TearDown();
  }

  // Starts the translator with `command` as its command line, as the program does, and lets
  // what it does after the window has shown run (the lists of the maker's server are fetched).
  FormMian& Start(std::u16string_view command = u"") {
    framework::App::SetCommand(command);
    form_ = app::Main(TranslatorServices::Platform());
    win::testing::PumpMessages();
    win::testing::AdvanceClock(kFetchListsDelayMs);
    return *form_;
  }

  void Exit() {
    if (form_ && form_->IsLoaded())
      form_->ExitApp();
    form_.reset();
  }

  static void SaveSetting(std::u16string_view section, std::u16string_view key,
                          std::u16string_view value) {
    framework::SaveSetting(u"Lingvaro", section, key, value);
  }
  static std::u16string Setting(std::u16string_view section, std::u16string_view key) {
    return framework::GetSetting(u"Lingvaro", section, key, u"<none>");
  }

  core::SharedState& State() { return core::Shared(); }
  std::u16string Pane(win::HWND pane) { return core::GetTextBoxText(pane); }
  std::u16string Source() { return Pane(State().hEditSource); }
  std::u16string Translation() { return Pane(State().hEditResult); }
  std::u16string Romanisation() { return Pane(State().hEditRoman); }
  std::u16string Dictionary() { return Pane(State().hEditDict); }
  // The translations asked of the service so far.
  std::size_t TranslateRequests() const {
    std::size_t count = 0;
    for (const auto& request : service_.Requests())
      count += request.path == "/translate_t" ? 1 : 0;
    return count;
  }

  // The centre of a control of the window, in screen pixels.
  win::POINT CentreOf(const framework::Control& control) {
    win::RECT bounds = control.PixelBounds();
    win::POINT centre{(bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2};
    win::ClientToScreen(control.Container().ContainerWindow(), &centre);
    return centre;
  }
  // The command bar control of element `index` of the window's command bar array.
  commandbar::PelkCommandBar& Bar(int index = 0) {
    return dynamic_cast<commandbar::PelkCommandBar&>(form_->cmdBar(index).Extender());
  }
  // The window of the popup menu that shows `bar_key` (any bar when empty); null when none
  // shows.
  win::HWND OpenMenu(std::u16string_view bar_key = u"") {
    for (int i = 1; i < form_->cmdBarCount(); ++i) {
      commandbar::PelkCommandBar& popup = Bar(i);
      if (popup.hWnd() != nullptr && win::IsWindowVisible(popup.hWnd()) &&
          (bar_key.empty() || popup.BoundBarKey() == bar_key))
        return popup.hWnd();
    }
    return nullptr;
  }
  // The client rectangle of the laid-out item `key` of the window's menu bar.
  win::RECT MenuBarItemRect(std::u16string_view key) {
    const auto button = commandbar::ButtonItem(std::u16string(key));
    const auto& entry = Bar().Layout().DisplayInfo.at(
        static_cast<std::size_t>(commandbar::BarItem(u"MENU")->PositionOf(*button) - 1));
    return win::RECT{entry.Left, entry.Top, entry.Right, entry.Bottom};
  }
  // The user chooses the command bar item `key` in its menu: its bar is shown as a menu and the
  // item chosen there; the bar ticks check and option items, then the command runs.
  void Choose(std::u16string_view key) {
    const auto button = commandbar::ButtonItem(std::u16string(key));
    const auto holder = button->BarsHeld().front();
    form_->cmdBar().ShowPopupMenu(0, 0, form_->cmdBar().CommandBars()->Item(holder->Key()));
    const win::HWND menu = OpenMenu(holder->Key());
    ASSERT_NE(menu, nullptr);
    for (int i = 1; i < form_->cmdBarCount(); ++i) {
      if (Bar(i).hWnd() == menu)
        Bar(i).ExecuteButton(holder->PositionOf(*button));
    }
  }
  // A click on command button `index` (Translate, Swap, Back, Copy, Paste, Clear).
  void ClickButton(int index) { win::testing::Click(CentreOf(form_->zelbutton(index))); }
  // Types a text into the empty source pane.
  void TypeSource(std::u16string_view text) {
    core::SetTextBoxText(State().hEditSource, u"");
    win::SetFocus(State().hEditSource);
    win::testing::TypeText(text);
  }

  test_support::ScopedTempDir temp_base_;
  test_support::LoopbackHttpServer service_;
  std::shared_ptr<FormMian> form_;
};

}  // namespace app::testing
