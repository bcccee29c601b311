/*
 * Checks a command bar as an ordered list of buttons that reports its changes to the controls
 * showing it. The fixture binds one control to a two-button bar and clears its notices, so each
 * test starts from silence. Tests then edit the list, look up items, toggle them or attach
 * windows, and compare the key order, the error numbers and the recorded notices.
 */
#include "commandbar/model/command_bar_int.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "commandbar/model/command_bar_errors.h"
#include "commandbar/model/control_directory.h"
#include "tests/commandbar/model/model_test.h"

namespace commandbar::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

const std::int32_t kKeyTaken = CommandBarError(eErrKeyAlreadyUsed).number;
const std::int32_t kItemDoesNotExist = CommandBarError(eErrItemDoesNotExist).number;
const std::int32_t kControlMissing = CommandBarError(eErrOwnerControlMissing).number;

class BarTest : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    control_ = StartControl();
    bar_ = MakeBar(u"BAR", {u"a", u"b"});
    // These two buttons exist in the model but stand in no bar, which makes them ready for
    // insertion and for lookups that must fail.
    for (const auto* key : {u"new", u"Ärger"})
      CreateButton(key);
    control_->Bind(u"BAR");
    control_->notices.clear();
  }
  // A change to the list concerns the bar as a whole, so the button key is empty.
  const Notice kButtonsChanged{u"BAR", eBarChangeButtons, u""};
  std::shared_ptr<HostControl> control_;
  std::shared_ptr<cCommandBarInt> bar_;
};

TEST_F(BarTest, ChangesToTheListSendOneNoticeEach) {
  bar_->InsertBefore(ButtonItem(u"new"), ButtonItem(u"b"));
  EXPECT_THAT(KeysOf(*bar_), ElementsAre(u"a", u"new", u"b"));
  bar_->InsertAfter(ButtonItem(u"Ärger"), ButtonItem(u"b"));
  EXPECT_THAT(KeysOf(*bar_), ElementsAre(u"a", u"new", u"b", u"Ärger"));
  bar_->Remove(ButtonItem(u"a"));
  EXPECT_THAT(KeysOf(*bar_), ElementsAre(u"new", u"b", u"Ärger"));
  // Three buttons are still in the bar, yet clearing it sends one notice, not one for each button.
  bar_->Clear();
  EXPECT_EQ(bar_->Count(), 0);
  EXPECT_THAT(control_->notices,
              ElementsAre(kButtonsChanged, kButtonsChanged, kButtonsChanged, kButtonsChanged));
  // Clearing also removes the bar from the button's own record of bars, so the two sides stay in
  // step.
  EXPECT_THAT(ButtonItem(u"b")->BarsHeld(), IsEmpty());
}

TEST_F(BarTest, AFailedChangeChangesNothingAndSaysNothing) {
  const auto a = ButtonItem(u"a");
  const auto fresh = ButtonItem(u"new");
  EXPECT_EQ(ErrorNumberOf([&] { bar_->Add(a); }), kKeyTaken);
  // Inserting a button the bar already holds is an error, not a move to the new place.
  EXPECT_EQ(ErrorNumberOf([&] { bar_->InsertAfter(a, ButtonItem(u"b")); }), kKeyTaken);
  // Here the new button is acceptable but the anchor is not in the bar. The insertion must fail
  // before the button records the bar, as the later check of BarsHeld shows.
  EXPECT_EQ(ErrorNumberOf([&] { bar_->InsertBefore(fresh, ButtonItem(u"Ärger")); }),
            kItemDoesNotExist);
  EXPECT_EQ(ErrorNumberOf([&] { bar_->Remove(fresh); }), kItemDoesNotExist);
  EXPECT_THAT(KeysOf(*bar_), ElementsAre(u"a", u"b"));
  EXPECT_THAT(fresh->BarsHeld(), IsEmpty());
  EXPECT_THAT(control_->notices, IsEmpty());
  MakeBar(u"SECOND", {u"a"});  // another bar takes the same button
  EXPECT_EQ(a->BarsHeld().size(), 2u);
}

