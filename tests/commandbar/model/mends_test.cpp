// Faults the model guards against: stale drop-down bars, window entries of two controls on one
// form, changes made by handlers while the model walks its lists, and key comparison.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "commandbar/model/button_facade.h"
#include "commandbar/model/collection_facades.h"
#include "tests/commandbar/model/model_test.h"

namespace commandbar::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Starts no control itself. The tests start one before they make bars, because the model goes away
// with its last registered control.
class MendTest : public ModelTest {
 protected:
  // MENU: "menuF" dropping FILEMENU ("menuF0" with F5).
  void MakeMenu() {
    // FILEMENU comes first so that it exists when menuF is given it as its drop-down bar. A
    // control that binds MENU then reaches FILEMENU through menuF, which is how F5 finds its
    // control.
    MakeBar(u"FILEMENU", {u"menuF0"});
    MakeBar(u"MENU", {u"menuF"});
    ButtonItem(u"menuF")->SetBar(BarItem(u"FILEMENU"));
    ButtonItem(u"menuF0")->SetShortcutKey(116);
  }
  // The accelerator dispatch's search over every button, owner checked.
  static std::shared_ptr<cCommandBarControl> ControlTakingKey(win::HWND form, std::int32_t vk,
                                                              std::int32_t modifiers = 0) {
    // Button indexes start at 1. The first button whose search succeeds decides the result, so the
    // model's button order matters when several could match.
    for (int i = 1; i <= ButtonCount(); ++i) {
      // Fresh for every button, so nothing left by a search that failed can be returned for a
      // later one.
      std::shared_ptr<cCommandBarControl> out;
      if (ButtonItem(i)->FindAcceleratorButton(form, vk, modifiers, false, out))
        return out;
    }
    return nullptr;
  }
};

// --- Removing a bar ------------------------------------------------------------------------------

TEST_F(MendTest, ARemovedBarIsNoButtonsDropDownBarAnyMore) {
  const auto control = StartControl();
  MakeMenu();
  control->Bind(u"MENU");
  // Held here so that the same button object is examined before and after the bar is removed.
  const auto menu_f = ButtonItem(u"menuF");
  RemoveBar(u"FILEMENU");
  EXPECT_EQ(menu_f->Bar(), nullptr);
  EXPECT_EQ(control->Buttons()->Item(u"menuF")->Bar(), nullptr);
  // A new bar under the old key is not the button's drop-down bar either, and hears nothing of
  // the control that shows MENU.
  const auto again = CreateBar(u"FILEMENU");
  // The link is to the bar object and not to its key: reusing the key must not bring back the
  // drop-down or attach the control's window.
  EXPECT_EQ(menu_f->Bar(), nullptr);
  EXPECT_FALSE(again->IsAttached(control->hWnd()));
  std::shared_ptr<cCommandBarControl> out;
  EXPECT_EQ(menu_f->FindAcceleratorButton(control->Form(), 116, 0, false, out), nullptr);
}

// --- The chevron's add-or-remove list
// --------------------------------------------------------------

// The chevron's bars lead down to the add-or-remove list, which lists a tool bar's buttons to
// show or hide them: a shortcut goes to the control that shows the button as a command, never
// through the list (chosen there it would only announce the command, unchecked).
TEST_F(MendTest, AShortcutNeverGoesThroughTheAddOrRemoveList) {
  // Both controls share one form, so both are candidates for a shortcut pressed there. The chevron
  // control is started first, so the result cannot come from the tool bar merely being the earlier
  // one.
  const win::HWND form = CreateOwnerForm();
  const auto chevron = StartControl(form);  // a popup instance keeps the chevron menu bound
  const auto tool_bar = StartControl(form);
  MakeBar(u"TOOLS", {u"bold"});
  ButtonItem(u"bold")->SetShortcutKey('B');
  ButtonItem(u"bold")->SetShortcutModifiers(eCtrlMask);
  tool_bar->Bind(u"TOOLS");
  const auto list = BarItem(u"CHEVRON:ADDORREMOVE");
  // Places "bold" in the list ahead of its separator, so the button is now in two bars: TOOLS,
  // shown by tool_bar, and the list that the chevron leads to.
  list->InsertBefore(ButtonItem(u"bold"), ButtonItem(u"CHEVRON:ADDORREMOVE:SEPARATOR"));
  chevron->Bind(u"CHEVRON");
  std::shared_ptr<cCommandBarControl> out;
  // Asked directly, the list finds nothing although it holds the button with Ctrl+B. The search
  // over all buttons then has to end at tool_bar.
  EXPECT_EQ(list->FindAcceleratorButton(form, 'B', eCtrlMask, out), nullptr);
  EXPECT_EQ(ControlTakingKey(form, 'B', eCtrlMask).get(), tool_bar.get());
}

