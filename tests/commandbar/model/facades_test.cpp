// The public facades and the bridge behind them, as a host uses them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "commandbar/model/bar_facades.h"
#include "commandbar/model/button_facade.h"
#include "commandbar/model/collection_facades.h"
#include "commandbar/model/command_bar_errors.h"
#include "framework/executable_name.h"
#include "framework/forms/form.h"
#include "framework/forms/label.h"
#include "tests/commandbar/model/model_test.h"

namespace commandbar::testing {
namespace {

using ::testing::ElementsAre;

// The facades a host holds: one of each kind, made by one control.
struct Facades {
  // Made through one control's window, so ending that control cuts them off together.
  std::shared_ptr<cCommandBars> bars;
  std::shared_ptr<cButtons> buttons;
  std::shared_ptr<cCommandBar> bar;
  std::shared_ptr<cCommandBarButtons> bar_buttons;
  std::shared_ptr<cButton> button;
  std::shared_ptr<cButton> other;  // a button that is not in the bar
};

// Which object a case depends on: kBar cases look up the bar TOOLS, kButton cases the button
// "tool", and kCollection cases start from a collection, which has no key of its own. The
// missing-key test reads this to choose what to remove.
enum class Kind { kCollection, kBar, kButton };

struct MemberCase {
  const char* name;
  Kind kind;
  // Takes the facades as an argument because the tables are built before a fixture exists; the
  // test passes in the ones its SetUp made.
  std::function<void(Facades&)> call;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name with a failing
// parameter; without it the struct would be shown as raw bytes.
void PrintTo(const MemberCase& c, std::ostream* os) {
  *os << c.name;
}

// These rows rely on the names from FacadeTest::SetUp: TOOLS, SPARE and "spare" have to exist,
// while NEWBAR and "newButton" must still be free, or the run with a living control would raise an
// error.
const MemberCase kCollectionMembers[] = {
    {"Bars_count", Kind::kCollection, [](Facades& f) { f.bars->count(); }},
    {"Bars_Item", Kind::kCollection, [](Facades& f) { f.bars->Item(u"TOOLS"); }},
    {"Bars_Add", Kind::kCollection, [](Facades& f) { f.bars->Add(u"NEWBAR"); }},
    {"Bars_Remove", Kind::kCollection, [](Facades& f) { f.bars->Remove(u"SPARE"); }},
    {"Buttons_count", Kind::kCollection, [](Facades& f) { f.buttons->count(); }},
    {"Buttons_Item", Kind::kCollection, [](Facades& f) { f.buttons->Item(1); }},
    {"Buttons_Add", Kind::kCollection, [](Facades& f) { f.buttons->Add(u"newButton"); }},
    {"Buttons_Remove", Kind::kCollection, [](Facades& f) { f.buttons->Remove(u"spare"); }},
};

// Most button rows write back the value they have just read, so one row covers a getter and its
// setter and leaves the value as it was. The getter is the setter's argument and so runs first: in
// the failing tests it is the call that raises. The insert rows need f.other outside the bar and
// f.button inside it, as the new button and the anchor.
const MemberCase kKeyedMembers[] = {
    {"Bar_Title", Kind::kBar, [](Facades& f) { f.bar->Title(); }},
    {"Bar_SetTitle", Kind::kBar, [](Facades& f) { f.bar->SetTitle(u"T"); }},
    {"Bar_Buttons", Kind::kBar, [](Facades& f) { f.bar->Buttons()->count(); }},
    {"BarButtons_count", Kind::kBar, [](Facades& f) { f.bar_buttons->count(); }},
    {"BarButtons_Item", Kind::kBar, [](Facades& f) { f.bar_buttons->Item(1); }},
    {"BarButtons_Clear", Kind::kBar, [](Facades& f) { f.bar_buttons->Clear(); }},
    {"BarButtons_Remove", Kind::kBar, [](Facades& f) { f.bar_buttons->Remove(u"tool"); }},
    {"BarButtons_Add", Kind::kBar, [](Facades& f) { f.bar_buttons->Add(f.other); }},
    {"BarButtons_InsertBefore", Kind::kBar,
     [](Facades& f) { f.bar_buttons->InsertBefore(f.other, f.button); }},
    {"BarButtons_InsertAfter", Kind::kBar,
     [](Facades& f) { f.bar_buttons->InsertAfter(f.other, f.button); }},
    {"Button_Tag", Kind::kButton, [](Facades& f) { f.button->SetTag(f.button->Tag()); }},
    {"Button_ItemData", Kind::kButton,
     [](Facades& f) { f.button->SetItemData(f.button->ItemData()); }},
    {"Button_Caption", Kind::kButton,
     [](Facades& f) { f.button->SetCaption(f.button->Caption()); }},
    {"Button_IconIndex", Kind::kButton,
     [](Facades& f) { f.button->SetIconIndex(f.button->IconIndex()); }},
    {"Button_ColorBox", Kind::kButton,
     [](Facades& f) { f.button->SetColorBox(f.button->ColorBox()); }},
    {"Button_ToolTip", Kind::kButton,
     [](Facades& f) { f.button->SetToolTip(f.button->ToolTip()); }},
    {"Button_ShortcutKey", Kind::kButton,
     [](Facades& f) { f.button->SetShortcutKey(f.button->ShortcutKey()); }},
    {"Button_ShortcutModifiers", Kind::kButton,
     [](Facades& f) { f.button->SetShortcutModifiers(f.button->ShortcutModifiers()); }},
    {"Button_Bar", Kind::kButton, [](Facades& f) { f.button->SetBar(f.bar); }},
    {"Button_BarGet", Kind::kButton, [](Facades& f) { f.button->Bar(); }},
    {"Button_Checked", Kind::kButton,
     [](Facades& f) { f.button->SetChecked(f.button->Checked()); }},
    {"Button_Enabled", Kind::kButton,
     [](Facades& f) { f.button->SetEnabled(f.button->Enabled()); }},
    {"Button_Locked", Kind::kButton, [](Facades& f) { f.button->SetLocked(f.button->Locked()); }},
    {"Button_ShowCaptionInToolbar", Kind::kButton,
     [](Facades& f) { f.button->SetShowCaptionInToolbar(f.button->ShowCaptionInToolbar()); }},
    {"Button_ShowDropDownInToolbar", Kind::kButton,
     [](Facades& f) { f.button->SetShowDropDownInToolbar(f.button->ShowDropDownInToolbar()); }},
    {"Button_Visible", Kind::kButton,
     [](Facades& f) { f.button->SetVisible(f.button->Visible()); }},
    {"Button_PanelWidth", Kind::kButton,
     [](Facades& f) { f.button->SetPanelWidth(f.button->PanelWidth()); }},
    {"Button_PanelControl", Kind::kButton,
     [](Facades& f) { f.button->SetPanelControl(f.button->PanelControl()); }},
};

// Starts two controls and fills the model through the second. Three buttons exist, "tool", "spare"
// and "loose", and two bars: TOOLS, titled Tools and holding just "tool", and SPARE, which is
// empty. A test can end maker_ to cut the facades off while keeper_ still holds the model and its
// contents for checking.
class FacadeTest : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    keeper_ = StartControl();  // keeps the model alive when the maker ends
    maker_ = StartControl();
    const auto bars = maker_->CommandBars();
    const auto buttons = maker_->Buttons();
    buttons->Add(u"tool");
    buttons->Add(u"spare");
    buttons->Add(u"loose");
    bars->Add(u"TOOLS", u"Tools");
    bars->Add(u"SPARE");
    // Gives TOOLS exactly one button, so index 1 is valid, index 2 is out of range, and the error
    // tests can expect a count of 1 afterwards.
    bars->Item(u"TOOLS")->Buttons()->Add(buttons->Item(u"tool"));
    // Aggregate initialisation: the order has to follow the fields of Facades. "loose" goes into
    // other because it is in no bar.
    facades_ = {bars,
                buttons,
                bars->Item(u"TOOLS"),
                bars->Item(u"TOOLS")->Buttons(),
                buttons->Item(u"tool"),
                buttons->Item(u"loose")};
  }