TEST_F(BarTest, LookupsIgnoreCaseButIndexOfKeyDoesNot) {
  bar_->Add(ButtonItem(u"Ärger"));
  EXPECT_EQ(bar_->Item(u"äRGER")->Key(), u"Ärger");
  EXPECT_EQ(bar_->Item(IndexOrKey(u"A"))->Key(), u"a");
  // Positions start at 1, which leaves 0 free to mean "not found" in IndexOfKey and PositionOf.
  EXPECT_EQ(bar_->IndexOfKey(u"Ärger"), 3);
  EXPECT_EQ(bar_->IndexOfKey(u"ärger"), 0);
  EXPECT_EQ(bar_->IndexOfKey(u"A"), 0);
  EXPECT_EQ(bar_->Item(2)->Key(), u"b");
  // A number past the end raises 9 and an unknown key raises 5, so callers can tell the two
  // failures apart.
  EXPECT_EQ(ErrorNumberOf([&] { bar_->Item(4); }), 9);
  EXPECT_EQ(ErrorNumberOf([&] { bar_->Item(u"new"); }), 5);
  EXPECT_EQ(bar_->PositionOf(*ButtonItem(u"b")), 2);
  EXPECT_EQ(bar_->PositionOf(*ButtonItem(u"new")), 0);
}

TEST_F(BarTest, ATitleChangeIsANoticeWithoutAButton) {
  bar_->SetTitle(u"Tools");
  EXPECT_EQ(bar_->Title(), u"Tools");
  EXPECT_THAT(control_->notices, ElementsAre(Notice{u"BAR", eBarChangeTitle, u""}));
}

struct ToggleCase {
  const char* name;
  std::int32_t style;
  std::int32_t add_remove_state;
  bool in_list;  // chosen in the add-or-remove list, else on the bar "BAR"
  bool checked_after;
  // The entry state expected afterwards. Toggling in the list flips it; toggling on the bar leaves
  // it as it was.
  std::int32_t state_after;
  std::size_t notices;
};

void PrintTo(const ToggleCase& c, std::ostream* os) {
  *os << c.name;
}

class ToggleItemTest : public BarTest, public ::testing::WithParamInterface<ToggleCase> {};

TEST_P(ToggleItemTest, FlipsCheckAndOptionItemsAndListEntries) {
  const auto button = ButtonItem(u"b");
  button->SetStyle(GetParam().style);
  button->SetAddRemoveState(GetParam().add_remove_state);
  std::shared_ptr<cCommandBarInt> bar = bar_;
  if (GetParam().in_list) {
    bar = BarItem(u"CHEVRON:ADDORREMOVE");
    // Puts the button ahead of the list's first item, which must therefore exist already.
    bar->InsertBefore(button, bar->Item(1));
  }
  // Setting the style sent a notice of its own, so the record is cleared just before the toggle.
  control_->notices.clear();
  bar->ToggleItem(bar->PositionOf(*button));
  EXPECT_EQ(button->Checked(), GetParam().checked_after);
  EXPECT_EQ(button->AddRemoveState(), GetParam().state_after);
  EXPECT_EQ(control_->notices.size(), GetParam().notices);
}

// In the list a toggle changes the entry state and never the check: CheckEntryKeepsItsCheck goes
// from hidden to shown, stays unchecked and sends no notice. On "BAR" check and option buttons
// become checked and send one notice, whatever their entry state, while a normal button does
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Items, ToggleItemTest,
    ::testing::Values(
        ToggleCase{"Normal", eButtonStyleNormal, kNotInAddRemoveList, false, false,
                   kNotInAddRemoveList, 0},
        ToggleCase{"Check", eCheck, kNotInAddRemoveList, false, true, kNotInAddRemoveList, 1},
        ToggleCase{"Option", eRadio, kNotInAddRemoveList, false, true, kNotInAddRemoveList, 1},
        ToggleCase{"HiddenEntry", eButtonStyleNormal, kAddRemoveEntryHidden, true, false,
                   kAddRemoveEntryShown, 0},
        ToggleCase{"ShownEntry", eButtonStyleNormal, kAddRemoveEntryShown, true, false,
                   kAddRemoveEntryHidden, 0},
        ToggleCase{"CheckEntryKeepsItsCheck", eCheck, kAddRemoveEntryHidden, true, false,
                   kAddRemoveEntryShown, 0},
        ToggleCase{"OptionEntryLeavesItsGroup", eRadio, kAddRemoveEntryShown, true, false,
                   kAddRemoveEntryHidden, 0},
        // A button the list has listed keeps its entry state; chosen on another bar it is an
        // ordinary button.
        ToggleCase{"ListedCheckOnItsBar", eCheck, kAddRemoveEntryShown, false, true,
                   kAddRemoveEntryShown, 1},
        ToggleCase{"ListedOptionOnItsBar", eRadio, kAddRemoveEntryHidden, false, true,
                   kAddRemoveEntryHidden, 1}));