// --- Two controls of one form --------------------------------------------------------------------

class TwoControlsTest : public MendTest {
 protected:
  // "shared" is in both bars, at position 1 in one and 2 in the other, and has the shortcut
  // Ctrl+K. Two windows of the same form therefore show it, and the tests take one of them away in
  // different ways. first_ binds before second_, which makes it the one that gets the key while
  // both show the button.
  void SetUp() override {
    MendTest::SetUp();
    form_ = CreateOwnerForm();
    first_ = StartControl(form_);
    second_ = StartControl(form_);
    MakeBar(u"TOOLBAR1", {u"shared", u"one"});
    MakeBar(u"TOOLBAR2", {u"two", u"shared"});
    ButtonItem(u"shared")->SetShortcutKey('K');
    ButtonItem(u"shared")->SetShortcutModifiers(eCtrlMask);
    first_->Bind(u"TOOLBAR1");
    second_->Bind(u"TOOLBAR2");
  }
  win::HWND form_ = nullptr;
  std::shared_ptr<HostControl> first_;
  std::shared_ptr<HostControl> second_;
};

TEST_F(TwoControlsTest, TheShortcutGoesToTheFirstControlWhileItShowsTheButton) {
  EXPECT_EQ(ControlTakingKey(form_, 'K', eCtrlMask).get(), first_.get());
}

// Entries have to be kept per window: dropping them by form would lose the second control's
// shortcut along with the first's. Once second_ is unbound too, no control shows the button and
// the search gives null.
TEST_F(TwoControlsTest, EndingOneControlKeepsTheOthersShortcuts) {
  first_->End();
  EXPECT_EQ(ControlTakingKey(form_, 'K', eCtrlMask).get(), second_.get());
  second_->Bind(u"");
  EXPECT_EQ(ControlTakingKey(form_, 'K', eCtrlMask), nullptr);
}

// The reverse case: the window that leaves is the one bound later, and the earlier entry for the
// same form has to survive.
TEST_F(TwoControlsTest, UnbindingTheSecondKeepsTheFirsts) {
  second_->Bind(u"");
  EXPECT_EQ(ControlTakingKey(form_, 'K', eCtrlMask).get(), first_.get());
}

// Here both controls stay bound and only the button leaves a bar. Its link to TOOLBAR2 has to
// remain, so the key moves on to second_.
TEST_F(TwoControlsTest, RemovingTheButtonFromOneBarKeepsItShownByTheOther) {
  BarItem(u"TOOLBAR1")->Remove(ButtonItem(u"shared"));
  EXPECT_EQ(ControlTakingKey(form_, 'K', eCtrlMask).get(), second_.get());
}

// --- Window entries of drop-down bars ------------------------------------------------------------

TEST_F(MendTest, AControlThatEndsLeavesNoEntriesInTheDropDownBars) {
  // Keeps the model in place after menu_bar ends, so that the bars can still be inspected.
  const auto keeper = StartControl();
  const auto menu_bar = StartControl();
  const win::HWND form = menu_bar->Form();
  MakeMenu();
  menu_bar->Bind(u"MENU");
  // The control bound only MENU; its window reached FILEMENU through menuF.
  EXPECT_TRUE(BarItem(u"FILEMENU")->IsAttached(menu_bar->hWnd()));
  EXPECT_EQ(ControlTakingKey(form, 116).get(), menu_bar.get());

  // End detaches the window from the bound bar alone, so the model itself has to carry the
  // detachment down to FILEMENU.
  menu_bar->End();
  EXPECT_THAT(BarItem(u"FILEMENU")->Windows(), IsEmpty());
  EXPECT_EQ(ButtonItem(u"menuF0")->ControlWindowFor(form), nullptr);
  EXPECT_EQ(ControlTakingKey(form, 116), nullptr);  // and no error for the ended control

  // A new window on the same form: the key has to find the successor, with nothing left over from
  // the ended control.
  const auto successor = StartControl(form);
  successor->Bind(u"MENU");
  EXPECT_EQ(ControlTakingKey(form, 116).get(), successor.get());
}

