// Mouse input on menu bars, tool bars and menus: event sequences from simulated input, the
// states they leave, check and option items, split buttons, right clicks, tool tips, hover
// opening of menus and sub-menus, and the hover state lost when the pointer leaves.
#include <functional>
#include <ostream>

#include "commandbar/model/button_int.h"
#include "commandbar/model/command_bar_int.h"
#include "commandbar/model/registry.h"
#include "platform/testing/testing.h"
#include "tests/commandbar/control/control_fixture.h"

namespace commandbar::testing {
namespace {

using Log = std::vector<std::string>;

struct Sequence {
  const char* name;
  std::vector<std::string> script;
  Log events;
  std::vector<std::string> open_menus;  // after the script, oldest first
  bool menu_mode = false;               // after the script
};

void PrintTo(const Sequence& sequence, std::ostream* os) {
  *os << sequence.name;
}

class MouseSequenceTest : public CommandBarTest, public ::testing::WithParamInterface<Sequence> {};

TEST_P(MouseSequenceTest, RaisesTheEventsInOrder) {
  BuildMenus();
  Run(GetParam().script);
  EXPECT_EQ(TakeLog(), GetParam().events);
  EXPECT_EQ(OpenMenus(), GetParam().open_menus);
  EXPECT_EQ(InMenuMode(), GetParam().menu_mode || !GetParam().open_menus.empty());
}

const Sequence kSequences[] = {
    {"ToolBarButton", {"click TOOLBAR/tbNew"}, {"click:tbNew"}, {}},
    {"SplitMainPartActsOnRelease", {"click TOOLBAR/tbSplit"}, {"click:tbSplit"}, {}},
    {"SplitDropPartOpensItsMenu",
     {"clicksplit TOOLBAR/tbSplit"},
     {"dropdown:tbSplit", "request", "before:SPLITMENU"},
     {"SPLITMENU"}},
    {"SplitMenuItem",
     {"clicksplit TOOLBAR/tbSplit", "click SPLITMENU/split2"},
     {"dropdown:tbSplit", "request", "before:SPLITMENU", "after:SPLITMENU", "click:split2"},
     {}},
    {"MenuTitleOpensOnPressWithoutClick",
     {"click MENU/menuF"},
     {"dropdown:menuF", "request", "before:FILEMENU"},
     {"FILEMENU"}},
    {"MenuTitleThenItem",
     {"click MENU/menuF", "click FILEMENU/menuF1"},
     {"dropdown:menuF", "request", "before:FILEMENU", "after:FILEMENU", "click:menuF1"},
     {}},
    {"SecondClickOnTitleReopensItsMenu",
     {"click MENU/menuF", "click MENU/menuF"},
     {"dropdown:menuF", "request", "before:FILEMENU", "dropdown:menuF", "request",
      "before:FILEMENU", "after:FILEMENU"},
     {"FILEMENU"}},
    {"TitleWithoutMenu", {"click MENU/menuH"}, {"click:menuH"}, {}},
    {"DisabledAndLockedItemsDoNothing",
     {"click MENU/menuE", "click EDITMENU/menuE1", "click EDITMENU/menuE2"},
     {"dropdown:menuE", "request", "before:EDITMENU"},
     {"EDITMENU"}},
    {"ItemThatOpensASubMenuIsNoCommand",
     {"click MENU/menuF", "click FILEMENU/menuF2"},
     {"dropdown:menuF", "request", "before:FILEMENU", "dropdown:menuF2", "request",
      "before:RECENTMENU"},
     {"FILEMENU", "RECENTMENU"}},
    {"SubMenuItemClosesEveryMenu",
     {"click MENU/menuF", "click FILEMENU/menuF2", "click RECENTMENU/recent2"},
     {"dropdown:menuF", "request", "before:FILEMENU", "dropdown:menuF2", "request",
      "before:RECENTMENU", "after:RECENTMENU", "after:FILEMENU", "click:recent2"},
     {}},
    {"HoverOpensSubMenuAfterADelay",
     {"click MENU/menuF", "move FILEMENU/menuF2", "wait 240"},
     {"dropdown:menuF", "request", "before:FILEMENU"},
     {"FILEMENU"}},
    {"HoverOpensSubMenu",
     {"click MENU/menuF", "move FILEMENU/menuF2", "wait 260"},
     {"dropdown:menuF", "request", "before:FILEMENU", "request", "before:RECENTMENU"},
     {"FILEMENU", "RECENTMENU"}},
    {"HoverElsewhereClosesSubMenu",
     {"click MENU/menuF", "move FILEMENU/menuF2", "wait 260", "move FILEMENU/menuF3", "wait 260"},
     {"dropdown:menuF", "request", "before:FILEMENU", "request", "before:RECENTMENU",
      "after:RECENTMENU"},
     {"FILEMENU"}},
    {"MovingOnBeforeTheDelayCancelsIt",
     {"click MENU/menuF", "move FILEMENU/menuF2", "wait 100", "move FILEMENU/menuF3", "wait 300"},
     {"dropdown:menuF", "request", "before:FILEMENU"},
     {"FILEMENU"}},
    {"HoverAlongTheMenuBarSwitchesMenus",
     {"click MENU/menuF", "move MENU/menuE"},
     {"dropdown:menuF", "request", "before:FILEMENU", "after:FILEMENU", "before:EDITMENU"},
     {"EDITMENU"}},
    {"HoverOnATitleWithoutMenuClosesTheOpenOne",
     {"click MENU/menuF", "move MENU/menuH"},
     {"dropdown:menuF", "request", "before:FILEMENU", "after:FILEMENU"},
     {},
     true},
    {"ClickOnAnEmptyPartOfTheFormCloses",
     {"click MENU/menuF", "clickat 450,300"},
     {"dropdown:menuF", "request", "before:FILEMENU", "after:FILEMENU"},
     {}},
    {"ClickOutsideEveryWindowCloses",
     {"click MENU/menuF", "clickat 1000,700"},
     {"dropdown:menuF", "request", "before:FILEMENU", "after:FILEMENU"},
     {}},
    {"ClickOnTheToolBarClosesWithoutAClick",
     {"click MENU/menuF", "click TOOLBAR/tbRight"},
     {"dropdown:menuF", "request", "before:FILEMENU", "after:FILEMENU"},
     {}},
    {"ClickOnAnEmptyPartOfTheMenuBarCloses",
     {"click MENU/menuF", "clickat 400,110"},
     {"dropdown:menuF", "request", "before:FILEMENU", "after:FILEMENU"},
     {}},
    {"PressDraggedOffChoosesNothing",
     {"press TOOLBAR/tbNew", "move TOOLBAR/tbCheck", "release TOOLBAR/tbCheck"},
     {},
     {}},
};

INSTANTIATE_TEST_SUITE_P(Sequences, MouseSequenceTest, ::testing::ValuesIn(kSequences),
                         [](const auto& info) { return std::string(info.param.name); });

// A press opens the drop-down of an enabled button even when the button does not react to the
// pointer otherwise: a locked one, or a panel on a horizontal bar. The release chooses nothing.
struct DropDownCase {
  const char* name;
  const char16_t* key;
  std::function<void(cButtonInt&)> setup;
  std::string press;
  Log events;
};

void PrintTo(const DropDownCase& c, std::ostream* os) {
  *os << c.name;
}

class DropDownTest : public CommandBarTest, public ::testing::WithParamInterface<DropDownCase> {};

TEST_P(DropDownTest, APressOpensTheDropDownOfAnEnabledButton) {
  BuildMenus();
  GetParam().setup(*ButtonItem(std::u16string(GetParam().key)));
  Run({GetParam().press});
  EXPECT_EQ(TakeLog(), GetParam().events);
  EXPECT_EQ(OpenMenus(), (std::vector<std::string>{"SPLITMENU"}));
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, DropDownTest,
    ::testing::Values(DropDownCase{"LockedSplitButton",
                                   u"tbSplit",
                                   [](cButtonInt& b) { b.SetLocked(true); },
                                   "clicksplit TOOLBAR/tbSplit",
                                   {"dropdown:tbSplit", "request", "before:SPLITMENU"}},
                      DropDownCase{"PanelOnAHorizontalBar",
                                   u"tbNew",
                                   [](cButtonInt& b) {
                                     b.SetStyle(ePanel);
                                     b.SetBar(BarItem(std::u16string(u"SPLITMENU")));
                                   },
                                   "click TOOLBAR/tbNew",
                                   {"dropdown:tbNew", "request", "before:SPLITMENU"}}),
    [](const auto& info) { return std::string(info.param.name); });

class MouseTest : public CommandBarTest {
 protected:
  void SetUp() override {
    CommandBarTest::SetUp();
    BuildMenus();
  }
  bool Checked(std::u16string_view key) {
    return menu_bar_->Buttons()->Item(std::u16string(key))->Checked();
  }
};

TEST_F(MouseTest, CheckAndOptionItemsToggleBeforeTheClick) {
  std::vector<std::string> seen;
  on_click_ = [&](const std::shared_ptr<cButton>& button) {
    seen.push_back(Narrow(button->Key()) + (button->Checked() ? "=on" : "=off"));
  };
  Run({"click MENU/menuE", "click EDITMENU/menuE3", "click MENU/menuE", "click EDITMENU/menuE3",
       "click TOOLBAR/tbCheck", "click MENU/menuV", "click VIEWMENU/STYLE:1", "click MENU/menuV",
       "click VIEWMENU/STYLE:2", "click MENU/menuV", "click VIEWMENU/STYLE:2",
       "click TOOLBAR/tbLeft", "click TOOLBAR/tbRight"});
  EXPECT_EQ(seen, (Log{"menuE3=on", "menuE3=off", "tbCheck=on", "STYLE:1=on", "STYLE:2=on",
                       "STYLE:2=on", "tbLeft=on", "tbRight=on"}));
  EXPECT_FALSE(Checked(u"STYLE:1"));
  EXPECT_FALSE(Checked(u"tbLeft"));
}

TEST_F(MouseTest, CancelledDropDownMakesTheTitleACommand) {
  cancel_drop_down_ = true;
  Run({"click MENU/menuF"});
  EXPECT_EQ(TakeLog(), (Log{"dropdown:menuF", "click:menuF"}));
  EXPECT_TRUE(OpenMenus().empty());
}

TEST_F(MouseTest, RightClickNamesTheItemInClientPixels) {
  const cDisplayButtonInfo entry = tool_bar_->Layout().DisplayInfo.at(2);
  Run({"rclick TOOLBAR/tbCheck"});
  const std::string at = std::to_string((entry.Left + entry.Right) / 2) + "," +
                         std::to_string((entry.Top + entry.Bottom) / 2);
  EXPECT_EQ(TakeLog(), (Log{"right:tbCheck@" + at}));
  // A right click off the items of a bar names no button.
  win::POINT off{480, 170};
  win::testing::MoveMouse(off);
  win::testing::Click(off, win::testing::MouseButton::kRight);
  EXPECT_EQ(TakeLog(), (Log{"right:-@380,10"}));
  EXPECT_FALSE(InMenuMode());
}

TEST_F(MouseTest, PressedItemIsHotOnlyWhileThePointerIsOnIt) {
  Run({"press TOOLBAR/tbNew"});
  const cDisplayInfo& items = tool_bar_->Layout().DisplayInfo;
  EXPECT_TRUE(items[0].MouseDown && items[0].mouseOver);
  Run({"move TOOLBAR/tbCheck"});
  EXPECT_FALSE(items[0].mouseOver);
  EXPECT_FALSE(items[2].mouseOver) << "other items stay cold while the button is held";
  Run({"move TOOLBAR/tbNew"});
  EXPECT_TRUE(items[0].mouseOver);
  Run({"release TOOLBAR/tbNew"});
  EXPECT_FALSE(items[0].MouseDown);
  EXPECT_EQ(TakeLog(), (Log{"click:tbNew"}));
}

TEST_F(MouseTest, ToolTipShowsTheShortcut) {
  menu_bar_->Buttons()->Item(std::u16string(u"tbCheck"))->SetToolTip(u"Bold text");
  Run({"move TOOLBAR/tbCheck"});
  EXPECT_EQ(tool_bar_->ToolTipText(), u"Bold text (Ctrl+B)");
  Run({"move TOOLBAR/tbSplit"});
  EXPECT_EQ(tool_bar_->ToolTipText(), u"");
  Run({"move TOOLBAR/tbNew"});
  EXPECT_EQ(tool_bar_->ToolTipText(), u" (Ctrl+N)");
}

TEST_F(MouseTest, HoverGoesWhenThePointerLeaves) {
  Run({"move TOOLBAR/tbNew"});
  EXPECT_TRUE(tool_bar_->Layout().DisplayInfo[0].mouseOver);
  win::testing::MoveMouse({1000, 700});
  win::testing::AdvanceClock(60);
  EXPECT_FALSE(tool_bar_->Layout().DisplayInfo[0].mouseOver);
}

TEST_F(MouseTest, MenuBarTitleStaysHotWhileItsMenuIsOpen) {
  Run({"click MENU/menuF"});
  win::testing::MoveMouse({1000, 700});
  win::testing::AdvanceClock(60);
  EXPECT_EQ(menu_bar_->HotPosition(), 1);
  EXPECT_TRUE(menu_bar_->Layout().DisplayInfo[0].mouseOver);
}

TEST_F(MouseTest, PopupInstancesAreReused) {
  Run({"click MENU/menuF", "click FILEMENU/menuF0", "click MENU/menuE", "click EDITMENU/menuE0",
       "click MENU/menuF", "click FILEMENU/menuF2"});
  const Log log = TakeLog();
  EXPECT_EQ(std::count(log.begin(), log.end(), "request"), 2) << "one per popup open at once";
  EXPECT_EQ(Instances().size(), 4u);
}

}  // namespace
}  // namespace commandbar::testing
