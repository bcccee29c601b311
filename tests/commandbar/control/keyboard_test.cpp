// The keyboard: Alt and Alt + letter on the main menu bar, navigation in menu mode (arrows,
// Home, End, Enter, Esc, access keys, Left and Right across titles and sub-menus), shortcut keys,
// and AltGr, which types characters and never works the menus.
#include <ostream>

#include "commandbar/model/command_bar_int.h"
#include "platform/controls/edit/edit.h"
#include "platform/controls/edit/system_classes.h"
#include "platform/testing/testing.h"
#include "tests/commandbar/control/control_fixture.h"

namespace commandbar::testing {
namespace {

using Log = std::vector<std::string>;

// One row of the table: the keys to press and the complete state expected afterwards. An empty
// events list is a check too, as it demands that nothing at all was raised.
struct KeySequence {
  const char* name;
  std::vector<std::string> script;
  Log events;
  std::vector<std::string> open_menus;
  // "MENU:menuF" means that the bar MENU takes the keys and menuF is hot. "MENU:" is still menu
  // mode, but with no hot item, as after Alt+H; it must not be confused with the empty string.
  std::string selected;  // keyboard target and its hot item; empty outside menu mode
};

void PrintTo(const KeySequence& sequence, std::ostream* os) {
  *os << sequence.name;
}

class KeySequenceTest : public CommandBarTest, public ::testing::WithParamInterface<KeySequence> {};

TEST_P(KeySequenceTest, MovesThroughTheMenus) {
  BuildMenus();
  Run(GetParam().script);
  // The whole log is compared, so order counts as well as content. In DownAndEnterChoose
  // "after:FILEMENU" stands before "click:menuF1": the menus are closed before the choice is
  // reported.
  EXPECT_EQ(TakeLog(), GetParam().events);
  EXPECT_EQ(OpenMenus(), GetParam().open_menus);
  EXPECT_EQ(Selected(), GetParam().selected);
}

// "request" is logged when a popup control is needed and none is free. Moving from FILEMENU to
// EDITMENU logs it once, because the first popup has closed and is used again; opening RECENTMENU
// beside FILEMENU logs it twice. In the File menu the keys run menuF0, menuF1, menuF2, menuF3,
// with separators passed over, so "key End", "key Up" goes to menuF3 and back to menuF2, the item
// that opens RECENTMENU. Disabled and locked items can be reached with the arrows, but Enter on
// them leaves the menu open.
const KeySequence kKeySequences[] = {
    {"AltAloneHighlightsTheFirstTitle", {"alt"}, {}, {}, "MENU:menuF"},
    {"EscOnTheBarEndsMenuMode", {"alt", "key Esc"}, {}, {}, ""},
    // The second press ends menu mode; its release highlights the bar once more.
    {"AltPressedAgainHighlightsTheBarAgain", {"alt", "alt"}, {}, {}, "MENU:menuF"},
    {"AltPressedAgainInAMenuHighlightsTheBar",
     {"key alt+F", "alt"},
     {"request", "before:FILEMENU", "after:FILEMENU"},
     {},
     "MENU:menuF"},
    {"EnterOnTheBarDoesNothing", {"alt", "key Enter"}, {}, {}, "MENU:menuF"},
    {"RightMovesAlongTheBar", {"alt", "key Right", "key Right"}, {}, {}, "MENU:menuV"},
    {"LeftWrapsAlongTheBar", {"alt", "key Left"}, {}, {}, "MENU:menuH"},
    {"DownOpensTheTitlesMenu",
     {"alt", "key Down"},
     {"request", "before:FILEMENU"},
     {"FILEMENU"},
     "FILEMENU:menuF0"},
    {"AltLetterOpensThatMenu",
     {"key alt+E"},
     {"request", "before:EDITMENU"},
     {"EDITMENU"},
     "EDITMENU:menuE0"},
    {"AltLetterWithoutMenuOnlyStartsMenuMode", {"key alt+H"}, {}, {}, "MENU:"},
    {"DownAndEnterChoose",
     {"key alt+F", "key Down", "key Enter"},
     {"request", "before:FILEMENU", "after:FILEMENU", "click:menuF1"},
     {},
     ""},
    {"SeparatorsAreSkipped",
     {"key alt+F", "key Down", "key Down"},
     {"request", "before:FILEMENU"},
     {"FILEMENU"},
     "FILEMENU:menuF2"},
    {"UpWrapsToTheLastItem",
     {"key alt+F", "key Up"},
     {"request", "before:FILEMENU"},
     {"FILEMENU"},
     "FILEMENU:menuF3"},
    {"HomeAndEnd",
     {"key alt+F", "key End", "key Up", "key Home"},
     {"request", "before:FILEMENU"},
     {"FILEMENU"},
     "FILEMENU:menuF0"},
    {"RightOpensTheSubMenu",
     {"key alt+F", "key End", "key Up", "key Right"},
     {"request", "before:FILEMENU", "request", "before:RECENTMENU"},
     {"FILEMENU", "RECENTMENU"},
     "RECENTMENU:recent1"},
    {"LeftClosesOnlyTheSubMenu",
     {"key alt+F", "key End", "key Up", "key Right", "key Left"},
     {"request", "before:FILEMENU", "request", "before:RECENTMENU", "after:RECENTMENU"},
     {"FILEMENU"},
     "FILEMENU:menuF2"},
    {"EscClosesOnlyTheSubMenu",
     {"key alt+F", "key End", "key Up", "key Right", "key Esc"},
     {"request", "before:FILEMENU", "request", "before:RECENTMENU", "after:RECENTMENU"},
     {"FILEMENU"},
     "FILEMENU:menuF2"},
    {"EscInAMenuLeavesItsTitleHot",
     {"key alt+F", "key Esc"},
     {"request", "before:FILEMENU", "after:FILEMENU"},
     {},
     "MENU:menuF"},
    {"EscAtEveryLevel",
     {"key alt+F", "key End", "key Up", "key Right", "key Esc", "key Esc", "key Esc"},
     {"request", "before:FILEMENU", "request", "before:RECENTMENU", "after:RECENTMENU",
      "after:FILEMENU"},
     {},
     ""},
    {"RightMovesToTheNextTitlesMenu",
     {"key alt+F", "key Right"},
     {"request", "before:FILEMENU", "after:FILEMENU", "before:EDITMENU"},
     {"EDITMENU"},
     "EDITMENU:menuE0"},
    {"LeftMovesToThePreviousTitlesMenu",
     {"key alt+E", "key Left"},
     {"request", "before:EDITMENU", "after:EDITMENU", "before:FILEMENU"},
     {"FILEMENU"},
     "FILEMENU:menuF0"},
    {"RightInASubMenuMovesToTheNextTitle",
     {"key alt+F", "key End", "key Up", "key Right", "key Right"},
     {"request", "before:FILEMENU", "request", "before:RECENTMENU", "after:RECENTMENU",
      "after:FILEMENU", "before:EDITMENU"},
     {"EDITMENU"},
     "EDITMENU:menuE0"},
    {"AccessKeyChooses",
     {"key alt+F", "key X"},
     {"request", "before:FILEMENU", "after:FILEMENU", "click:menuF3"},
     {},
     ""},
    {"AccessKeyOpensASubMenu",
     {"key alt+F", "key R"},
     {"request", "before:FILEMENU", "request", "before:RECENTMENU"},
     {"FILEMENU", "RECENTMENU"},
     "RECENTMENU:recent1"},
    {"AccessKeyInASubMenu",
     {"key alt+F", "key R", "key 2"},
     {"request", "before:FILEMENU", "request", "before:RECENTMENU", "after:RECENTMENU",
      "after:FILEMENU", "click:recent2"},
     {},
     ""},
    {"KeyWithoutAccessKeyDoesNothing",
     {"key alt+F", "key Q"},
     {"request", "before:FILEMENU"},
     {"FILEMENU"},
     "FILEMENU:menuF0"},
    {"DisabledItemIsSelectedButNotChosen",
     {"key alt+E", "key Down", "key Enter"},
     {"request", "before:EDITMENU"},
     {"EDITMENU"},
     "EDITMENU:menuE1"},
    {"LockedItemIsSelectedButNotChosen",
     {"key alt+E", "key Down", "key Down", "key Enter"},
     {"request", "before:EDITMENU"},
     {"EDITMENU"},
     "EDITMENU:menuE2"},
    {"AccessKeyOfADisabledItemDoesNothing",
     {"key alt+E", "key P", "key L"},
     {"request", "before:EDITMENU"},
     {"EDITMENU"},
     "EDITMENU:menuE0"},
    {"ShortcutOfAMenuItem", {"key ctrl+S"}, {"click:menuF1"}, {}, ""},
    {"ShortcutOfAToolBarButton", {"key ctrl+B"}, {"click:tbCheck"}, {}, ""},
    {"ShortcutModifiersMustMatch", {"key shift+ctrl+S", "key S"}, {}, {}, ""},
    {"ShortcutOfADisabledItemDoesNothing", {"key ctrl+V"}, {}, {}, ""},
    {"KeysInMenuModeAreMenuKeys",
     {"key alt+F", "key ctrl+S"},
     {"request", "before:FILEMENU", "after:FILEMENU", "click:menuF1"},
     {},
     ""},
    // A key pressed with Alt held in menu mode ends it and goes on to the focused window; its
    // release works the main menu bar (here no title has X).
    {"KeyWithAltHeldInAMenuEndsMenuMode",
     {"keydown Alt", "key F", "key X", "keyup Alt"},
     {"request", "before:FILEMENU", "after:FILEMENU"},
     {},
     "MENU:"},
    {"KeyWithAltHeldInAMenuReleasedOnTheBar",
     {"keydown Alt", "key F", "key E", "keyup Alt"},
     {"request", "before:FILEMENU", "after:FILEMENU", "before:EDITMENU"},
     {"EDITMENU"},
     "EDITMENU:menuE0"},
    // Shift, Ctrl and the Windows key pressed with Alt are keys like any other: menu mode starts
    // on the main menu bar, where they choose nothing.
    {"ShiftWithAltStartsMenuMode", {"keydown Alt", "key Shift", "keyup Alt"}, {}, {}, "MENU:"},
    {"CtrlWithAltStartsMenuMode", {"keydown Alt", "key Ctrl", "keyup Alt"}, {}, {}, "MENU:"},
    {"WindowsKeyWithAltStartsMenuMode", {"keydown Alt", "key Win", "keyup Alt"}, {}, {}, "MENU:"},
    {"AltGrTypesAndOpensNothing", {"key ctrl+alt+E", "key ctrl+alt+F"}, {}, {}, ""},
    {"AltGrInAMenuChoosesNothing",
     {"key alt+F", "key ctrl+alt+X"},
     {"request", "before:FILEMENU"},
     {"FILEMENU"},
     "FILEMENU:menuF0"},
};

// The name becomes the last part of the test's name, so it must be unique in the table and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Sequences, KeySequenceTest, ::testing::ValuesIn(kKeySequences),
                         [](const auto& info) { return std::string(info.param.name); });

class KeyboardTest : public CommandBarTest {
 protected:
  void SetUp() override {
    CommandBarTest::SetUp();
    BuildMenus();
  }
};

// An item can be chosen in two ways that differ in their effect on its check mark. The access key
// W toggles menuE3 on; its shortcut then raises the click but leaves the mark as it is.
TEST_F(KeyboardTest, CheckItemToggledByItsAccessKey) {
  Run({"key alt+E", "key W"});
  EXPECT_TRUE(menu_bar_->Buttons()->Item(std::u16string(u"menuE3"))->Checked());
  Run({"key ctrl+W"});
  // Still true is the proof: had Ctrl+W toggled the item, the mark set by the access key would now
  // be off.
  EXPECT_TRUE(menu_bar_->Buttons()->Item(std::u16string(u"menuE3"))->Checked())
      << "the shortcut of an item in a menu does not toggle it";
  Run({"key ctrl+B"});
  EXPECT_TRUE(menu_bar_->Buttons()->Item(std::u16string(u"tbCheck"))->Checked())
      << "the shortcut of a tool bar button chooses it as a click does";
  // Only the first choice has menu events around it. Both shortcuts log a bare click, as they work
  // without opening a menu.
  EXPECT_EQ(TakeLog(), (Log{"request", "before:EDITMENU", "after:EDITMENU", "click:menuE3",
                            "click:menuE3", "click:tbCheck"}));
}

// A text pane with the focus: what the user types in it, and whether the menus saw it.
class TypingTest : public KeyboardTest {
 protected:
  // The order matters: the pane is a child of the form's window, so the form must exist first, and
  // the edit class must be registered before a window of that class can be created. The focus is
  // set last, so that typed characters go to the pane.
  void SetUp() override {
    KeyboardTest::SetUp();
    win::RegisterSystemControlClasses();
    pane_ = win::CreateWindowExW(0, win::kEditClassName, u"", win::WS_CHILD | win::WS_VISIBLE, 0,
                                 200, 300, 40, form_->hWnd(), nullptr, nullptr, nullptr);
    win::SetFocus(pane_);
  }
  // The buffer takes 63 characters and the terminator; longer text would be cut off. It starts
  // zeroed, so an empty pane gives an empty string.
  std::u16string PaneText() const {
    char16_t text[64] = {};
    win::GetWindowTextW(pane_, text, 64);
    return text;
  }
  // Owned by the form's window: as a child window it is destroyed together with its parent, so the
  // fixture has no clean-up of its own for it.
  win::HWND pane_ = nullptr;
};

TEST_F(TypingTest, LettersInMenuModeNeverReachThePane) {
  // Q is no access key in the File menu, so it is the letter most likely to slip through to the
  // pane. The first Esc closes the menu and leaves its title hot, the second ends menu mode; only
  // then may typing arrive again.
  Run({"key alt+F", "key Q", "key Esc", "key Esc"});
  EXPECT_EQ(PaneText(), u"");
  win::testing::TypeText(u"ok");
  EXPECT_EQ(PaneText(), u"ok");
}

// AltGr arrives as left Ctrl and right Alt; the character comes from the keyboard layout (here
// as the input method delivers it).
void TypeWithAltGr(int key, char16_t character, bool ctrl_released_first) {
  // Ctrl goes down before Alt, so that Alt is never seen down without it at the start of the
  // chord.
  win::testing::InjectKeyDown(win::VK_LCONTROL);
  win::testing::InjectKeyDown(win::VK_RMENU);
  win::testing::InjectKeyDown(key);
  win::testing::InjectChar(character);
  win::testing::InjectKeyUp(key);
  // Both release orders are needed. When Ctrl goes up first, right Alt is released with no other
  // key held, which looks like the end of a lone Alt press, and that would highlight the menu bar.
  if (ctrl_released_first)
    win::testing::InjectKeyUp(win::VK_LCONTROL);
  win::testing::InjectKeyUp(win::VK_RMENU);
  if (!ctrl_released_first)
    win::testing::InjectKeyUp(win::VK_LCONTROL);
  win::testing::PumpMessages();
}

TEST_F(TypingTest, AltGrCharactersAreTyping) {
  // E is chosen because Alt+E opens the Edit menu: if AltGr were taken for plain Alt, the log
  // would hold "before:EDITMENU" and the character would be missing from the pane. The three calls
  // cover both release orders.
  TypeWithAltGr('E', u'€', true);
  TypeWithAltGr('L', u'ł', false);
  TypeWithAltGr('Q', u'@', true);
  EXPECT_EQ(PaneText(), u"€ł@") << Narrow(PaneText());
  EXPECT_FALSE(InMenuMode());
  EXPECT_TRUE(TakeLog().empty());
}

TEST_F(TypingTest, AltGrInAnOpenMenuChoosesNothing) {
  Run({"key alt+F"});
  // X is the access key of menuF3, so a plain X here would close the menu and log "click:menuF3".
  // With AltGr the menu must stay open and the log must end with its opening.
  TypeWithAltGr('X', u'»', true);
  EXPECT_EQ(OpenMenus(), (std::vector<std::string>{"FILEMENU"}));
  EXPECT_EQ(TakeLog(), (Log{"request", "before:FILEMENU"}));
}

// Keyboard mode is separate from menu mode. Moving the pointer switches it off, and the next arrow
// key switches it on again without another press of Alt.
TEST_F(KeyboardTest, MovingThePointerEndsKeyboardMode) {
  Run({"key alt+F", "key Down"});
  EXPECT_TRUE(KeyboardMode());
  win::testing::MoveMouse({450, 300});
  EXPECT_FALSE(KeyboardMode());
  Run({"key Down"});
  EXPECT_TRUE(KeyboardMode());
}

// On a vertical bar the titles lie below each other, so Down does what Right does on a horizontal
// one and moves from menuF to menuE. Right takes over the part of Down and opens the hot title's
// menu with its first item selected.
TEST_F(KeyboardTest, VerticalBarExchangesTheArrows) {
  menu_bar_->SetAlign(framework::Align::kNone);
  menu_bar_->SetOrientation(1);
  Run({"alt", "key Down"});
  EXPECT_EQ(Selected(), "MENU:menuE");
  Run({"key Right"});
  EXPECT_EQ(OpenMenus(), (std::vector<std::string>{"EDITMENU"}));
  EXPECT_EQ(Selected(), "EDITMENU:menuE0");
}

// The Alt key looks for a bar marked as the main menu. Without the mark, neither Alt alone nor
// Alt+F starts menu mode, although the bar and its titles are still there.
TEST_F(KeyboardTest, AltOnAFormWithoutMainMenuDoesNothing) {
  menu_bar_->SetMainMenu(false);
  Run({"alt", "key alt+F"});
  EXPECT_FALSE(InMenuMode());
  EXPECT_TRUE(TakeLog().empty());
}

}  // namespace
}  // namespace commandbar::testing