// Two buttons of MENU drop the same bar, so the window reaches FILEMENU along two paths. Taking
// out menuF leaves one path and the window stays attached; taking out alsoF leaves none and it
// goes.
TEST_F(MendTest, ADropDownBarReachedTwiceStaysAttachedUntilBothLeave) {
  const auto control = StartControl();
  MakeMenu();
  BarItem(u"MENU")->Add(CreateButton(u"alsoF"));
  ButtonItem(u"alsoF")->SetBar(BarItem(u"FILEMENU"));
  control->Bind(u"MENU");
  BarItem(u"MENU")->Remove(ButtonItem(u"menuF"));
  EXPECT_TRUE(BarItem(u"FILEMENU")->IsAttached(control->hWnd()));
  BarItem(u"MENU")->Remove(ButtonItem(u"alsoF"));
  EXPECT_FALSE(BarItem(u"FILEMENU")->IsAttached(control->hWnd()));
}

// The bar is swapped while the button is on show, so the window has to leave the old drop-down bar
// and enter the new one at once, without a new Bind. Ending the control must then clean up the new
// bar.
TEST_F(MendTest, ChangingTheDropDownBarOfAShownButtonMovesItsWindows) {
  StartControl();
  const auto control = StartControl();
  MakeMenu();
  MakeBar(u"EDITMENU", {u"menuE0"});
  control->Bind(u"MENU");
  ButtonItem(u"menuF")->SetBar(BarItem(u"EDITMENU"));
  EXPECT_FALSE(BarItem(u"FILEMENU")->IsAttached(control->hWnd()));
  EXPECT_TRUE(BarItem(u"EDITMENU")->IsAttached(control->hWnd()));
  EXPECT_EQ(ButtonItem(u"menuE0")->ControlWindowFor(control->Form()), control->hWnd());
  control->End();
  EXPECT_THAT(BarItem(u"EDITMENU")->Windows(), IsEmpty());
}

// --- Handlers that change the model while it walks -----------------------------------------------

class HandlerTest : public MendTest {
 protected:
  // Bars A, B and C hold "x"; a control shows each.
  void SetUp() override {
    MendTest::SetUp();
    StartControl();  // keeps the model while the controls below come and go
    // "x" is the one button shared by the three bars; A1, B1 and C1 belong to one bar each.
    // Changing "x" therefore sends notices to the three controls, and the handlers interfere
    // between them.
    for (const auto* key : {u"A", u"B", u"C"}) {
      MakeBar(key, {u"x", std::u16string(key) + u"1"});
      controls_by_bar_.push_back(StartControl());
      controls_by_bar_.back()->Bind(key);
      // Drops what was heard during binding, so a test sees just the notices it causes.
      controls_by_bar_.back()->notices.clear();
    }
  }
  // Counts from 0 for A, unlike the model's bar indexes, where A is number 4.
  HostControl& ControlOf(int bar) { return *controls_by_bar_[static_cast<std::size_t>(bar)]; }
  std::vector<std::shared_ptr<HostControl>> controls_by_bar_;
};

// A hears of the new size first and its handler takes "x" out of B. B's control then hears of its
// own button change but gets no size notice, as B no longer holds "x", while C is still told.
TEST_F(HandlerTest, ANoticeHandlerThatTakesTheButtonOutOfALaterBar) {
  ControlOf(0).on_bar_changed = [](cCommandBarInt&, EBarChange code, const auto& button) {
    if (code == eBarChangeSize && button)
      BarItem(u"B")->Remove(button);
  };
  ButtonItem(u"x")->SetCaption(u"X");
  EXPECT_THAT(ControlOf(0).notices, ElementsAre(Notice{u"A", eBarChangeSize, u"x"}));
  EXPECT_THAT(ControlOf(1).notices, ElementsAre(Notice{u"B", eBarChangeButtons, u""}));
  EXPECT_THAT(ControlOf(2).notices, ElementsAre(Notice{u"C", eBarChangeSize, u"x"}));
}