  // The source text that command bar errors carry. It starts with the name of the running
  // executable, so it is computed here and not written as a literal.
  static std::u16string Source() { return framework::ExecutableName() + u".PelkPicker"; }

  std::shared_ptr<HostControl> keeper_;
  std::shared_ptr<HostControl> maker_;
  Facades facades_;
};

class FacadeMemberTest : public FacadeTest, public ::testing::WithParamInterface<MemberCase> {};

// ErrorNumberOf gives 0 when the call raises nothing.
TEST_P(FacadeMemberTest, WorksWhileItsControlAndKeyLive) {
  EXPECT_EQ(ErrorNumberOf([&] { GetParam().call(facades_); }), 0);
}

// End unregisters the window and then destroys it, while the facades still hold the old handle.
// The members have to notice this and raise the control error, although the bar and the button
// themselves are still in the model through keeper_.
TEST_P(FacadeMemberTest, FailsWithErrorTwoOnceItsControlEnded) {
  maker_->End();
  try {
    GetParam().call(facades_);
    // FAIL returns from the test body, so the key checks below run only after an error was caught.
    FAIL() << "nothing raised";
  } catch (const framework::RuntimeError& error) {
    // The literal is above the int32 range, so the cast turns it into the negative number the
    // error carries: 0x800462AE becomes -2147196242.
    EXPECT_EQ(error.Number(), static_cast<std::int32_t>(0x800462AE));
    EXPECT_EQ(error.Description(), u"Owning PelkCommandBar Control does not exist.");
    EXPECT_EQ(error.Source(), Source());
  }
  // Key is the exception among the members: the facade still answers it after its control has
  // ended.
  EXPECT_EQ(facades_.button->Key(), u"tool");
  EXPECT_EQ(facades_.bar->Key(), u"TOOLS");
}

// Both tables run through the same two tests. They are instantiated separately because the keyed
// table is used once more below, without the collection members.
INSTANTIATE_TEST_SUITE_P(Collections, FacadeMemberTest, ::testing::ValuesIn(kCollectionMembers));
INSTANTIATE_TEST_SUITE_P(BarsAndButtons, FacadeMemberTest, ::testing::ValuesIn(kKeyedMembers));

// A suite of its own, so that the removal test is instantiated with the keyed members alone. The
// tests written for the base fixture are not run again for it.
class KeyedFacadeMemberTest : public FacadeMemberTest {};

TEST_P(KeyedFacadeMemberTest, FailsWithTheMissingKeyErrorOnceItsObjectWasRemoved) {
  // Removes the object straight from the model while maker_ lives on, so the failure comes from
  // the missing key and not from the control check, which would give 0x800462AE instead of 5.
  if (GetParam().kind == Kind::kBar)
    RemoveBar(u"TOOLS");
  else
    RemoveButton(u"tool");
  EXPECT_EQ(ErrorNumberOf([&] { GetParam().call(facades_); }), 5);
}

INSTANTIATE_TEST_SUITE_P(BarsAndButtons, KeyedFacadeMemberTest, ::testing::ValuesIn(kKeyedMembers));

struct MemberErrorCase {
  const char* name;
  std::function<void(Facades&)> call;
  std::int32_t number;
  const char16_t* description;
  // True when Source() must equal the error's source, false when it must differ from it.
  bool own_source;  // a command bar error (else the keyed list's own)
};

void PrintTo(const MemberErrorCase& c, std::ostream* os) {
  *os << c.name;
}

// The same mistake gives different errors depending on the member. A missing key raises 5 from
// Item but 0x800462AF from Remove, and an index outside the list raises 9; indexes start at 1, so
// 0 is outside too. TOOL collides with "tool" because keys compare without case, and "12" is
// refused as a key because it is a number. "loose" exists in the model, yet to the bar it is a
// stranger. The last row's text has no full stop and its source is not the command bar's, unlike
// the other 91 rows.
const MemberErrorCase kMemberErrors[] = {
    {"ButtonsAddTakenKey", [](Facades& f) { f.buttons->Add(u"TOOL"); }, 457,
     u"This key is already associated with an element of this collection.", true},
    {"ButtonsAddBuiltInKey", [](Facades& f) { f.buttons->Add(u"CHEVRON:CUSTOMISE"); }, 457,
     u"This key is already associated with an element of this collection.", true},
    {"ButtonsAddNumber", [](Facades& f) { f.buttons->Add(u"12"); }, 13, u"Type Mismatch.", true},
    {"ButtonsRemoveMissing", [](Facades& f) { f.buttons->Remove(u"nope"); },
     static_cast<std::int32_t>(0x800462AF), u"Item does not exist.", true},
    {"ButtonsItemMissing", [](Facades& f) { f.buttons->Item(u"nope"); }, 5,
     u"Invalid procedure call or argument", false},
    {"ButtonsItemOutOfRange", [](Facades& f) { f.buttons->Item(99); }, 9, u"Subscript out of range",
     false},
    {"BarsAddBuiltInKey", [](Facades& f) { f.bars->Add(u"CHEVRON"); }, 457,
     u"This key is already associated with an element of this collection.", true},
    {"BarsRemoveMissing", [](Facades& f) { f.bars->Remove(u"NOPE"); },
     static_cast<std::int32_t>(0x800462AF), u"Item does not exist.", true},
    {"BarsItemOutOfRange", [](Facades& f) { f.bars->Item(0); }, 9, u"Subscript out of range",
     false},
    {"BarButtonsAddNothing", [](Facades& f) { f.bar_buttons->Add(nullptr); }, 91,
     u"Object variable or With block variable not set.", true},
    {"BarButtonsInsertBeforeNothing",
     [](Facades& f) { f.bar_buttons->InsertBefore(f.other, nullptr); }, 91,
     u"Object variable or With block variable not set.", true},
    {"BarButtonsInsertAfterNothing",
     [](Facades& f) { f.bar_buttons->InsertAfter(nullptr, f.button); }, 91,
     u"Object variable or With block variable not set.", true},
    {"BarButtonsAddTwice", [](Facades& f) { f.bar_buttons->Add(f.button); }, 457,
     u"This key is already associated with an element of this collection.", true},
    {"BarButtonsInsertAfterStranger",
     [](Facades& f) { f.bar_buttons->InsertAfter(f.other, f.other); },
     static_cast<std::int32_t>(0x800462AF), u"Item does not exist.", true},
    {"BarButtonsRemoveStranger", [](Facades& f) { f.bar_buttons->Remove(u"loose"); },
     static_cast<std::int32_t>(0x800462AF), u"Item does not exist.", true},
    {"BarButtonsItemOutOfRange", [](Facades& f) { f.bar_buttons->Item(2); }, 9,
     u"Subscript out of range", false},
    {"BarButtonsItemStranger", [](Facades& f) { f.bar_buttons->Item(u"loose"); }, 5,
     u"Invalid procedure call or argument", false},
    {"ButtonBarNothing", [](Facades& f) { f.button->SetBar(nullptr); }, 91,
     u"Object variable or With block variable not set", false},
};

class FacadeErrorTest : public FacadeTest, public ::testing::WithParamInterface<MemberErrorCase> {};

TEST_P(FacadeErrorTest, RaisesItsNumberTextAndSource) {
  // Taken before the call to show that a refused operation changes nothing: afterwards both totals
  // match and the bar still holds its one button.
  const std::int32_t buttons = ButtonCount();
  const std::int32_t bars = BarCount();
  try {
    GetParam().call(facades_);
    FAIL() << "nothing raised";
  } catch (const framework::RuntimeError& error) {
    EXPECT_EQ(error.Number(), GetParam().number);
    EXPECT_EQ(error.Description(), GetParam().description);
    // Compares two booleans, so a row with own_source false fails if the error does carry the
    // command bar source.
    EXPECT_EQ(error.Source() == Source(), GetParam().own_source);
  }
  EXPECT_EQ(ButtonCount(), buttons);
  EXPECT_EQ(BarCount(), bars);
  EXPECT_EQ(facades_.bar_buttons->count(), 1);
}

INSTANTIATE_TEST_SUITE_P(Members, FacadeErrorTest, ::testing::ValuesIn(kMemberErrors));

// Fixes the order of the checks: the null argument is tested before the control, so 91 is raised
// and not 0x800462AE, even though both conditions hold.
TEST_F(FacadeTest, ANothingButtonIsRefusedEvenWhenTheControlIsGone) {
  maker_->End();
  EXPECT_EQ(ErrorNumberOf([&] { facades_.bar_buttons->Add(nullptr); }), 91);
}

// A null window is treated like the window of an ended control: building the facade succeeds and
// the first use raises the error.
TEST_F(FacadeTest, AControlWithoutAWindowMakesFacadesThatFail) {
  const auto design_time = std::make_shared<cButtons>(nullptr);
  EXPECT_EQ(ErrorNumberOf([&] { design_time->count(); }), static_cast<std::int32_t>(0x800462AE));
}

// Unlike the facades, the bridge methods raise nothing once the window is gone. Reads give an
// empty text, 0, false or null, even for an unknown key, and writes are dropped. The 0 for the
// icon index is the fallback and no stored value, since a button without an icon holds -1.
TEST_F(FacadeTest, TheBridgeOfAControlWithoutAWindowAnswersNothing) {
  maker_->End();  // the object lives on without a window
  EXPECT_EQ(maker_->fButtonCaption(u"tool"), u"");
  EXPECT_EQ(maker_->fButtonIconIndex(u"no such button"), 0);
  EXPECT_FALSE(maker_->fButtonEnabled(u"tool"));
  EXPECT_EQ(maker_->fButtonItem(1), nullptr);
  // The overload with a second argument is the setter. The model is still there through keeper_,
  // so the next line can show that the caption stayed empty.
  maker_->fButtonCaption(u"tool", u"Changed");
  EXPECT_EQ(ButtonItem(u"tool")->Caption(), u"");
  EXPECT_EQ(maker_->ToolbarIndexOfButton(*ButtonItem(u"tool")), 0);
}

// Pins the defaults of the optional arguments, where the modifiers are eCtrlMask although no
// shortcut key is set.
TEST_F(FacadeTest, AddWithOnlyAKeyMakesAPlainButton) {
  const auto added = facades_.buttons->Add(u"plain");
  const auto button = ButtonItem(u"plain");
  EXPECT_EQ(button->IconIndex(), -1);
  EXPECT_EQ(button->Caption(), u"");
  EXPECT_EQ(button->ToolTip(), u"");
  EXPECT_EQ(button->Style(), eButtonStyleNormal);
  EXPECT_EQ(button->ShortcutKey(), 0);
  EXPECT_EQ(button->ShortcutModifiers(), eCtrlMask);
  EXPECT_EQ(added->Key(), u"plain");

  // The integers 4, 79 and 3 differ, so arguments passed on in the wrong order would show up in
  // the checks below.
  facades_.buttons->Add(u"full", 4, u"&Open", eCheck, u"Open a file", 79, 3);
  const auto full = ButtonItem(u"full");
  EXPECT_EQ(full->IconIndex(), 4);
  EXPECT_EQ(full->Caption(), u"&Open");
  EXPECT_EQ(full->Style(), eCheck);
  EXPECT_EQ(full->ToolTip(), u"Open a file");
  EXPECT_EQ(full->ShortcutKey(), 79);
  EXPECT_EQ(full->ShortcutModifiers(), 3);
}

// Lookups ignore case, but Key returns the spelling used when the object was added. Each Item call
// builds a new facade; both are still held when compared, so different addresses prove different
// objects.
TEST_F(FacadeTest, FacadesCarryTheKeyAsStoredAndAreMadeAnew) {
  facades_.buttons->Add(u"menuF0");
  const auto first = facades_.buttons->Item(u"MENUF0");
  const auto second = facades_.buttons->Item(u"menuf0");
  EXPECT_NE(first.get(), second.get());
  EXPECT_EQ(first->Key(), u"menuF0");
  EXPECT_EQ(second->Key(), u"menuF0");
  EXPECT_EQ(facades_.bars->Item(u"tools")->Key(), u"TOOLS");
  // Built-in bars are numbered as well, so index 1 is not the first bar the host added.
  EXPECT_EQ(facades_.bars->Item(1)->Key(), u"CHEVRON:ADDORREMOVE");
  EXPECT_EQ(facades_.bar_buttons->Item(u"TOOL")->Key(), u"tool");
  EXPECT_EQ(facades_.bar->Title(), u"Tools");
}

// Neighbouring properties get different values and are read again after the next one is set, so a
// getter or setter wired to the wrong property is caught.
TEST_F(FacadeTest, EachGetterReadsItsOwnProperty) {
  const auto& button = facades_.button;
  button->SetCaption(u"&Tool");
  button->SetIconIndex(3);
  EXPECT_EQ(button->IconIndex(), 3);
  EXPECT_EQ(button->Caption(), u"&Tool");
  button->SetColorBox(0x00FF00);
  EXPECT_EQ(button->ColorBox(), 0x00FF00);
  EXPECT_EQ(button->IconIndex(), 3);
  button->SetShowDropDownInToolbar(true);
  EXPECT_TRUE(button->ShowDropDownInToolbar());
  EXPECT_FALSE(button->ShowCaptionInToolbar());
  button->SetChecked(true);  // a style 0 button takes no check
  EXPECT_FALSE(button->Checked());
  button->SetTag(u"tag");
  button->SetItemData(-5);
  EXPECT_EQ(ButtonItem(u"tool")->Tag(), u"tag");
  EXPECT_EQ(button->ItemData(), -5);
}

// Bar gives null while no drop-down bar is set. The last check compares the model's own objects,
// showing that the facade was resolved to the bar itself.
TEST_F(FacadeTest, TheDropDownBarIsSetAndReadThroughFacades) {
  EXPECT_EQ(facades_.other->Bar(), nullptr);
  facades_.other->SetBar(facades_.bars->Item(u"spare"));
  EXPECT_EQ(facades_.other->Bar()->Key(), u"SPARE");
  EXPECT_EQ(ButtonItem(u"loose")->Bar(), BarItem(u"SPARE"));
}

TEST_F(FacadeTest, RemovingThroughTheCollectionsAndTheBar) {
  // Puts "tool" into a second bar, so that the two kinds of removal can be told apart.
  facades_.bars->Item(u"SPARE")->Buttons()->Add(facades_.button);
  facades_.bar_buttons->Remove(u"tool");  // that bar only
  EXPECT_EQ(facades_.bar_buttons->count(), 0);
  EXPECT_EQ(BarItem(u"SPARE")->Count(), 1);
  facades_.buttons->Remove(u"tool");  // every bar, then the model
  EXPECT_EQ(BarItem(u"SPARE")->Count(), 0);
  EXPECT_FALSE(HasButton(u"tool"));
  facades_.bars->Remove(u"spare");
  EXPECT_FALSE(HasBar(u"SPARE"));
}

// The facade is built by hand from the popup's window and a key. It stops working when that window
// ends, although keeper_ and maker_ still run: a facade follows its own control, not just the
// model.
TEST_F(FacadeTest, AFacadeOfAPopupInstanceWorksWhileItsWindowLives) {
  std::shared_ptr<HostControl> popup;
  // The handler fills the local popup through a reference, so popup has to outlive the calls. The
  // code below uses it without a null test and relies on keeper_ being the control that is asked.
  keeper_->on_request_instance = [&] {
    popup = StartControl(keeper_->Form());
    popup->MakePopupInstance();
    return popup;
  };
  GetPopupInstance();
  const auto bar = std::make_shared<cCommandBar>(popup->hWnd(), u"TOOLS");
  EXPECT_EQ(bar->Title(), u"Tools");
  popup->End();
  EXPECT_EQ(ErrorNumberOf([&] { bar->Title(); }), static_cast<std::int32_t>(0x800462AE));
}

// --- Panel controls ------------------------------------------------------------------------------

class PanelControlTest : public FacadeTest {
 protected:
  void SetUp() override {
    FacadeTest::SetUp();
    form_ = std::make_shared<framework::Form>(u"frmPanels");
    form_->AddControl<framework::Label>(u"lblFirst");
    form_->AddControl<framework::Label>(u"lblSecond");
    // Controls come back in the order in which they were added, so index 0 is lblFirst.
    first_ = form_->Controls()[0];
    second_ = form_->Controls()[1];
  }
  // Undoes SetUp in reverse: the control pointers go first, then their form, and the model's own
  // teardown comes last.
  void TearDown() override {
    first_.reset();
    second_.reset();
    form_.reset();
    FacadeTest::TearDown();
  }
  std::shared_ptr<framework::Form> form_;
  std::shared_ptr<framework::Control> first_;
  std::shared_ptr<framework::Control> second_;
};

// HostControl only records the adoption, so the hiding seen here is done by the code behind
// SetPanelControl.
TEST_F(PanelControlTest, TheControlAdoptsAndHidesThePanelUntilPainted) {
  facades_.button->SetPanelControl(first_);
  EXPECT_EQ(facades_.button->PanelControl(), first_);
  EXPECT_THAT(maker_->adopted, ElementsAre(first_.get()));
  EXPECT_FALSE(first_->Visible());

  // Makes the first panel visible again, as painting would; otherwise the check after the switch
  // would pass without anything having been hidden.
  first_->SetVisible(true);
  facades_.button->SetPanelControl(second_);
  EXPECT_FALSE(first_->Visible());  // the previous panel is hidden
  EXPECT_EQ(ButtonItem(u"tool")->PanelControl(), second_);

  facades_.button->SetPanelControl(nullptr);
  EXPECT_EQ(facades_.button->PanelControl(), nullptr);
}

// With the popup flag set, the setter neither stores the panel nor asks the control to adopt it,
// and it raises no error.
TEST_F(PanelControlTest, APopupInstanceLeavesThePanelAlone) {
  maker_->MakePopupInstance();
  facades_.button->SetPanelControl(first_);
  EXPECT_EQ(facades_.button->PanelControl(), nullptr);
  EXPECT_TRUE(maker_->adopted.empty());
}

TEST_F(PanelControlTest, APanelControlThatEndedIsNone) {
  facades_.button->SetPanelControl(first_);
  form_->RemoveControl(*first_);
  // The test drops its own pointer as well, so the getter can answer null only if the button does
  // not keep the panel alive.
  first_.reset();
  EXPECT_EQ(facades_.button->PanelControl(), nullptr);
}

}  // namespace
}  // namespace commandbar::testing