TEST_F(BarTest, ToggleItemOutsideTheBarIsOutOfRange) {
  // The bar holds two buttons, so 3 is the first position past the end.
  EXPECT_EQ(ErrorNumberOf([&] { bar_->ToggleItem(3); }), 9);
}

TEST_F(BarTest, AWindowIsAttachedOnceAndPassedToTheButtons) {
  const win::HWND form = control_->Form();
  const auto second = StartControl(form);
  bar_->AttachWindow(second->hWnd(), form);
  bar_->AttachWindow(second->hWnd(), form);
  // The two are the window bound in the fixture and the second one; attaching the second again
  // adds nothing.
  EXPECT_EQ(bar_->Windows().size(), 2u);
  EXPECT_EQ(ButtonItem(u"a")->ControlWindowFor(form), control_->hWnd());
  // A button added later is shown in every window of the bar; removed, in none.
  const auto fresh = ButtonItem(u"new");
  bar_->Add(fresh);
  EXPECT_EQ(fresh->ControlWindowFor(form), control_->hWnd());
  bar_->DetachWindow(second->hWnd());
  EXPECT_FALSE(bar_->IsAttached(second->hWnd()));
  bar_->Remove(fresh);
  EXPECT_EQ(fresh->ControlWindowFor(form), nullptr);
  // Detaching a window the bar does not hold is an error here, while a button ignores the same
  // request.
  EXPECT_EQ(ErrorNumberOf([&] { bar_->DetachWindow(second->hWnd()); }), 5);
}

TEST_F(BarTest, OnlyControlsInUseHearOfChanges) {
  const auto pooled = StartControl(control_->Form());
  bar_->AttachWindow(pooled->hWnd(), pooled->Form());
  // The window stays attached to the bar; being out of use is enough to keep notices from this
  // control.
  pooled->SetPopupInUse(false);
  ButtonItem(u"a")->SetCaption(u"A");
  EXPECT_THAT(pooled->notices, IsEmpty());
  EXPECT_EQ(control_->notices.size(), 1u);
  pooled->SetPopupInUse(true);
  // The caption is unchanged, but an equal caption still sends a notice, so the repeated call
  // shows that the control hears again.
  ButtonItem(u"a")->SetCaption(u"A");
  EXPECT_EQ(pooled->notices.size(), 1u);
}

TEST_F(BarTest, AWindowThatLostItsControlStopsTheNotice) {
  const auto second = StartControl();
  second->Bind(u"BAR");
  second->notices.clear();
  control_->notices.clear();
  BindControlWindow(control_->hWnd(), nullptr, false);
  // The bar tells its windows in the order they were attached. control_ comes first, so the error
  // is raised before the second control is told.
  EXPECT_EQ(ErrorNumberOf([] { ButtonItem(u"a")->SetCaption(u"A"); }), kControlMissing);
  EXPECT_THAT(second->notices, IsEmpty());
  // Registers the control again before the fixture is torn down.
  BindControlWindow(control_->hWnd(), control_, true);
}

TEST_F(BarTest, AfterReleaseAllTheBarIsEmptyAndTellsNobody) {
  bar_->ReleaseAll();
  EXPECT_EQ(bar_->Count(), 0);
  EXPECT_THAT(bar_->Windows(), IsEmpty());
  // The release dropped the windows, so the title change has no control left to tell; the empty
  // record also shows that the release itself was silent.
  bar_->SetTitle(u"Gone");
  EXPECT_THAT(control_->notices, IsEmpty());
}

}  // namespace
}  // namespace commandbar::testing
