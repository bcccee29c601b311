// Popup menus as control instances: asked of the host once and reused, shown at a point or
// beside their item, their windows and drop shadows, the order of BeforeShowMenu and
// AfterShowMenu, menus shown at a point from another menu (a new level), and a menu of a title
// near the bottom of the work area.
#include <algorithm>
#include <ostream>
#include <string>

#include "commandbar/command_bar_colours.h"
#include "commandbar/control/popup_placement.h"
#include "commandbar/model/button_int.h"
#include "commandbar/model/command_bar_int.h"
#include "commandbar/model/registry.h"
#include "platform/testing/testing.h"
#include "tests/commandbar/control/control_fixture.h"

namespace commandbar::testing {
namespace {

using Log = std::vector<std::string>;

class PopupTest : public CommandBarTest {
 protected:
  void SetUp() override {
    CommandBarTest::SetUp();
    BuildMenus();
  }
  std::shared_ptr<cCommandBar> Bar(std::u16string_view key) {
    return menu_bar_->CommandBars()->Item(std::u16string(key));
  }
  static win::RECT WindowRect(win::HWND window) {
    win::RECT rect{};
    win::GetWindowRect(window, &rect);
    return rect;
  }
};

// A menu at a point lies there; one that would run off the screen moves onto it.
TEST_F(PopupTest, PopupAtAPointIsThereOrMovedOntoTheScreen) {
  menu_bar_->ShowPopupMenu(1200, 700, Bar(u"VIEWMENU"));
  PelkCommandBar* popup = PopupShowing(u"VIEWMENU");
  ASSERT_NE(popup, nullptr);
  const win::RECT rect = WindowRect(popup->hWnd());
  const win::LONG screen_width = win::GetSystemMetrics(win::SM_CXSCREEN);
  const win::LONG screen_height = win::GetSystemMetrics(win::SM_CYSCREEN);
  EXPECT_EQ(rect.left, std::min<win::LONG>(1200, screen_width - (rect.right - rect.left)));
  EXPECT_EQ(rect.top, std::min<win::LONG>(700, screen_height - (rect.bottom - rect.top)));
  EXPECT_LE(rect.right, screen_width);
  EXPECT_LE(rect.bottom, screen_height);
  EXPECT_TRUE(InMenuMode());
  EXPECT_EQ(MenuModeSource(), nullptr) << "a menu at a point has no source bar";
  EXPECT_EQ(MenuPopupWindow(), popup->hWnd());
  EXPECT_EQ(TakeLog(), (Log{"request", "before:VIEWMENU"}));
}

TEST_F(PopupTest, PopupWindowIsATopmostToolWindowThatTakesNoActivation) {
  const win::HWND active = win::GetActiveWindow();
  Run({"click MENU/menuF"});
  PelkCommandBar* popup = PopupShowing(u"FILEMENU");
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(win::GetParent(popup->hWnd()), nullptr);
  const auto ex_style =
      static_cast<win::DWORD>(win::GetWindowLongPtrW(popup->hWnd(), win::GWL_EXSTYLE));
  EXPECT_TRUE(ex_style & win::WS_EX_TOPMOST);
  EXPECT_TRUE(ex_style & win::WS_EX_TOOLWINDOW);
  EXPECT_TRUE(ex_style & win::WS_EX_MENUGRAB);
  EXPECT_FALSE(ex_style & win::WS_EX_APPWINDOW);
  Run({"move FILEMENU/menuF0", "press FILEMENU/menuF0"});
  EXPECT_EQ(win::GetActiveWindow(), active) << "a press on a menu leaves the form active";
  Run({"release FILEMENU/menuF0"});
  EXPECT_FALSE(win::IsWindowVisible(popup->hWnd()));
}

TEST_F(PopupTest, ShownMenuHasDropShadowsThatGoWithIt) {
  Run({"click MENU/menuF"});
  PelkCommandBar* popup = PopupShowing(u"FILEMENU");
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(popup->Shadows().Right && popup->Shadows().Bottom);
  const win::HWND right = popup->Shadows().Right->hWnd();
  const win::RECT menu = WindowRect(popup->hWnd());
  const win::RECT strip = WindowRect(right);
  EXPECT_GE(strip.left, menu.right - kDefaultShadowSize);
  EXPECT_TRUE(win::IsWindowVisible(right));
  Run({"key Esc"});
  EXPECT_FALSE(win::IsWindow(right));
  EXPECT_FALSE(popup->Shadows().Right);
}

TEST_F(PopupTest, MenuOfATitleSitsBelowItWithItsJoinLine) {
  Run({"click MENU/menuE"});
  PelkCommandBar* popup = PopupShowing(u"EDITMENU");
  ASSERT_NE(popup, nullptr);
  const cDisplayButtonInfo title = menu_bar_->Layout().DisplayInfo[1];
  win::POINT item{title.Left, title.Bottom};
  win::ClientToScreen(menu_bar_->hWnd(), &item);
  const win::RECT rect = WindowRect(popup->hWnd());
  EXPECT_EQ(rect.left, item.x + 1);
  EXPECT_EQ(rect.top, item.y - 2);
  EXPECT_EQ(popup->Anchor().Side, eAnchorBelow);
  EXPECT_EQ(popup->Anchor().Start, item.x + 1);
  EXPECT_EQ(popup->OwnerBarHwnd(), menu_bar_->hWnd());
  EXPECT_TRUE(menu_bar_->Layout().DisplayInfo[1].ShowingMenu);
  EXPECT_EQ(menu_bar_->Layout().DisplayInfo[1].hWndMenu, popup->hWnd());
}

TEST_F(PopupTest, SystemStyleMenusTouchTheirItemWithoutJoinLine) {
  menu_bar_->SetStyle(eStyleSystem);
  Run({"click MENU/menuE"});
  PelkCommandBar* popup = PopupShowing(u"EDITMENU");
  ASSERT_NE(popup, nullptr);
  const cDisplayButtonInfo title = menu_bar_->Layout().DisplayInfo[1];
  win::POINT item{title.Left, title.Bottom};
  win::ClientToScreen(menu_bar_->hWnd(), &item);
  EXPECT_EQ(WindowRect(popup->hWnd()).left, item.x);
  EXPECT_EQ(WindowRect(popup->hWnd()).top, item.y);
  EXPECT_EQ(popup->Anchor().Start, -3000);
  EXPECT_EQ(popup->Anchor().Length, 0);
}

TEST_F(PopupTest, MenuOfATitleNearTheBottomOpensAbove) {
  form_->Move(100 * 15.0, 700 * 15.0);
  win::testing::PumpMessages();
  Run({"click MENU/menuF"});
  PelkCommandBar* popup = PopupShowing(u"FILEMENU");
  ASSERT_NE(popup, nullptr);
  const cDisplayButtonInfo title = menu_bar_->Layout().DisplayInfo[0];
  win::POINT top{title.Left, title.Top};
  win::ClientToScreen(menu_bar_->hWnd(), &top);
  EXPECT_EQ(WindowRect(popup->hWnd()).bottom, top.y + 2);
  EXPECT_EQ(popup->Anchor().Side, eAnchorAbove);
}

TEST_F(PopupTest, SubMenuOpensRightOfItsItemAndClosesFirst) {
  Run({"click MENU/menuF", "click FILEMENU/menuF2"});
  PelkCommandBar* file = PopupShowing(u"FILEMENU");
  PelkCommandBar* recent = PopupShowing(u"RECENTMENU");
  ASSERT_TRUE(file && recent);
  EXPECT_EQ(WindowRect(recent->hWnd()).left, WindowRect(file->hWnd()).right - 1);
  EXPECT_EQ(recent->Anchor().Side, eAnchorRight);
  EXPECT_EQ(recent->AnchorMonitor(), file->AnchorMonitor());
  TakeLog();
  Run({"key Esc", "key Esc"});
  EXPECT_EQ(TakeLog(), (Log{"after:RECENTMENU", "after:FILEMENU"}));
}

TEST_F(PopupTest, RightToLeftMenusHangFromTheRightEdge) {
  menu_bar_->SetRightToLeft(true);
  Run({"click MENU/menuF"});
  PelkCommandBar* popup = PopupShowing(u"FILEMENU");
  ASSERT_NE(popup, nullptr);
  const cDisplayButtonInfo title = menu_bar_->Layout().DisplayInfo[0];
  win::POINT right{title.Right, title.Bottom};
  win::ClientToScreen(menu_bar_->hWnd(), &right);
  EXPECT_EQ(WindowRect(popup->hWnd()).right, right.x - 1);
}

TEST_F(PopupTest, EscClosesAMenuShownAtAPointAndEndsMenuMode) {
  menu_bar_->ShowPopupMenu(300, 300, Bar(u"VIEWMENU"));
  Run({"key Down", "key Esc"});
  EXPECT_TRUE(OpenMenus().empty()) << "no bar title opened it: one Esc closes it";
  EXPECT_FALSE(InMenuMode());
}

TEST_F(PopupTest, EscInASubMenuOfAMenuAtAPointClosesOnlyTheSubMenu) {
  menu_bar_->ShowPopupMenu(300, 300, Bar(u"VIEWMENU"));
  PelkCommandBar* view = PopupShowing(u"VIEWMENU");
  ASSERT_NE(view, nullptr);
  view->ShowPopupMenu(600, 300, Bar(u"EDITMENU"));
  ASSERT_EQ(MenuRecursionLevel(), 1);
  Run({"key Esc"});
  EXPECT_EQ(OpenMenus(), (std::vector<std::string>{"VIEWMENU"})) << "only the new level closes";
  EXPECT_TRUE(InMenuMode());
  Run({"key Esc"});
  EXPECT_TRUE(OpenMenus().empty());
  EXPECT_FALSE(InMenuMode());
}

TEST_F(PopupTest, LeftAndRightInAMenuAtAPointOpenTheOwnersTitles) {
  menu_bar_->ShowPopupMenu(300, 300, Bar(u"VIEWMENU"));
  Run({"key Right"});
  EXPECT_EQ(OpenMenus(), (std::vector<std::string>{"VIEWMENU", "EDITMENU"}))
      << "the menu at a point stays; the bar opens its first title's neighbour";
}

TEST_F(PopupTest, MenuShownAtAPointFromAMenuIsANewLevel) {
  Run({"click MENU/menuF"});
  PelkCommandBar* file = PopupShowing(u"FILEMENU");
  ASSERT_NE(file, nullptr);
  file->ShowPopupMenu(600, 300, Bar(u"VIEWMENU"));
  EXPECT_EQ(MenuRecursionLevel(), 1);
  EXPECT_FALSE(file->Enabled()) << "the lower level waits";
  EXPECT_FALSE(menu_bar_->Enabled());
  // A press on a window that is no command bar closes only the new level.
  Run({"clickat 450,300"});
  EXPECT_EQ(OpenMenus(), (std::vector<std::string>{"FILEMENU"}));
  EXPECT_TRUE(InMenuMode());
  EXPECT_TRUE(file->Enabled());
  EXPECT_TRUE(menu_bar_->Enabled());
  Run({"clickat 450,300"});
  EXPECT_FALSE(InMenuMode());
}

TEST_F(PopupTest, NoInstanceFromTheHostShowsNothing) {
  menu_bar_->RequestNewInstance.Connect(
      [](std::shared_ptr<PelkCommandBar>& instance) { instance = nullptr; });
  // The fixture's handler (connected first) made one; this one takes it back.
  Run({"click MENU/menuF"});
  // The title's menu could not open: the title acts as a command.
  EXPECT_EQ(TakeLog(), (Log{"dropdown:menuF", "request", "click:menuF"}));
  EXPECT_FALSE(InMenuMode());
}

TEST_F(PopupTest, ChevronMenuListsTheHiddenButtons) {
  // Too short for the last group (a separator and two buttons).
  tool_bar_->Move(0, 60 * 15.0, 180 * 15.0, 30 * 15.0);
  win::testing::PumpMessages();
  ASSERT_TRUE(tool_bar_->Layout().Chevron.Shown);
  const win::RECT cell = tool_bar_->Layout().Chevron.Rect;
  win::POINT at{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2};
  win::ClientToScreen(tool_bar_->hWnd(), &at);
  win::testing::MoveMouse(at);
  win::testing::Click(at);
  EXPECT_EQ(OpenMenus(), (std::vector<std::string>{"CHEVRON"}));
  tool_bar_->ShowChevronMenu(500, 500);
  const auto list = BarItem(std::u16string(u"CHEVRON:ADDORREMOVE"));
  EXPECT_EQ(list->Count(), 5 + 2) << "the bar's buttons once, the separator, Reset";
  EXPECT_EQ(ButtonItem(std::u16string(u"CHEVRON:ADDORREMOVEBAR"))->Caption(), u"");
}

TEST_F(PopupTest, AddOrRemoveListShowsAndHidesButtonsAndStaysOpen) {
  tool_bar_->ShowChevronMenu(300, 300);
  Run({"key Down", "key Right", "key Right"});
  ASSERT_EQ(OpenMenus(),
            (std::vector<std::string>{"CHEVRON", "CHEVRON:ADDORREMOVEBAR", "CHEVRON:ADDORREMOVE"}));
  PelkCommandBar* list = PopupShowing(u"CHEVRON:ADDORREMOVE");
  ASSERT_TRUE(list && list->IsAddRemoveBar());
  TakeLog();
  const auto bold = menu_bar_->Buttons()->Item(std::u16string(u"tbCheck"));
  Run({"click CHEVRON:ADDORREMOVE/tbCheck"});
  EXPECT_FALSE(bold->Visible());
  EXPECT_EQ(OpenMenus().size(), 3u) << "the list stays open";
  Run({"click CHEVRON:ADDORREMOVE/tbCheck"});
  EXPECT_TRUE(bold->Visible());
  EXPECT_FALSE(bold->Checked()) << "hiding a check button leaves its check alone";
  EXPECT_EQ(TakeLog(), Log{}) << "the button's own command does not run";
  // An option button of a group: hiding it neither checks it nor unchecks its neighbour.
  const auto left = menu_bar_->Buttons()->Item(std::u16string(u"tbLeft"));
  const auto right = menu_bar_->Buttons()->Item(std::u16string(u"tbRight"));
  right->SetChecked(true);
  Run({"click CHEVRON:ADDORREMOVE/tbLeft"});
  EXPECT_FALSE(left->Visible());
  EXPECT_FALSE(left->Checked());
  EXPECT_TRUE(right->Checked());
  // The entry of a split button opens no menu, by the pointer or the keys, and toggles too.
  Run({"press CHEVRON:ADDORREMOVE/tbSplit", "wait 300", "release CHEVRON:ADDORREMOVE/tbSplit"});
  EXPECT_EQ(OpenMenus().size(), 3u);
  EXPECT_FALSE(menu_bar_->Buttons()->Item(std::u16string(u"tbSplit"))->Visible());
  Run({"key Enter"});
  EXPECT_EQ(OpenMenus().size(), 3u);
  EXPECT_TRUE(menu_bar_->Buttons()->Item(std::u16string(u"tbSplit"))->Visible());
  EXPECT_EQ(TakeLog(), Log{});
}

// The list leaves its entries marked; outside the list the buttons are ordinary buttons again:
// a click or a shortcut toggles them and the option rule runs.
TEST_F(PopupTest, ButtonsTheListHasShownStillToggleOnTheirBar) {
  tool_bar_->ShowChevronMenu(300, 300);
  Run({"key Down", "key Right", "key Right"});
  ASSERT_NE(PopupShowing(u"CHEVRON:ADDORREMOVE"), nullptr);
  SetMenuMode(false, nullptr);
  TakeLog();
  const auto bold = menu_bar_->Buttons()->Item(std::u16string(u"tbCheck"));
  const auto left = menu_bar_->Buttons()->Item(std::u16string(u"tbLeft"));
  const auto right = menu_bar_->Buttons()->Item(std::u16string(u"tbRight"));
  Run({"click TOOLBAR/tbCheck"});
  EXPECT_TRUE(bold->Checked()) << "by a click";
  Run({"key ctrl+B"});
  EXPECT_FALSE(bold->Checked()) << "by its shortcut";
  Run({"click TOOLBAR/tbRight", "click TOOLBAR/tbLeft"});
  EXPECT_TRUE(left->Checked());
  EXPECT_FALSE(right->Checked()) << "the option rule";
  EXPECT_TRUE(bold->Visible() && left->Visible() && right->Visible());
  EXPECT_EQ(TakeLog(), (Log{"click:tbCheck", "click:tbCheck", "click:tbRight", "click:tbLeft"}));
}

}  // namespace
}  // namespace commandbar::testing

