// Menu mode: its switch, the bars it disables and enables again, the hooks that live with the
// controls and with menu mode, the main menu of the foreground form, shortcut keys reaching only
// the foreground form's buttons and never while a modal dialog is up, and the end of menu mode
// when the program loses the activation or a modal box comes up.
#include <algorithm>

#include "commandbar/control/thread_hooks.h"
#include "commandbar/model/registry.h"
#include "framework/forms/message_loop.h"
#include "platform/dialogs/dialogs_testing.h"
#include "platform/dialogs/message_box.h"
#include "platform/testing/testing.h"
#include "tests/commandbar/control/control_fixture.h"

namespace commandbar::testing {
namespace {

using Log = std::vector<std::string>;

class MenuModeTest : public CommandBarTest {
 protected:
  void SetUp() override {
    CommandBarTest::SetUp();
    BuildMenus();
  }
};

TEST_F(MenuModeTest, SecondSwitchOnKeepsTheFirstSource) {
  SetMenuMode(true, menu_bar_->hWnd());
  SetMenuMode(true, tool_bar_->hWnd());
  EXPECT_EQ(MenuModeSource(), menu_bar_->hWnd());
  EXPECT_TRUE(MouseHookInstalled());
  SetMenuMode(false, nullptr);
  EXPECT_FALSE(InMenuMode());
  EXPECT_FALSE(MouseHookInstalled());
  EXPECT_EQ(MenuModeSource(), nullptr);
}

TEST_F(MenuModeTest, OtherBarsWaitWhileAMenuIsOpen) {
  Run({"click MENU/menuF"});
  EXPECT_TRUE(menu_bar_->Enabled()) << "the source bar";
  EXPECT_FALSE(tool_bar_->Enabled());
  EXPECT_FALSE(win::IsWindowEnabled(tool_bar_->hWnd()));
  EXPECT_TRUE(PopupShowing(u"FILEMENU")->Enabled()) << "popups";
  Run({"key Esc", "key Esc"});
  EXPECT_TRUE(tool_bar_->Enabled());
  EXPECT_TRUE(win::IsWindowEnabled(tool_bar_->hWnd()));
}

TEST_F(MenuModeTest, BarDisabledByTheHostStaysDisabled) {
  tool_bar_->SetEnabled(false);
  Run({"click MENU/menuF", "key Esc", "key Esc"});
  EXPECT_FALSE(InMenuMode());
  EXPECT_FALSE(tool_bar_->Enabled());
  EXPECT_FALSE(win::IsWindowEnabled(tool_bar_->hWnd()));
}

TEST_F(MenuModeTest, MenuBarDisabledBeforeALevelOpenedStaysDisabled) {
  Run({"click MENU/menuF"});
  PelkCommandBar* file = PopupShowing(u"FILEMENU");
  ASSERT_NE(file, nullptr);
  menu_bar_->SetEnabled(false);  // the host, while the menu is open
  file->ShowPopupMenu(600, 300, menu_bar_->CommandBars()->Item(std::u16string(u"VIEWMENU")));
  Run({"clickat 450,300"});  // closes the new level
  EXPECT_TRUE(file->Enabled());
  EXPECT_FALSE(menu_bar_->Enabled());
}

// A handler of AfterShowMenu asks for another menu while menu mode ends: the end runs through
// (nothing opens), and every bar it disabled is enabled again.
TEST_F(MenuModeTest, AMenuAskedForWhileMenuModeEndsLeavesNothingBehind) {
  struct Case {
    const char* name;
    std::vector<std::string> open;
    const char16_t* closing;  // the menu whose AfterShowMenu asks
  };
  const Case cases[] = {
      {"first-level menu", {"click MENU/menuF"}, u"FILEMENU"},
      {"sub-menu", {"click MENU/menuF", "click FILEMENU/menuF2"}, u"RECENTMENU"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Run(c.open);
    PelkCommandBar* closing = PopupShowing(c.closing);
    ASSERT_NE(closing, nullptr);
    bool asked = false;
    const framework::ScopedConnection handler =
        closing->AfterShowMenu.Connect([&](std::shared_ptr<cCommandBar>) {
          if (!std::exchange(asked, true))
            menu_bar_->ShowPopupMenu(500, 300,
                                     menu_bar_->CommandBars()->Item(std::u16string(u"VIEWMENU")));
        });
    Run({"clickat 450,300"});
    EXPECT_TRUE(asked);
    EXPECT_FALSE(InMenuMode());
    EXPECT_TRUE(OpenMenus().empty());
    EXPECT_EQ(PopupShowing(u"VIEWMENU"), nullptr);
    EXPECT_TRUE(tool_bar_->Enabled());
    EXPECT_TRUE(win::IsWindowEnabled(tool_bar_->hWnd()));
    EXPECT_FALSE(MouseHookInstalled());
  }
  // Menu mode starts and ends as before.
  Run({"click MENU/menuE"});
  EXPECT_FALSE(tool_bar_->Enabled());
  Run({"clickat 450,300"});
  EXPECT_FALSE(InMenuMode());
  EXPECT_TRUE(tool_bar_->Enabled());
}

TEST_F(MenuModeTest, KeyboardHookLivesWithTheControls) {
  EXPECT_TRUE(KeyboardHookInstalled());
  form_->UnloadForm();
  EXPECT_FALSE(IsModelSetUp());
  EXPECT_FALSE(KeyboardHookInstalled());
}

TEST_F(MenuModeTest, UnloadingTheFormInMenuModeEndsIt) {
  Run({"click MENU/menuF", "click FILEMENU/menuF2"});
  ASSERT_TRUE(InMenuMode());
  form_->UnloadForm();
  EXPECT_FALSE(InMenuMode());
  EXPECT_FALSE(MouseHookInstalled());
  EXPECT_FALSE(KeyboardHookInstalled());
  EXPECT_TRUE(MenuPopupStack().empty());
}

TEST_F(MenuModeTest, LosingTheActivationEndsMenuMode) {
  Run({"click MENU/menuF", "click FILEMENU/menuF2"});
  win::testing::ActivateOtherProgram();
  EXPECT_FALSE(InMenuMode());
  EXPECT_TRUE(OpenMenus().empty());
  EXPECT_EQ(TakeLog().back(), "after:FILEMENU");
}

TEST_F(MenuModeTest, ActivationWithinTheProgramKeepsTheMenu) {
  Run({"click MENU/menuF"});
  win::SendMessageW(form_->hWnd(), win::WM_ACTIVATEAPP, 1, 0);
  EXPECT_TRUE(InMenuMode());
}

TEST_F(MenuModeTest, MainMenuOfTheForegroundForm) {
  EXPECT_EQ(MainMenuOfForeground(), menu_bar_->hWnd());
  menu_bar_->SetEnabled(false);
  EXPECT_EQ(MainMenuOfForeground(), nullptr) << "a disabled main menu";
  menu_bar_->SetEnabled(true);
  auto other = std::make_shared<MenuForm>(u"frmOther");
  other->Show();
  EXPECT_EQ(MainMenuOfForeground(), nullptr) << "the main menu of another form";
  other->UnloadForm();
  win::SetActiveWindow(form_->hWnd());
  form_->SetWindowState(framework::WindowState::kMinimized);
  EXPECT_EQ(MainMenuOfForeground(), nullptr) << "a minimised form";
}

// A second form with its own menu bar showing the same File menu.
class TwoFormsTest : public MenuModeTest {
 protected:
  void SetUp() override {
    MenuModeTest::SetUp();
    second_ = std::make_shared<MenuForm>(u"frmSecond");
    second_->Show();
    second_bar_ = &AddBar(second_.get());
    const auto bars = second_bar_->CommandBars();
    bars->Add(u"SECONDMENU")
        ->Buttons()
        ->Add(second_bar_->Buttons()->Item(std::u16string(u"menuF")));
    second_bar_->SetToolbar(bars->Item(std::u16string(u"SECONDMENU")));
    second_bar_->ButtonClick.Connect(
        [this](std::shared_ptr<cButton>) { log_.push_back("second"); });
  }
  void TearDown() override {
    if (second_ && second_->IsLoaded())
      second_->UnloadForm();
    second_.reset();
    MenuModeTest::TearDown();
  }
  std::shared_ptr<MenuForm> second_;
  PelkCommandBar* second_bar_ = nullptr;
};

TEST_F(TwoFormsTest, ShortcutReachesOnlyTheForegroundFormsButtons) {
  ASSERT_EQ(win::GetForegroundWindow(), second_->hWnd());
  Run({"key ctrl+S"});
  EXPECT_EQ(TakeLog(), (Log{"click:menuF1", "second"})) << "the second form's bar raises it";
  Run({"key ctrl+B"});
  EXPECT_TRUE(TakeLog().empty()) << "the tool bar is on the first form";
  win::SetActiveWindow(form_->hWnd());
  Run({"key ctrl+B"});
  EXPECT_EQ(TakeLog(), (Log{"click:tbCheck"}));
}

TEST_F(TwoFormsTest, NoShortcutWhileAModalDialogIsUp) {
  // A modal dialog of the first form: that form is disabled, the dialog in front.
  win::SetActiveWindow(form_->hWnd());
  auto dialog = std::make_shared<MenuForm>(u"frmDialog");
  int step = 0;
  const int idle = win::testing::AddIdleCallback([&] {
    switch (step++) {
      case 0:
        win::testing::PressKey('B', win::testing::kCtrl);
        return true;
      case 1:
        // The user brings the second form to the front meanwhile.
        win::SetActiveWindow(second_->hWnd());
        win::testing::PressKey('S', win::testing::kCtrl);
        return true;
      case 2:
        dialog->UnloadForm();
        win::PostMessageW(form_->hWnd(), win::WM_NULL, 0, 0);  // the modal loop looks again
        return true;
      default:
        return false;
    }
  });
  dialog->Show(framework::ShowMode::kModal, form_.get());
  win::testing::RemoveIdleCallback(idle);
  EXPECT_EQ(step, 3) << "every step ran";
  EXPECT_TRUE(TakeLog().empty());
  Run({"key ctrl+S"});
  EXPECT_EQ(TakeLog(), (Log{"click:menuF1"})) << "after the dialog closed, on its owner";
}

TEST_F(MenuModeTest, NoShortcutOrMenuWhileAMessageBoxIsUp) {
  win::testing::SetMessageBoxResponder(
      [](const win::testing::MessageBoxRequest&) -> std::optional<int> {
        // The user presses keys while the box is open.
        win::testing::PressKey('S', win::testing::kCtrl);
        win::testing::PressKey(win::VK_MENU);
        return win::IDOK;
      });
  win::MessageBoxW(form_->hWnd(), u"Saved", u"Lingvaro", win::MB_OK);
  EXPECT_TRUE(TakeLog().empty());
  EXPECT_FALSE(InMenuMode());
}

// A message box comes up while menus are open (a timer of the host asks a question), owned by
// the form or by no window: menu mode ends before the box shows, so that no menu stays drawn
// behind it. While the form's own box is up, nothing the user does in the form chooses anything.
TEST_F(MenuModeTest, AMessageBoxEndsMenuModeFirst) {
  const std::vector<std::vector<std::string>> attempts = {
      {"clickat"},  // where the File menu's first item was
      {"key Down", "key Enter"},
      {"key X"},
      {"key ctrl+S"},
      {"key End", "key Up", "key Right"},
  };
  for (const bool owned : {true, false}) {
    for (const auto& attempt : owned ? attempts : std::vector<std::vector<std::string>>{{}}) {
      SCOPED_TRACE(owned ? "owned: " + attempt.front() : "owned by none");
      Run({"click MENU/menuF", "move FILEMENU/menuF2", "wait 300"});
      ASSERT_EQ(OpenMenus().size(), 2u) << "the File menu and its sub-menu";
      const win::POINT item = ItemPoint(u"FILEMENU", u"menuF1");
      TakeLog();
      std::optional<std::vector<std::string>> menus_at_box;
      bool menu_mode_at_box = true;
      win::testing::SetMessageBoxResponder(
          [&](const win::testing::MessageBoxRequest&) -> std::optional<int> {
            menus_at_box = OpenMenus();
            menu_mode_at_box = InMenuMode();
            std::vector<std::string> script = attempt;
            if (!script.empty() && script.front() == "clickat")
              script = {"clickat " + std::to_string(item.x) + "," + std::to_string(item.y)};
            Run(script);
            return win::IDOK;
          });
      win::MessageBoxW(owned ? form_->hWnd() : nullptr, u"Update now?", u"Lingvaro", win::MB_OK);
      win::testing::SetMessageBoxResponder(nullptr);

      EXPECT_EQ(menus_at_box, std::vector<std::string>{});
      EXPECT_FALSE(menu_mode_at_box);
      const Log log = TakeLog();
      EXPECT_TRUE(std::find(log.begin(), log.end(), "after:FILEMENU") != log.end());
      EXPECT_TRUE(std::none_of(log.begin(), log.end(), [](const std::string& entry) {
        return entry.starts_with("click:");
      })) << "nothing was chosen";
      EXPECT_TRUE(menu_bar_->Enabled() && tool_bar_->Enabled()) << "the bars wait no longer";
    }
  }
  Run({"click MENU/menuF", "click FILEMENU/menuF1"});
  const Log log = TakeLog();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), "click:menuF1") << "after the answer";
}

// Menus of two levels (a menu shown at a point from a menu): a modal box ends both, and every
// bar that the levels disabled is enabled again.
TEST_F(MenuModeTest, AMessageBoxEndsEveryLevelOfMenus) {
  Run({"click MENU/menuF"});
  PelkCommandBar* file = PopupShowing(u"FILEMENU");
  ASSERT_NE(file, nullptr);
  file->ShowPopupMenu(600, 300, menu_bar_->CommandBars()->Item(std::u16string(u"VIEWMENU")));
  ASSERT_EQ(MenuRecursionLevel(), 1);
  std::vector<std::string> menus_at_box{"not asked"};
  win::testing::SetMessageBoxResponder(
      [&](const win::testing::MessageBoxRequest&) -> std::optional<int> {
        menus_at_box = OpenMenus();
        return win::IDOK;
      });

  win::MessageBoxW(form_->hWnd(), u"Update now?", u"Lingvaro", win::MB_OK);

  EXPECT_EQ(menus_at_box, std::vector<std::string>{});
  EXPECT_FALSE(InMenuMode());
  EXPECT_EQ(MenuRecursionLevel(), 0);
  EXPECT_TRUE(MenuPopupStack().empty());
  EXPECT_TRUE(menu_bar_->Enabled());
  EXPECT_TRUE(tool_bar_->Enabled());
}

}  // namespace
}  // namespace commandbar::testing
