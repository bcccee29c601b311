// Handlers that end what raised their event: a ButtonClick handler unloads the form that holds
// the control, or removes the clicked button or its bar, chosen by mouse, keyboard or shortcut;
// the other events' handlers do the same. Nothing freed may be touched afterwards (these tests
// matter most under the address sanitizer) and the program goes on working.
#include <ostream>

#include "commandbar/control/thread_hooks.h"
#include "commandbar/model/registry.h"
#include "platform/testing/testing.h"
#include "tests/commandbar/control/control_fixture.h"

namespace commandbar::testing {
namespace {

// Names what End() does to the model from inside the click handler. The test body reads the same
// value again afterwards: after kUnloadForm there are no bars left to use, while the two removals
// must leave the other menus working.
enum class Ending { kUnloadForm, kRemoveButton, kRemoveBar };

struct LifetimeCase {
  const char* name;
  std::vector<std::string> script;  // ends with the choice of menuF1 (Save) or tbCheck
  Ending ending;
};

void PrintTo(const LifetimeCase& c, std::ostream* os) {
  *os << c.name;
}

// Each case runs with a fresh fixture, because an ending destroys part of what BuildMenus() made.
// End() is called while the event is still being raised, so the code that raised it returns into
// objects that may already be gone.
class HandlerLifetimeTest : public CommandBarTest,
                            public ::testing::WithParamInterface<LifetimeCase> {
 protected:
  void End(const std::shared_ptr<cButton>& button) {
    switch (GetParam().ending) {
      case Ending::kUnloadForm:
        form_->UnloadForm();
        break;
      case Ending::kRemoveButton:
        // The button is looked up by key in the collection reached through the menu bar. That
        // collection also holds the tool bar's buttons, so this line serves tbCheck as well as
        // menuF1.
        menu_bar_->Buttons()->Remove(button->Key());
        break;
      case Ending::kRemoveBar:
        // Only tbCheck and menuF1 are ever clicked while this handler is connected, so each key
        // that is not tbCheck means FILEMENU. A new case that clicks an item of another menu needs
        // its own branch here.
        menu_bar_->CommandBars()->Remove(button->Key() == u"tbCheck" ? u"TOOLBAR" : u"FILEMENU");
        break;
    }
  }
};

TEST_P(HandlerLifetimeTest, NothingEndedIsTouched) {
  BuildMenus();
  on_click_ = [this](const std::shared_ptr<cButton>& button) { End(button); };
  Run(GetParam().script);
  // rfind with position 0 tests for a prefix: "click:menuF1" gives 0, "after:FILEMENU" gives npos.
  // Since it looks at the last entry, it shows both that the handler's event was raised and that
  // no further event was logged after the ending.
  ASSERT_EQ(TakeLog().back().rfind("click:", 0), 0u);
  EXPECT_FALSE(InMenuMode());
  // Unloading the form takes the controls with it, so the model and the keyboard hook must be gone
  // too. The return is needed because the steps below click on bars that no longer exist.
  if (GetParam().ending == Ending::kUnloadForm) {
    EXPECT_FALSE(IsModelSetUp());
    EXPECT_FALSE(KeyboardHookInstalled());
    return;
  }
  // The program goes on: the menus still open and choose.
  on_click_ = nullptr;
  // The Edit menu is used because no ending touches it: they remove menuF1, tbCheck, FILEMENU or
  // TOOLBAR. The handler has to be cleared first, or this click would call End() again, and
  // kRemoveButton would then remove menuE0.
  Run({"click MENU/menuE", "click EDITMENU/menuE0"});
  EXPECT_EQ(TakeLog().back(), "click:menuE0");
}

// menuF1 is reached by mouse, by Down and Enter, by its access key S and by its shortcut Ctrl+S;
// tbCheck by mouse and by Ctrl+B. The paths differ in what is on the stack when the handler runs:
// a menu choice has just closed its menus, a shortcut never opened any.
const LifetimeCase kCases[] = {
    {"MenuItemUnloadsTheForm", {"click MENU/menuF", "click FILEMENU/menuF1"}, Ending::kUnloadForm},
    {"MenuItemRemovesItself", {"click MENU/menuF", "click FILEMENU/menuF1"}, Ending::kRemoveButton},
    {"MenuItemRemovesItsMenu", {"click MENU/menuF", "click FILEMENU/menuF1"}, Ending::kRemoveBar},
    {"EnterUnloadsTheForm", {"key alt+F", "key Down", "key Enter"}, Ending::kUnloadForm},
    {"AccessKeyRemovesItsMenu", {"key alt+F", "key S"}, Ending::kRemoveBar},
    {"ShortcutUnloadsTheForm", {"key ctrl+S"}, Ending::kUnloadForm},
    {"ShortcutRemovesTheButton", {"key ctrl+S"}, Ending::kRemoveButton},
    {"ToolBarButtonUnloadsTheForm", {"click TOOLBAR/tbCheck"}, Ending::kUnloadForm},
    {"ToolBarButtonRemovesItself", {"click TOOLBAR/tbCheck"}, Ending::kRemoveButton},
    {"ToolBarButtonRemovesTheToolBar", {"click TOOLBAR/tbCheck"}, Ending::kRemoveBar},
    {"ToolBarShortcutUnloadsTheForm", {"key ctrl+B"}, Ending::kUnloadForm},
};

INSTANTIATE_TEST_SUITE_P(Handlers, HandlerLifetimeTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

class OtherHandlersTest : public CommandBarTest {
 protected:
  void SetUp() override {
    CommandBarTest::SetUp();
    BuildMenus();
  }
};

TEST_F(OtherHandlersTest, AfterShowMenuUnloadsTheForm) {
  // The handler goes on the menu bar, on the instances that exist now and, below, on those
  // requested later, so that it runs whichever control raises the event. Choosing recent1 has two
  // menus to close, so the form can go while the outer one is still waiting.
  menu_bar_->AfterShowMenu.Connect([this](std::shared_ptr<cCommandBar>) { form_->UnloadForm(); });
  for (PelkCommandBar* bar : Instances())
    bar->AfterShowMenu.Connect([this](std::shared_ptr<cCommandBar>) { form_->UnloadForm(); });
  // The instance arrives by reference and is used at once, so a handler connected earlier must
  // already have filled it in.
  menu_bar_->RequestNewInstance.Connect([this](std::shared_ptr<PelkCommandBar>& instance) {
    instance->AfterShowMenu.Connect([this](std::shared_ptr<cCommandBar>) { form_->UnloadForm(); });
  });
  Run({"click MENU/menuF", "click FILEMENU/menuF2", "click RECENTMENU/recent1"});
  EXPECT_FALSE(IsModelSetUp());
  EXPECT_FALSE(InMenuMode());
}

TEST_F(OtherHandlersTest, BeforeShowMenuRemovesTheMenu) {
  // The event comes before the menu is shown, so the bar about to be displayed disappears under
  // the code that is opening it. The opening has to be given up: no menu appears and menu mode
  // does not stay on.
  menu_bar_->BeforeShowMenu.Connect(
      [this](std::shared_ptr<cCommandBar> bar) { menu_bar_->CommandBars()->Remove(bar->Key()); });
  Run({"click MENU/menuF"});
  EXPECT_TRUE(OpenMenus().empty());
  Run({"click MENU/menuE"});  // the next one is removed too
  EXPECT_FALSE(InMenuMode());
  menu_bar_->BeforeShowMenu.Connect([](std::shared_ptr<cCommandBar>) {});
}

TEST_F(OtherHandlersTest, DropDownHandlerUnloadsTheForm) {
  menu_bar_->ButtonDropDown.Connect(
      [this](std::shared_ptr<cButton>, bool&) { form_->UnloadForm(); });
  Run({"click MENU/menuF"});
  EXPECT_FALSE(IsModelSetUp());
}

TEST_F(OtherHandlersTest, RightClickHandlerUnloadsTheForm) {
  tool_bar_->RightClick.Connect(
      [this](std::shared_ptr<cButton>, std::int32_t, std::int32_t) { form_->UnloadForm(); });
  Run({"rclick TOOLBAR/tbNew"});
  EXPECT_FALSE(IsModelSetUp());
}

TEST_F(OtherHandlersTest, RemovingTheBoundBarLeavesAnEmptyBar) {
  // The control outlives the bar it displays. Its layout must drop the removed buttons at once, so
  // that the pointer, the click and the chevron menu request below find nothing to act on.
  menu_bar_->CommandBars()->Remove(u"TOOLBAR");
  EXPECT_TRUE(tool_bar_->Layout().DisplayInfo.empty());
  win::testing::MoveMouse({120, 170});
  win::testing::Click({120, 170});
  tool_bar_->ShowChevronMenu(10, 10);
  EXPECT_FALSE(InMenuMode());
}

}  // namespace
}  // namespace commandbar::testing