namespace commandbar::testing {
namespace {

// A caption as long as a server's list may make it, in a menu shown at a point on one of two
// monitors: the primary one of 1280 x 800 with a task bar of 40 pixels at the bottom, and a
// narrow second one of 800 x 600 at its right.
struct LongCaptionCase {
  const char* name;
  std::u16string caption;
  win::POINT at;
  win::RECT work;  // the work area of the monitor at `at`
  bool cut;        // the menu takes the work area's whole width
};

void PrintTo(const LongCaptionCase& caption_case, std::ostream* out) {
  *out << caption_case.name;
}

class LongCaptionPopupTest : public PopupTest,
                             public ::testing::WithParamInterface<LongCaptionCase> {};

// A menu is never wider than the work area of its monitor, and lies inside it; its drop shadows
// go with it.
TEST_P(LongCaptionPopupTest, TheMenuIsNoWiderThanItsMonitorsWorkArea) {
  const LongCaptionCase& caption_case = GetParam();
  win::testing::SetMonitors(
      {{{0, 0, 1280, 800}, {0, 0, 1280, 760}}, {{1280, 0, 2080, 600}, {1280, 0, 2080, 600}}});
  const auto buttons = menu_bar_->Buttons();
  buttons->Add(u"site0", -1, caption_case.caption);
  buttons->Add(u"site1", -1, u"Short");
  const auto sites = menu_bar_->CommandBars()->Add(u"SITES");
  sites->Buttons()->Add(buttons->Item(u"site0"));
  sites->Buttons()->Add(buttons->Item(u"site1"));
  menu_bar_->ShowPopupMenu(caption_case.at.x, caption_case.at.y, sites);
  PelkCommandBar* popup = PopupShowing(u"SITES");
  ASSERT_NE(popup, nullptr);
  const win::RECT rect = WindowRect(popup->hWnd());
  const win::RECT& work = caption_case.work;
  EXPECT_GE(rect.left, work.left);
  EXPECT_LE(rect.right, work.right);
  EXPECT_GE(rect.top, work.top);
  EXPECT_LE(rect.bottom, work.bottom);
  if (caption_case.cut) {
    EXPECT_EQ(rect.right - rect.left, work.right - work.left);
  } else {
    EXPECT_EQ(rect.left, caption_case.at.x) << "a narrow menu stays at its point";
  }
  for (const auto& entry : popup->Layout().DisplayInfo)
    EXPECT_LE(entry.Right, rect.right - rect.left);
  ASSERT_TRUE(popup->Shadows().Bottom);
  const win::RECT shadow = WindowRect(popup->Shadows().Bottom->hWnd());
  EXPECT_LE(shadow.right - shadow.left, work.right - work.left);
}

const std::u16string kSixtyThousandW(60000, u'W');

INSTANTIATE_TEST_SUITE_P(
    Captions, LongCaptionPopupTest,
    ::testing::Values(
        LongCaptionCase{"SixtyThousandW", kSixtyThousandW, {300, 300}, {0, 0, 1280, 760}, true},
        LongCaptionCase{"TwentyOneThousandLigatures",
                        std::u16string(21000, u'\uFDFD'),
                        {300, 300},
                        {0, 0, 1280, 760},
                        true},
        LongCaptionCase{"SixtyThousandWOnTheNarrowMonitor",
                        kSixtyThousandW,
                        {1500, 100},
                        {1280, 0, 2080, 600},
                        true},
        LongCaptionCase{"AnOrdinaryCaption", u"Cool sites", {300, 300}, {0, 0, 1280, 760}, false}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace commandbar::testing
