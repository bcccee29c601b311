/*
 * Checks a single command bar button: its initial values, the notices its setters send to bound
 * controls, option groups, shortcut and mnemonic texts, and the search for accelerator keys. Most
 * tests build bars from button keys, bind a started control to a bar, change a button and then
 * read the button or the notices the control recorded. Tables of cases drive the parameterized
 * tests. Binding can itself add notices, so tests that compare notices clear the list between
 * binding and the change under test.
 */
#include "commandbar/model/button_int.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "commandbar/model/command_bar_int.h"
#include "commandbar/model/control_directory.h"
#include "platform/testing/testing.h"
#include "tests/commandbar/model/model_test.h"
#include "tests/framework/test_printing.h"

namespace commandbar::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Adds one started control to the model fixture. It is not bound to a bar yet; a test that wants
// notices or an accelerator search binds it to a bar of its own.
class ButtonIntTest : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    control_ = StartControl();
  }
  std::shared_ptr<HostControl> control_;
};

TEST_F(ButtonIntTest, ANewButtonHasTheInitialValues) {
  const auto button = CreateButton(u"fresh");
  EXPECT_EQ(button->Key(), u"fresh");
  EXPECT_EQ(button->Caption(), u"");
  EXPECT_EQ(button->ToolTip(), u"");
  EXPECT_EQ(button->Tag(), u"");
  // Minus one stands for "no icon"; index 0 would be a real icon. The panel cases of
  // DrawEnabledTest depend on this difference.
  EXPECT_EQ(button->IconIndex(), -1);
  EXPECT_EQ(button->ColorBox(), -1);
  EXPECT_EQ(button->Style(), eButtonStyleNormal);
  EXPECT_EQ(button->PanelWidth(), 16);
  EXPECT_TRUE(button->Enabled());
  EXPECT_TRUE(button->Visible());
  EXPECT_FALSE(button->Locked());
  EXPECT_FALSE(button->Checked());
  EXPECT_FALSE(button->Infrequent());
  EXPECT_FALSE(button->ShowCaptionInToolbar());
  EXPECT_FALSE(button->ShowDropDownInToolbar());
  EXPECT_EQ(button->AddRemoveState(), kNotInAddRemoveList);
  EXPECT_EQ(button->ShortcutKey(), 0);
  EXPECT_EQ(button->ShortcutModifiers(), 0);
  EXPECT_EQ(button->ItemData(), 0);
  EXPECT_EQ(button->Bar(), nullptr);
  EXPECT_EQ(button->PanelControl(), nullptr);
}

// --- Change notices ------------------------------------------------------------------------------