// After A's handler has removed the button for good, the walk must not send a size notice for it
// to B or C. Each bar is left with its own single button.
TEST_F(HandlerTest, ANoticeHandlerThatRemovesTheButtonAltogether) {
  ControlOf(0).on_bar_changed = [](cCommandBarInt&, EBarChange code, const auto& button) {
    if (code == eBarChangeSize && button)
      RemoveButton(button->Key());
  };
  ButtonItem(u"x")->SetCaption(u"X");
  EXPECT_FALSE(HasButton(u"x"));
  for (int bar = 0; bar < 3; ++bar)
    EXPECT_EQ(BarItem(bar + 4)->Count(), 1);  // after the three chevron bars
  EXPECT_EQ(ControlOf(0).notices.front(), (Notice{u"A", eBarChangeSize, u"x"}));
  for (int bar = 1; bar < 3; ++bar) {
    for (const Notice& notice : ControlOf(bar).notices)
      EXPECT_NE(notice.code, eBarChangeSize) << bar;
  }
}

TEST_F(HandlerTest, ANoticeHandlerThatEndsAnotherControlOfTheBar) {
  const auto watcher = StartControl();
  // Attached by hand and not through Bind, so bound_ stays empty and End would not detach this
  // window. That is why the handler calls DetachWindow before End.
  BarItem(u"A")->AttachWindow(watcher->hWnd(), watcher->Form());
  watcher->SetPopupInUse(true);
  ControlOf(0).on_bar_changed = [&](cCommandBarInt&, EBarChange, const auto&) {
    BarItem(u"A")->DetachWindow(watcher->hWnd());
    watcher->End();
  };
  BarItem(u"A")->SetTitle(u"Title");
  // The watcher was attached when the title change began, yet it must not be told after it has
  // ended.
  EXPECT_THAT(watcher->notices, IsEmpty());
}

// While "x" is being taken out of its bars, A's handler deletes B, which is still ahead. The
// removal has to pass over B and go on to C, whose control hears exactly one notice. HasBar keeps
// the handler from removing B twice.
TEST_F(HandlerTest, RemovingAButtonWhoseNoticeRemovesAnotherOfItsBars) {
  ControlOf(0).on_bar_changed = [](cCommandBarInt&, EBarChange code, const auto&) {
    if (code == eBarChangeButtons && HasBar(u"B"))
      RemoveBar(u"B");
  };
  RemoveButton(u"x");
  EXPECT_FALSE(HasButton(u"x"));
  EXPECT_FALSE(HasBar(u"B"));
  EXPECT_THAT(KeysOf(*BarItem(u"C")), ElementsAre(u"C1"));
  EXPECT_EQ(ControlOf(2).notices.size(), 1u);
}

TEST_F(HandlerTest, AHandlerThatRemovesTheSameButtonAgainOrMakesANewOne) {
  bool again = true;
  ControlOf(0).on_bar_changed = [&](cCommandBarInt&, EBarChange code, const auto&) {
    if (code != eBarChangeButtons || !again)
      return;
    // Cleared before the nested calls, because they can raise notices that enter this handler
    // again.
    again = false;
    RemoveButton(u"x");  // the same removal, from inside
    CreateButton(u"X");  // and a new button under the key
  };
  RemoveButton(u"x");
  // The new button X has the same key as the removed one when case is ignored. The outer removal,
  // still running, must not delete it by key.
  ASSERT_TRUE(HasButton(u"x"));
  EXPECT_THAT(ButtonItem(u"x")->BarsHeld(), IsEmpty());  // the new one, untouched
}

// The handler undoes the removal from A as long as the model still knows "x". The removal must
// still finish, leaving no bar that holds the button; the weak pointer shows that nothing keeps it
// alive.
TEST_F(HandlerTest, AHandlerThatPutsTheButtonBackWhileItIsRemoved) {
  ControlOf(0).on_bar_changed = [](cCommandBarInt&, EBarChange code, const auto&) {
    if (code == eBarChangeButtons && HasButton(u"x") && !BarItem(u"A")->Holds(*ButtonItem(u"x")))
      BarItem(u"A")->Add(ButtonItem(u"x"));
  };
  const std::weak_ptr<cButtonInt> x = ButtonItem(u"x");
  RemoveButton(u"x");
  EXPECT_FALSE(HasButton(u"x"));
  EXPECT_TRUE(x.expired());
  for (const auto* key : {u"A", u"B", u"C"})
    EXPECT_EQ(BarItem(std::u16string(key))->Count(), 1);
}

// The handler refills A just as it becomes empty. Once A is gone, A1 must not remember it, while
// "x" keeps its places in B and C, hence 2.
TEST_F(HandlerTest, AHandlerThatPutsAButtonBackIntoABarBeingRemoved) {
  ControlOf(0).on_bar_changed = [](cCommandBarInt& bar, EBarChange code, const auto&) {
    if (code == eBarChangeButtons && bar.Count() == 0 && HasBar(u"A"))
      bar.Add(ButtonItem(u"A1"));
  };
  RemoveBar(u"A");
  EXPECT_FALSE(HasBar(u"A"));
  EXPECT_THAT(ButtonItem(u"A1")->BarsHeld(), IsEmpty());
  EXPECT_EQ(ButtonItem(u"x")->BarsHeld().size(), 2u);
  CreateBar(u"A")->Add(ButtonItem(u"A1"));  // the key is free again, in the buttons too
}

TEST_F(HandlerTest, AnOptionGroupMemberRemovedWhileTheRuleRuns) {
  MakeBar(u"GROUP", {u"r1", u"r2", u"r3"});
  // The style has to come before the check, because a button of the normal style does not take
  // one.
  for (const auto* key : {u"r1", u"r2", u"r3"})
    ButtonItem(key)->SetStyle(eRadio);
  ButtonItem(u"r2")->SetChecked(true);
  const auto control = StartControl();
  control->Bind(u"GROUP");
  control->on_bar_changed = [](cCommandBarInt&, EBarChange code, const auto& button) {
    // Checking r1 unchecks r2, and that notice removes r3 while the group is still being worked
    // through. The rule has to finish with r1 checked and r2 not.
    if (code == eBarChangeChecked && button->Key() == u"r2" && HasButton(u"r3"))
      RemoveButton(u"r3");
  };
  ButtonItem(u"r1")->SetChecked(true);
  EXPECT_THAT(KeysOf(*BarItem(u"GROUP")), ElementsAre(u"r1", u"r2"));
  EXPECT_FALSE(ButtonItem(u"r2")->Checked());
  EXPECT_TRUE(ButtonItem(u"r1")->Checked());
}

TEST_F(HandlerTest, AHandlerThatEndsTheLastControlWhileANoticeRuns) {
  // The first entry is the control that SetUp started to keep the model. Ending it and the
  // controls of B and C leaves A's as the last one.
  controls_.front()->End();
  for (int bar = 1; bar < 3; ++bar)
    ControlOf(bar).End();
  ControlOf(0).on_bar_changed = [&](cCommandBarInt&, EBarChange, const auto&) {
    ControlOf(0).End();
  };
  // Held by the test, so the button object outlives the model that is torn down inside its own
  // caption change. Afterwards it must list no bars.
  const auto x = ButtonItem(u"x");
  x->SetCaption(u"X");
  EXPECT_FALSE(IsModelSetUp());
  EXPECT_THAT(x->BarsHeld(), IsEmpty());
}

// --- Keys ----------------------------------------------------------------------------------------

TEST_F(MendTest, KeysWithOtherLettersCompareWithoutCaseAndNumbersStayRefused) {
  // Case is ignored beyond ASCII too, for umlauts and Cyrillic, while the stored spelling is kept.
  // Blanks around a number do not make it a valid key.
  const auto control = StartControl();
  const auto buttons = control->Buttons();
  buttons->Add(u"öffnen");
  buttons->Add(u"Правка");
  EXPECT_EQ(buttons->Item(u"ÖFFNEN")->Key(), u"öffnen");
  EXPECT_EQ(buttons->Item(u"правка")->Key(), u"Правка");
  EXPECT_EQ(ErrorNumberOf([&] { buttons->Add(u"ПРАВКА"); }), 457);
  EXPECT_EQ(ErrorNumberOf([&] { buttons->Add(u" 42 "); }), 13);
  EXPECT_EQ(ErrorNumberOf([&] { buttons->Item(u"öffnen2"); }), 5);
  const auto bar = control->CommandBars()->Add(u"Menü");
  bar->Buttons()->Add(buttons->Item(u"ÖFFNEN"));
  // IndexOfKey, unlike the lookup of the bar itself, compares the exact spelling: "öffnen" is at
  // 1, and "Öffnen" gives 0 for not found.
  EXPECT_EQ(BarItem(u"MENÜ")->IndexOfKey(u"öffnen"), 1);
  EXPECT_EQ(BarItem(u"MENÜ")->IndexOfKey(u"Öffnen"), 0);
}

}  // namespace
}  // namespace commandbar::testing