struct SetterCase {
  const char* name;
  // A plain function pointer is enough because the lambdas in the table capture nothing; all they
  // need is the button passed in.
  void (*set)(cButtonInt&);
  std::vector<EBarChange> notices;  // what a bar showing the button hears
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name in place of
// the raw bytes of the struct.
void PrintTo(const SetterCase& c, std::ostream* os) {
  *os << c.name;
}

class ButtonSetterTest : public ButtonIntTest, public ::testing::WithParamInterface<SetterCase> {};

TEST_P(ButtonSetterTest, EachSetterSendsItsNotice) {
  const auto button = CreateButton(u"item");
  MakeBar(u"BAR", {u"item"});
  control_->Bind(u"BAR");
  // Clearing after the bind leaves just the notices that the setter under test causes.
  control_->notices.clear();
  GetParam().set(*button);
  std::vector<EBarChange> heard;
  for (const Notice& notice : control_->notices) {
    EXPECT_EQ(notice.button, u"item");
    heard.push_back(notice.code);
  }
  // The whole list is compared, so a repeated or additional notice fails the case as much as a
  // missing one. An empty expected list means the setter must stay silent.
  EXPECT_EQ(heard, GetParam().notices);
}

// Setters that can alter the room an item takes expect a size notice, and enabling or locking
// expects a state notice. EqualCaption sets the empty caption a new button already has and still
// expects a notice, so the setter must not skip equal values. CheckedOnNormal is silent because a
// normal button does not take the check. The Bar case looks up its bar inside the lambda, which
// runs during the test, when the fixture has built the model.
INSTANTIATE_TEST_SUITE_P(
    Setters, ButtonSetterTest,
    ::testing::Values(
        SetterCase{"Caption", [](cButtonInt& b) { b.SetCaption(u"&Open"); }, {eBarChangeSize}},
        SetterCase{"EqualCaption", [](cButtonInt& b) { b.SetCaption(u""); }, {eBarChangeSize}},
        SetterCase{"ColorBox", [](cButtonInt& b) { b.SetColorBox(255); }, {eBarChangeSize}},
        SetterCase{"IconIndex", [](cButtonInt& b) { b.SetIconIndex(3); }, {eBarChangeSize}},
        SetterCase{"Visible", [](cButtonInt& b) { b.SetVisible(false); }, {eBarChangeSize}},
        SetterCase{"PanelWidth", [](cButtonInt& b) { b.SetPanelWidth(90); }, {eBarChangeSize}},
        SetterCase{
            "PanelControl", [](cButtonInt& b) { b.SetPanelControl(nullptr); }, {eBarChangeSize}},
        SetterCase{"ShowCaption",
                   [](cButtonInt& b) { b.SetShowCaptionInToolbar(true); },
                   {eBarChangeSize}},
        SetterCase{"ShowDropDown",
                   [](cButtonInt& b) { b.SetShowDropDownInToolbar(true); },
                   {eBarChangeSize}},
        SetterCase{"Style", [](cButtonInt& b) { b.SetStyle(eSplit); }, {eBarChangeSize}},
        SetterCase{"Enabled", [](cButtonInt& b) { b.SetEnabled(false); }, {eBarChangeState}},
        SetterCase{"Locked", [](cButtonInt& b) { b.SetLocked(true); }, {eBarChangeState}},
        SetterCase{"CheckedOnNormal", [](cButtonInt& b) { b.SetChecked(true); }, {}},
        SetterCase{"ToolTip", [](cButtonInt& b) { b.SetToolTip(u"Open a file"); }, {}},
        SetterCase{"Shortcut",
                   [](cButtonInt& b) {
                     // Both setters run in one case, so a notice from either of them would fail
                     // it.
                     b.SetShortcutKey(116);
                     b.SetShortcutModifiers(0);
                   },
                   {}},
        SetterCase{"HostData",
                   [](cButtonInt& b) {
                     b.SetTag(u"t");
                     b.SetItemData(7);
                     b.SetAddRemoveState(kAddRemoveEntryShown);
                   },
                   {}},
        SetterCase{"Bar", [](cButtonInt& b) { b.SetBar(BarItem(u"CHEVRON")); }, {}}));

TEST_F(ButtonIntTest, OnlyCheckAndOptionButtonsTakeTheCheckedState) {
  // The loop needs the style constants to be consecutive integers, from the normal style up to the
  // nullable option style.
  for (std::int32_t style = eButtonStyleNormal; style <= eRadioNullable; ++style) {
    // The style number becomes one digit of the key, so style 3 gives "b3". This holds for styles
    // below ten and keeps the keys distinct within the model.
    const auto button = CreateButton(u"b" + std::u16string(1, static_cast<char16_t>(u'0' + style)));
    button->SetStyle(style);
    button->SetChecked(true);
    // The comparison relies on the check and option styles having the highest values; a new style
    // numbered above eCheck would have to take the checked state too.
    EXPECT_EQ(button->Checked(), style >= eCheck) << style;
  }
}

TEST_F(ButtonIntTest, AButtonInSeveralBarsAndControlsReachesEveryBarOnce) {
  // "shared" stands in A and B; C drops A down, so the control of C carries A too.
  MakeBar(u"A", {u"shared", u"a2"});
  MakeBar(u"B", {u"b1", u"shared"});
  MakeBar(u"C", {u"opensA"});
  ButtonItem(u"opensA")->SetBar(BarItem(u"A"));
  // The second control shares the form of the first, so A and B are shown on one form and both
  // must still be told.
  const auto second = StartControl(control_->Form());
  const auto third = StartControl();
  control_->Bind(u"A");
  second->Bind(u"B");
  third->Bind(u"C");
  for (const auto& control : {control_, second, third})
    control->notices.clear();

  ButtonItem(u"shared")->SetCaption(u"Shared");

  EXPECT_THAT(control_->notices, ElementsAre(Notice{u"A", eBarChangeSize, u"shared"}));
  EXPECT_THAT(second->notices, ElementsAre(Notice{u"B", eBarChangeSize, u"shared"}));
  // The notice names A, the bar that holds the button, although this control was bound to C. C
  // itself does not hold "shared" and so adds no second notice.
  EXPECT_THAT(third->notices, ElementsAre(Notice{u"A", eBarChangeSize, u"shared"}));
}

TEST_F(ButtonIntTest, AttachingASecondControlOfTheSameFormKeepsTheFirst) {
  const auto button = CreateButton(u"item");
  const win::HWND form = control_->Form();
  const auto second = StartControl(form);
  // The button stands in no bar here; the windows are attached directly, which tests its own
  // record of windows per form.
  button->AttachWindow(control_->hWnd(), form);
  button->AttachWindow(second->hWnd(), form);
  // The window attached first answers for the form. The second must be remembered behind it, or
  // the lookup after the first detach would find nothing.
  EXPECT_EQ(button->ControlWindowFor(form), control_->hWnd());
  button->DetachWindow(control_->hWnd(), form);
  EXPECT_EQ(button->ControlWindowFor(form), second->hWnd());
  button->DetachWindow(second->hWnd(), form);
  EXPECT_EQ(button->ControlWindowFor(form), nullptr);
  button->DetachWindow(second->hWnd(), form);  // nothing recorded: nothing happens
}

// --- Option groups -------------------------------------------------------------------------------

class OptionGroupTest : public ButtonIntTest {
 protected:
  // "head" | sep | "r1" "r2" "r3" "check" "plain" | sep | "tail"
  void MakeGroup(std::int32_t style) {
    MakeBar(u"GROUP",
            {u"head", u"sep1", u"r1", u"r2", u"r3", u"check", u"plain", u"sep2", u"tail"});
    // The separators cut the bar into three runs: "head", the five middle buttons, and "tail". A
    // group is such a run, not the whole bar.
    for (const auto* key : {u"sep1", u"sep2"})
      ButtonItem(key)->SetStyle(eSeparator);
    for (const auto* key : {u"r1", u"r2", u"r3"})
      ButtonItem(key)->SetStyle(style);
    // These are option buttons too, so they would lose their check if unchecking crossed a
    // separator.
    for (const auto* key : {u"head", u"tail"})
      ButtonItem(key)->SetStyle(style);
    ButtonItem(u"check")->SetStyle(eCheck);
    control_->Bind(u"GROUP");
  }
  // Lists the checked buttons in bar order with a space after each key, so "r1" and "tail" give
  // "r1 tail " and an empty string means that none is checked.
  static std::u16string CheckedKeys() {
    std::u16string keys;
    for (const auto& button : BarItem(u"GROUP")->Buttons()) {
      if (button->Checked())
        keys += button->Key() + u" ";
    }
    return keys;
  }
};

TEST_F(OptionGroupTest, CheckingAnOptionUnchecksTheRestOfItsGroupOnly) {
  MakeGroup(eRadio);
  ButtonItem(u"head")->SetChecked(true);
  ButtonItem(u"tail")->SetChecked(true);
  ButtonItem(u"check")->SetChecked(true);
  // Checking r1 clears "check", which stands in the same run though it is not an option button,
  // and leaves "head" and "tail" alone.
  ButtonItem(u"r1")->SetChecked(true);
  EXPECT_EQ(CheckedKeys(), u"head r1 tail ");  // the check item shared the run
  ButtonItem(u"r2")->SetChecked(true);
  EXPECT_EQ(CheckedKeys(), u"head r2 tail ");
}

TEST_F(OptionGroupTest, AGroupThatMustKeepOneChecksTheLastOneAgain) {
  MakeGroup(eRadio);
  ButtonItem(u"r2")->SetChecked(true);
  std::vector<bool> checked_when_heard;
  // Samples the state at the moment of each notice, because the final state alone could not show
  // that the button was already checked again when listeners heard of the unchecking.
  control_->on_bar_changed = [&](cCommandBarInt&, EBarChange code, const auto& button) {
    if (code == eBarChangeChecked && button->Key() == u"r2")
      checked_when_heard.push_back(button->Checked());
  };
  // r2 is the one checked button of its run, so unchecking it would leave the group empty; an
  // eRadio group answers by checking it again.
  ButtonItem(u"r2")->SetChecked(false);
  EXPECT_EQ(CheckedKeys(), u"r2 ");
  // The re-check is heard first, then the unchecking; both find the button checked.
  EXPECT_THAT(checked_when_heard, ElementsAre(true, true));
}

TEST_F(OptionGroupTest, AGroupThatMayBeEmptyLetsTheLastOneGo) {
  // With the nullable style the same unchecking stands, and the group ends up with no checked
  // button.
  MakeGroup(eRadioNullable);
  ButtonItem(u"r3")->SetChecked(true);
  ButtonItem(u"r3")->SetChecked(false);
  EXPECT_EQ(CheckedKeys(), u"");
}

TEST_F(OptionGroupTest, ABarWithoutSeparatorsIsOneGroup) {
  MakeBar(u"FLAT", {u"x", u"y"});
  for (const auto* key : {u"x", u"y"})
    ButtonItem(key)->SetStyle(eRadio);
  ButtonItem(u"x")->SetChecked(true);
  // With no separator the run reaches from the first button to the last, so checking y must clear
  // x.
  ButtonItem(u"y")->SetChecked(true);
  EXPECT_FALSE(ButtonItem(u"x")->Checked());
}

TEST_F(OptionGroupTest, EachBarAppliesItsOwnGroups) {
  MakeGroup(eRadio);
  MakeBar(u"OTHER", {u"r1", u"extra"});
  ButtonItem(u"extra")->SetStyle(eRadio);
  // r2 and "extra" share no bar, so checking one does not touch the other. r1 stands in both bars,
  // and checking it must clear both.
  ButtonItem(u"r2")->SetChecked(true);
  ButtonItem(u"extra")->SetChecked(true);
  ButtonItem(u"r1")->SetChecked(true);  // in GROUP r1 goes with r2, in OTHER with extra
  EXPECT_FALSE(ButtonItem(u"extra")->Checked());
  EXPECT_EQ(CheckedKeys(), u"r1 ");
}

// --- Texts ---------------------------------------------------------------------------------------

struct ShortcutCase {
  // A virtual-key code, for example 116 for F5 or 67 for C. Zero means that the button has no
  // shortcut.
  std::int16_t key;
  // A sum of bits: 1 is Shift, 2 is Ctrl and 4 is Alt, so 3 reads "Ctrl+Shift+" and 7 reads
  // "Ctrl+Shift+Alt+". The order in the text is fixed and does not follow the bit values.
  std::int32_t modifiers;
  const char16_t* tool_tip;
  const char16_t* shortcut;
  const char16_t* tip_with_shortcut;
};

void PrintTo(const ShortcutCase& c, std::ostream* os) {
  *os << "key_" << c.key << "_mods_" << c.modifiers;
}

class ShortcutTextTest : public ButtonIntTest,
                         public ::testing::WithParamInterface<ShortcutCase> {};

TEST_P(ShortcutTextTest, NamesModifiersThenTheKey) {
  const auto button = CreateButton(u"item");
  button->SetShortcutKey(GetParam().key);
  button->SetShortcutModifiers(GetParam().modifiers);
  button->SetToolTip(GetParam().tool_tip);
  EXPECT_EQ(button->ShortcutText(), GetParam().shortcut);
  // The shortcut is appended in parentheses after a space when there is shortcut text. With false
  // the tool tip comes back unchanged.
  EXPECT_EQ(button->ToolTipText(true), GetParam().tip_with_shortcut);
  EXPECT_EQ(button->ToolTipText(false), GetParam().tool_tip);
}

// An empty tool tip still gets the space, so key 46 with Ctrl gives " (Ctrl+Del)". Key 0 gives no
// text even when modifiers are set, and then the tool tip stays without parentheses.
INSTANTIATE_TEST_SUITE_P(
    Keys, ShortcutTextTest,
    ::testing::Values(ShortcutCase{116, 0, u"Translate", u"F5", u"Translate (F5)"},
                      ShortcutCase{67, 3, u"Copy", u"Ctrl+Shift+C", u"Copy (Ctrl+Shift+C)"},
                      ShortcutCase{46, 3, u"Clear", u"Ctrl+Shift+Del", u"Clear (Ctrl+Shift+Del)"},
                      ShortcutCase{46, 2, u"", u"Ctrl+Del", u" (Ctrl+Del)"},
                      ShortcutCase{0, 2, u"Save", u"", u"Save"},
                      ShortcutCase{33, 7, u"Up", u"Ctrl+Shift+Alt+Page Up",
                                   u"Up (Ctrl+Shift+Alt+Page Up)"},
                      ShortcutCase{112, 4, u"Help", u"Alt+F1", u"Help (Alt+F1)"},
                      ShortcutCase{36, 2, u"", u"Ctrl+Home", u" (Ctrl+Home)"},
                      ShortcutCase{0x67, 0, u"", u"Num 7", u" (Num 7)"},
                      ShortcutCase{0x20, 1, u"", u"Shift+Space", u" (Shift+Space)"},
                      // A key without a name: the modifiers alone, or nothing at all.
                      ShortcutCase{0xE7, 2, u"Odd", u"Ctrl+", u"Odd (Ctrl+)"},
                      ShortcutCase{0xE7, 0, u"Odd", u"", u"Odd"}));

struct MnemonicCase {
  // Selects the Russian keyboard layout for the case; otherwise the layout of the test environment
  // stays in place.
  bool russian;
  const char16_t* caption;
  // The virtual-key code of the pressed key, not a character. For letters and digits it equals the
  // capital letter or the digit.
  std::int32_t key;
  bool matches;
};

void PrintTo(const MnemonicCase& c, std::ostream* os) {
  *os << (c.russian ? "ru_" : "us_") << framework::testing_support::Printable(c.caption) << "_"
      << c.key;
}

class MnemonicTest : public ButtonIntTest, public ::testing::WithParamInterface<MnemonicCase> {};

TEST_P(MnemonicTest, MatchesTheKeyOfTheCharacterAfterTheFirstAmpersand) {
  // The layout decides which key types a character, so it has to be in place before the match is
  // made.
  if (GetParam().russian)
    win::testing::SelectKeyboardLayout(win::testing::KeyboardLayout::kRussian);
  const auto button = CreateButton(u"item");
  button->SetCaption(GetParam().caption);
  button->SetEnabled(false);  // no enabled or visible test
  button->SetVisible(false);
  EXPECT_EQ(button->MatchesMnemonic(GetParam().key), GetParam().matches);
}

// The character after the first ampersand is turned into the key that types it. In "&&Both" that
// character is the second ampersand, typed with Shift+7 on the US layout, so '7' matches. On the
// Russian layout Ф sits on the A key and Ж on VK_OEM_1, while a Latin F has no key there and
// matches nothing. A trailing ampersand marks no character, and case is ignored.
INSTANTIATE_TEST_SUITE_P(Captions, MnemonicTest,
                         ::testing::Values(MnemonicCase{false, u"&File", 'F', true},
                                           MnemonicCase{false, u"&File", 'I', false},
                                           MnemonicCase{false, u"&file", 'F', true},
                                           MnemonicCase{false, u"File", 'F', false},
                                           MnemonicCase{false, u"Save &As...", 'A', true},
                                           MnemonicCase{false, u"&&Both", '7', true},
                                           MnemonicCase{false, u"End&", 'E', false},
                                           MnemonicCase{false, u"&1 Recent", '1', true},
                                           MnemonicCase{false, u"&Файл", 'A', false},
                                           MnemonicCase{true, u"&Файл", 'A', true},
                                           MnemonicCase{true, u"Пр&авка", 'F', true},
                                           MnemonicCase{true, u"&Жанр", win::VK_OEM_1, true},
                                           MnemonicCase{true, u"&File", 'F', false}));

TEST_F(ButtonIntTest, OnlySplitButtonsHaveADropPart) {
  const auto button = CreateButton(u"split");
  button->SetStyle(eSplit);
  // With the last argument false the drop part is at the far end: of 40 units, 30 is inside and 29
  // is not. With true it moves to the start, where 10 is still inside and 11 is not.
  EXPECT_TRUE(button->IsOverSplit(30, 40, false));
  EXPECT_FALSE(button->IsOverSplit(29, 40, false));
  EXPECT_TRUE(button->IsOverSplit(10, 40, true));
  EXPECT_FALSE(button->IsOverSplit(11, 40, true));
  button->SetStyle(eButtonStyleNormal);
  // Position 39 lies within the drop part of a split button, so the result comes from the style
  // alone.
  EXPECT_FALSE(button->IsOverSplit(39, 40, false));
}

struct DrawEnabledCase {
  const char* name;
  std::int32_t style;
  std::int32_t icon;
  bool enabled;
  bool locked;
  bool visible;
  // kNotInAddRemoveList for an ordinary button; other values make it an entry whose own enabled
  // and visible flags are ignored inside the list.
  std::int32_t add_remove_state;
  std::int32_t orientation;
  bool in_list;
  bool draws_enabled;
};

void PrintTo(const DrawEnabledCase& c, std::ostream* os) {
  *os << c.name;
}

class DrawEnabledTest : public ButtonIntTest,
                        public ::testing::WithParamInterface<DrawEnabledCase> {};

TEST_P(DrawEnabledTest, SaysWhetherTheItemReacts) {
  const DrawEnabledCase& c = GetParam();
  const auto button = CreateButton(u"item");
  button->SetStyle(c.style);
  button->SetIconIndex(c.icon);
  button->SetEnabled(c.enabled);
  button->SetLocked(c.locked);
  button->SetVisible(c.visible);
  button->SetAddRemoveState(c.add_remove_state);
  EXPECT_EQ(button->DrawEnabled(c.orientation, c.in_list), c.draws_enabled);
}

// Shortens the table rows: a state of kNone marks a button that is not an entry of the
// add-or-remove list.
constexpr std::int32_t kNone = kNotInAddRemoveList;

// An ordinary button must be enabled, unlocked and visible. A panel (style 3) also needs an icon
// and an orientation of 1 or 2, since the same panel at orientation 0 does not react.
// ListEntryDisabled reacts although it is disabled and hidden, because it has an entry state and
// is drawn in the list. ListEntryOutsideList and ListCommand each lack one of those two conditions
// and are judged as ordinary buttons.
INSTANTIATE_TEST_SUITE_P(
    Items, DrawEnabledTest,
    ::testing::Values(
        DrawEnabledCase{"Normal", 0, -1, true, false, true, kNone, 0, false, true},
        DrawEnabledCase{"Disabled", 0, -1, false, false, true, kNone, 0, false, false},
        DrawEnabledCase{"Locked", 0, -1, true, true, true, kNone, 0, false, false},
        DrawEnabledCase{"Hidden", 0, -1, true, false, false, kNone, 0, false, false},
        DrawEnabledCase{"Separator", 1, -1, true, false, true, kNone, 1, false, false},
        DrawEnabledCase{"PanelVerticalIcon", 3, 2, true, false, true, kNone, 1, false, true},
        DrawEnabledCase{"PanelRightBarIcon", 3, 2, true, false, true, kNone, 2, false, true},
        DrawEnabledCase{"PanelHorizontal", 3, 2, true, false, true, kNone, 0, false, false},
        DrawEnabledCase{"PanelNoIcon", 3, -1, true, false, true, kNone, 1, false, false},
        DrawEnabledCase{"ListEntryDisabled", 0, -1, false, false, false, 0, 0, true, true},
        DrawEnabledCase{"ListEntryOutsideList", 0, -1, false, false, true, 1, 0, false, false},
        DrawEnabledCase{"ListCommand", 0, -1, false, false, true, kNone, 0, true, false}));

// --- Accelerators --------------------------------------------------------------------------------

class AcceleratorTest : public ButtonIntTest {
 protected:
  // MENU: "menuF" dropping FILEMENU ("menuF0" F5, "menuF1" Ctrl+S), "menuH" (F1).
  void SetUp() override {
    // The base set-up comes first because it starts control_, whose form and binding are used
    // below.
    ButtonIntTest::SetUp();
    MakeBar(u"FILEMENU", {u"menuF0", u"menuF1"});
    MakeBar(u"MENU", {u"menuF", u"menuH"});
    ButtonItem(u"menuF")->SetBar(BarItem(u"FILEMENU"));
    SetShortcut(u"menuF0", 116, 0);
    SetShortcut(u"menuF1", 'S', eCtrlMask);
    SetShortcut(u"menuH", 112, 0);
    form_ = control_->Form();
    // Just MENU is bound. FILEMENU is reached through the drop-down of "menuF", so finding its
    // shortcuts proves that the search follows that link.
    control_->Bind(u"MENU");
  }
  static void SetShortcut(std::u16string_view key, std::int16_t vk, std::int32_t modifiers) {
    ButtonItem(std::u16string(key))->SetShortcutKey(vk);
    ButtonItem(std::u16string(key))->SetShortcutModifiers(modifiers);
  }
  // The accelerator dispatch's search: every button in creation order, owner checked.
  std::u16string Find(std::int32_t vk, std::int32_t modifiers, win::HWND form,
                      std::shared_ptr<cCommandBarControl>* control = nullptr) {
    // Button numbers start at 1. The first button that answers ends the search, so creation order
    // decides between buttons with equal shortcuts.
    for (int i = 1; i <= ButtonCount(); ++i) {
      // A fresh pointer for each button keeps a control from an earlier, failed search out of the
      // result.
      std::shared_ptr<cCommandBarControl> out;
      if (auto found = ButtonItem(i)->FindAcceleratorButton(form, vk, modifiers, false, out)) {
        if (control)
          *control = out;
        return found->Key();
      }
    }
    return u"";
  }
  win::HWND form_ = nullptr;
};

TEST_F(AcceleratorTest, AShortcutIsFoundThroughTheBarsOfTheForm) {
  std::shared_ptr<cCommandBarControl> control;
  EXPECT_EQ(Find('S', eCtrlMask, form_, &control), u"menuF1");
  // menuF1 stands in FILEMENU, yet the control reported is the one bound to MENU, from which
  // FILEMENU drops down.
  EXPECT_EQ(control.get(), control_.get());
  EXPECT_EQ(Find(112, 0, form_), u"menuH");
  EXPECT_EQ(Find('S', eCtrlMask | eShiftMask, form_), u"");  // modifiers compared exactly
  EXPECT_EQ(Find(116, eShiftMask, form_), u"");
  EXPECT_EQ(Find('S', eCtrlMask, CreateOwnerForm()), u"");  // another form shows nothing
}

TEST_F(AcceleratorTest, ADisabledButtonHidesItselfAndItsDropDownBars) {
  ButtonItem(u"menuF1")->SetEnabled(false);
  EXPECT_EQ(Find('S', eCtrlMask, form_), u"");
  ButtonItem(u"menuF1")->SetEnabled(true);
  ButtonItem(u"menuF1")->SetLocked(true);  // locked and hidden buttons still take their keys
  ButtonItem(u"menuF1")->SetVisible(false);
  EXPECT_EQ(Find('S', eCtrlMask, form_), u"menuF1");

  std::shared_ptr<cCommandBarControl> out;
  ButtonItem(u"menuF")->SetEnabled(false);
  // This search walks down from MENU, so the disabled "menuF" closes the way to FILEMENU although
  // menuF1 itself is enabled.
  EXPECT_EQ(BarItem(u"MENU")->FindAcceleratorButton(form_, 'S', eCtrlMask, out), nullptr);
  ButtonItem(u"menuF")->SetEnabled(true);
  EXPECT_EQ(BarItem(u"MENU")->FindAcceleratorButton(form_, 'S', eCtrlMask, out)->Key(), u"menuF1");
  EXPECT_EQ(out, nullptr);  // the bar's search does not name a control
}

TEST_F(AcceleratorTest, AButtonAddedToAShownBarAnswersAtOnce) {
  const auto added = CreateButton(u"menuF2");
  added->SetShortcutKey('O');
  added->SetShortcutModifiers(eCtrlMask);
  // FILEMENU is already reachable from the bound control when the button goes in. The insertion
  // must link the button to that control, since no further bind follows.
  BarItem(u"FILEMENU")->InsertBefore(added, ButtonItem(u"menuF0"));
  std::shared_ptr<cCommandBarControl> out;
  EXPECT_EQ(added->FindAcceleratorButton(form_, 'O', eCtrlMask, false, out), added);
  EXPECT_EQ(out.get(), control_.get());
}

TEST_F(AcceleratorTest, ADropDownLoopIsSearchedOnce) {
  ButtonItem(u"menuF1")->SetBar(BarItem(u"MENU"));  // FILEMENU leads back to MENU
  // The path is MENU, menuF, FILEMENU, menuF1 and back to MENU. No button has Ctrl+Q, so no match
  // can cut the walk short, and it ends because a bar already visited is not entered again.
  EXPECT_EQ(Find('Q', eCtrlMask, form_), u"");
  EXPECT_EQ(Find(112, 0, form_), u"menuH");
}

TEST_F(AcceleratorTest, AControlThatLostItsWindowIsReportedOnlyWhenItsButtonTakesTheKey) {
  // Takes the control out of the directory while the buttons keep its window handle, so a later
  // lookup by that handle finds no control.
  BindControlWindow(control_->hWnd(), nullptr, false);
  EXPECT_EQ(ErrorNumberOf([&] { Find(112, 0, form_); }), static_cast<std::int32_t>(0x800462AE));
  // No button takes Ctrl+Z, so the missing control never matters; ErrorNumberOf gives 0 when
  // nothing is raised.
  EXPECT_EQ(ErrorNumberOf([&] { EXPECT_EQ(Find('Z', eCtrlMask, form_), u""); }), 0);
}

}  // namespace
}  // namespace commandbar::testing
