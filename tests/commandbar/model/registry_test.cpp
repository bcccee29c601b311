/*
 * Checks the process-wide model of bars, buttons and registered controls through its free
 * functions: set-up by the first control, tear-down by the last, key comparison, removal, popup
 * pooling and repaint. A test usually starts a control first, because creating or counting bars
 * needs one registered, and then reads the outcome from lookups, the machinery's log or what the
 * host controls recorded. Log entries can carry the number of bars and controls at the moment of
 * the step, which pins down the order of steps. The model makes some bars and buttons itself, so
 * tests that count have to allow for them.
 */
#include "commandbar/model/registry.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "commandbar/model/command_bar_errors.h"
#include "commandbar/model/control_directory.h"
#include "tests/commandbar/model/model_test.h"
#include "tests/framework/test_printing.h"

namespace commandbar::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Compared with the result of ErrorNumberOf, where 0 stands for "nothing raised", so an expected
// error can't itself be 0.
constexpr std::int32_t kTypeMismatch = 13;
constexpr std::int32_t kMissingKey = 5;
constexpr std::int32_t kOutOfRange = 9;
// Expected from operations that need the model while no control is registered.
constexpr std::int32_t kObjectNotSet = 91;

using RegistryTest = ModelTest;

// The hook and colour steps log bars=0 controls=0, so they run before the model's own bars are
// made and before the control is registered.
TEST_F(RegistryTest, TheFirstControlSetsTheModelUpInOrder) {
  const auto control = StartControl();
  EXPECT_THAT(machinery_.log, ElementsAre("InitialiseColors -", "CheckOSVersion -",
                                          "AttachKeyboardHook bars=0 controls=0",
                                          "RefreshColorScheme bars=0 controls=0"));
  // The scheme step gets the window of the new control even though the registry still counts no
  // controls at that point.
  EXPECT_THAT(machinery_.scheme_windows, ElementsAre(control->hWnd()));
  EXPECT_EQ(BarCount(), 3);
  EXPECT_EQ(ButtonCount(), 6);
  EXPECT_THAT(RegisteredControlWindows(), ElementsAre(control->hWnd()));
  EXPECT_EQ(ControlFromHwnd(control->hWnd()).get(), control.get());
}

TEST_F(RegistryTest, TheChevronBarsAreOrdinaryBarsAndButtons) {
  StartControl();
  std::vector<std::u16string> bars;
  // Bars and buttons are indexed from 1 up to and including the count.
  for (int i = 1; i <= BarCount(); ++i)
    bars.push_back(BarItem(i)->Key());
  // A bar comes before the one whose button opens it: CHEVRON opens CHEVRON:ADDORREMOVEBAR, which
  // in turn opens CHEVRON:ADDORREMOVE.
  EXPECT_THAT(bars, ElementsAre(u"CHEVRON:ADDORREMOVE", u"CHEVRON:ADDORREMOVEBAR", u"CHEVRON"));
  std::vector<std::u16string> buttons;
  for (int i = 1; i <= ButtonCount(); ++i)
    buttons.push_back(ButtonItem(i)->Key());
  // Bars and buttons have separate key spaces, so CHEVRON:ADDORREMOVE can name a bar and a button
  // at once.
  EXPECT_THAT(buttons, ElementsAre(u"CHEVRON:ADDORREMOVE:SEPARATOR", u"CHEVRON:ADDORREMOVE:RESET",
                                   u"CHEVRON:ADDORREMOVEBAR", u"CHEVRON:SEPARATOR",
                                   u"CHEVRON:CUSTOMISE", u"CHEVRON:ADDORREMOVE"));

  const auto list = BarItem(u"CHEVRON:ADDORREMOVE");
  EXPECT_THAT(KeysOf(*list),
              ElementsAre(u"CHEVRON:ADDORREMOVE:SEPARATOR", u"CHEVRON:ADDORREMOVE:RESET"));
  EXPECT_EQ(list->Item(1)->Style(), eSeparator);
  const auto reset = list->Item(2);
  EXPECT_EQ(reset->Caption(), u"&Reset Toolbar");
  EXPECT_FALSE(reset->Enabled());
  EXPECT_EQ(reset->AddRemoveState(), kNotInAddRemoveList);

  const auto list_bar = BarItem(u"CHEVRON:ADDORREMOVEBAR");
  EXPECT_THAT(KeysOf(*list_bar),
              ElementsAre(u"CHEVRON:ADDORREMOVEBAR", u"CHEVRON:SEPARATOR", u"CHEVRON:CUSTOMISE"));
  EXPECT_EQ(list_bar->Item(1)->Caption(), u"CommandBar Name");
  EXPECT_EQ(list_bar->Item(1)->Bar(), list);
  EXPECT_EQ(list_bar->Item(2)->Style(), eSeparator);
  EXPECT_EQ(list_bar->Item(3)->Caption(), u"&Customise...");
  EXPECT_FALSE(list_bar->Item(3)->Enabled());

  const auto chevron = BarItem(u"CHEVRON");
  EXPECT_THAT(KeysOf(*chevron), ElementsAre(u"CHEVRON:ADDORREMOVE"));
  EXPECT_EQ(chevron->Item(1)->Caption(), u"&Add or Remove Buttons");
  EXPECT_EQ(chevron->Item(1)->Bar(), list_bar);
}

TEST_F(RegistryTest, OnlyTheLastControlTearsTheModelDown) {
  const auto first = StartControl();
  const auto second = StartControl();
  MakeBar(u"MINE", {u"mine1"});
  // Still the four steps of the first control: starting a second one and adding a bar log nothing.
  // The size also marks where the tear-down entries begin.
  const std::size_t set_up_steps = machinery_.log.size();
  EXPECT_EQ(set_up_steps, 4u);

  first->End();
  EXPECT_EQ(machinery_.log.size(), set_up_steps);
  EXPECT_TRUE(HasBar(u"MINE"));
  EXPECT_THAT(RegisteredControlWindows(), ElementsAre(second->hWnd()));

  // Weak references, so that the test doesn't keep the objects alive itself; if they expire after
  // the tear-down, nothing else was holding them.
  const std::weak_ptr<cCommandBarInt> mine = BarItem(u"MINE");
  const std::weak_ptr<cButtonInt> mine1 = ButtonItem(u"mine1");
  // Read before End, because the property check below needs the handle after the control is gone.
  const win::HWND second_window = second->hWnd();
  second->End();
  // The steps run between two stages of the tear-down: the last control is already unregistered
  // (controls=0), but the three built-in bars and MINE still exist (bars=4).
  EXPECT_THAT(std::vector<std::string>(machinery_.log.begin() + set_up_steps, machinery_.log.end()),
              ElementsAre("EndMenuMode bars=4 controls=0", "DetachMouseHook bars=4 controls=0",
                          "DetachKeyboardHook bars=4 controls=0"));
  EXPECT_FALSE(IsModelSetUp());
  EXPECT_TRUE(mine.expired());
  EXPECT_TRUE(mine1.expired());
  EXPECT_EQ(win::GetPropW(second_window, kControlWindowProperty), nullptr);
  EXPECT_EQ(ErrorNumberOf([] { BarCount(); }), kObjectNotSet);

  // A new first control starts from scratch.
  StartControl();
  EXPECT_FALSE(HasBar(u"MINE"));
  EXPECT_EQ(BarCount(), 3);
  EXPECT_EQ(ButtonCount(), 6);
  // Four set-up entries, three from the tear-down and four from the new set-up make 11.
  EXPECT_EQ(machinery_.log.size(), set_up_steps + 3 + 4);
}

// The failing step is still logged, and both hooks are detached after it. An error that cut the
// tear-down short would leave hooks attached to a model that no longer exists.
TEST_F(RegistryTest, TheTearDownRunsEveryStepWhenOneFails) {
  const auto control = StartControl();
  machinery_.failing_step = "EndMenuMode";
  control->End();
  EXPECT_THAT(std::vector<std::string>(machinery_.log.end() - 3, machinery_.log.end()),
              ElementsAre("EndMenuMode bars=3 controls=0", "DetachMouseHook bars=3 controls=0",
                          "DetachKeyboardHook bars=3 controls=0"));
  EXPECT_FALSE(IsModelSetUp());
}

// The test's shared pointers outlive the model, so the tear-down has to cut the links between
// objects itself: bar to button, button to the bar it opens, and bar to the windows showing it.
TEST_F(RegistryTest, TheTearDownReleasesTheLinksOfObjectsStillHeldElsewhere) {
  const auto control = StartControl();
  const auto file = MakeBar(u"FILEMENU", {u"menuF0"});
  const auto menu = MakeBar(u"MENU", {u"menuF"});
  ButtonItem(u"menuF")->SetBar(file);
  control->Bind(u"MENU");
  const auto menu_f = ButtonItem(u"menuF");
  control->End();
  EXPECT_EQ(menu->Count(), 0);
  EXPECT_THAT(menu->Windows(), IsEmpty());
  EXPECT_EQ(menu_f->Bar(), nullptr);
  EXPECT_THAT(menu_f->BarsHeld(), IsEmpty());
}

// A window can be registered once only, and only a registered one can be unregistered. Both
// refusals leave the two existing registrations in place.
TEST_F(RegistryTest, RegisteringAndUnregisteringRefuseWindowsTheyDoNotExpect) {
  const auto control = StartControl();
  const auto other = StartControl();
  EXPECT_EQ(ErrorNumberOf([&] { RegisterControl(control->hWnd(), control); }), kKeyTaken);
  const win::HWND stranger = CreateOwnerForm();
  EXPECT_EQ(ErrorNumberOf([&] { UnregisterControl(stranger); }), kMissingKey);
  EXPECT_EQ(RegisteredControlWindows().size(), 2u);
}

// --- Keys ----------------------------------------------------------------------------------------

struct KeyCase {
  bool bar;                  // a bar key, else a button key
  const char16_t* existing;  // added first (nullptr: nothing)
  const char16_t* key;
  std::int32_t error;  // 0: accepted
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// KeyCase; without it a failing row would print as raw bytes.
void PrintTo(const KeyCase& c, std::ostream* os) {
  *os << (c.bar ? "bar_" : "button_") << framework::testing_support::Printable(c.key);
  if (c.existing)
    *os << "_after_" << framework::testing_support::Printable(c.existing);
}

class RegistryKeyTest : public RegistryTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(RegistryKeyTest, KeysCompareWithoutCaseAndNumbersAreRefused) {
  StartControl();
  const KeyCase& c = GetParam();
  const auto create = [&](std::u16string_view key) {
    if (c.bar)
      CreateBar(key);
    else
      CreateButton(key);
  };
  if (c.existing != nullptr)
    create(c.existing);
  // Counted after the existing key went in, so the differences below come from c.key alone.
  const std::int32_t bars = BarCount();
  const std::int32_t buttons = ButtonCount();
  EXPECT_EQ(ErrorNumberOf([&] { create(c.key); }), c.error);
  // A refused key must leave both counts unchanged, and an accepted one raises only the count of
  // its own kind.
  const std::int32_t added = c.error == 0 ? 1 : 0;
  EXPECT_EQ(BarCount(), bars + (c.bar ? added : 0));
  EXPECT_EQ(ButtonCount(), buttons + (c.bar ? 0 : added));
}

// Case is ignored beyond ASCII too, but one character at a time: "straße" and "STRASSE" stay
// different keys, as do "menü" and "menu". Text that reads as a number is refused, including
// blanks around it, an exponent or the &H prefix, while "H12" and digits outside ASCII are
// accepted. The last row gives a bar the key of an existing button, which is fine because the two
// kinds don't share keys.
INSTANTIATE_TEST_SUITE_P(
    Keys, RegistryKeyTest,
    ::testing::Values(
        KeyCase{true, u"Menu", u"MENU", kKeyTaken}, KeyCase{true, u"MENÜ", u"menü", kKeyTaken},
        KeyCase{false, u"ПРАВКА", u"правка", kKeyTaken},
        KeyCase{true, u"ΑΡΧΕΙΟ", u"αρχειο", kKeyTaken}, KeyCase{true, u"Łódź", u"ŁÓDŹ", kKeyTaken},
        KeyCase{true, u"straße", u"STRASSE", 0}, KeyCase{false, u"menü", u"menu", 0},
        KeyCase{false, nullptr, u"12", kTypeMismatch},
        KeyCase{true, nullptr, u" -3.5 ", kTypeMismatch},
        KeyCase{false, nullptr, u"1e3", kTypeMismatch},
        KeyCase{false, nullptr, u"&H1F", kTypeMismatch}, KeyCase{false, nullptr, u"H12", 0},
        KeyCase{false, nullptr, u"\u0661\u0662", 0}, KeyCase{false, nullptr, u"\uFF11\uFF12", 0},
        // A taken key is reported as taken even when it reads as a number.
        KeyCase{true, nullptr, u"CHEVRON", kKeyTaken},
        KeyCase{false, nullptr, u"chevron:separator", kKeyTaken},
        KeyCase{true, nullptr, u"CHEVRON:SEPARATOR", 0}));

// A missing key gives different errors for lookup and removal. Index 0 lies below the first item
// and 7 is one past the six built-in buttons. The last check shows that a lookup ignores case but
// the key keeps the spelling it was created with.
TEST_F(RegistryTest, LookupsAndRemovalsReportWhatIsMissing) {
  StartControl();
  EXPECT_EQ(ErrorNumberOf([] { BarItem(u"NOPE"); }), kMissingKey);
  EXPECT_EQ(ErrorNumberOf([] { BarItem(0); }), kOutOfRange);
  EXPECT_EQ(ErrorNumberOf([] { ButtonItem(7); }), kOutOfRange);
  EXPECT_EQ(ErrorNumberOf([] { RemoveBar(u"NOPE"); }), kItemDoesNotExist);
  EXPECT_EQ(ErrorNumberOf([] { RemoveButton(u"nope"); }), kItemDoesNotExist);
  EXPECT_EQ(ButtonItem(u"chevron:customise")->Key(), u"CHEVRON:CUSTOMISE");
}

TEST_F(RegistryTest, RemovingAButtonTakesItOutOfEveryBarAndRelaysThem) {
  std::vector<std::shared_ptr<HostControl>> controls;
  for (const auto* key : {u"ONE", u"TWO", u"THREE"}) {
    controls.push_back(StartControl());
    // MakeBar creates "keep" and "shared" in the first round and reuses those same buttons in the
    // next two, so one removal affects three bars.
    MakeBar(key, {u"keep", u"shared"});
    controls.back()->Bind(key);
  }
  // Drops whatever binding has recorded, so that only notices caused by the removal are compared.
  for (const auto& control : controls)
    control->notices.clear();
  RemoveButton(u"SHARED");
  for (const auto& control : controls) {
    EXPECT_THAT(KeysOf(*BarItem(control->BoundBarKey())), ElementsAre(u"keep"));
    // Exactly one notice per control, and only for the bar it is bound to, although two other bars
    // changed as well.
    EXPECT_THAT(control->notices,
                ElementsAre(Notice{control->BoundBarKey(), eBarChangeButtons, u""}));
  }
  EXPECT_FALSE(HasButton(u"shared"));
}

// --- Popup instances -----------------------------------------------------------------------------

TEST_F(RegistryTest, PopupInstancesArePooledAndReusedOnceFree) {
  const auto first = StartControl();
  const auto other = StartControl(first->Form());
  std::vector<std::shared_ptr<HostControl>> supplied;
  // Plays the host: each request yields a new control on the same form. The supplied list keeps
  // them in order, so the test can tell which one the pool returned.
  first->on_request_instance = [&] {
    auto instance = StartControl(first->Form());
    instance->MakePopupInstance();
    supplied.push_back(instance);
    return instance;
  };
  const auto menu = GetPopupInstance();
  ASSERT_EQ(supplied.size(), 1u);
  EXPECT_EQ(menu.get(), supplied[0].get());
  EXPECT_FALSE(menu->PopupInUse());  // marked in use when the popup is placed
  EXPECT_THAT(PooledPopupWindows(), ElementsAre(menu->hWnd()));
  EXPECT_EQ(ControlFromHwnd(menu->hWnd()).get(), menu.get());

  menu->SetPopupInUse(true);
  const auto submenu = GetPopupInstance();  // the first one is open: the host is asked again
  EXPECT_NE(submenu.get(), menu.get());
  // Only the control registered first is asked for instances; the second one on the form receives
  // no request.
  EXPECT_EQ(first->instance_requests, 2);
  EXPECT_EQ(other->instance_requests, 0);
  submenu->SetPopupInUse(true);

  FreePopupInstances();
  EXPECT_FALSE(menu->PopupInUse());
  EXPECT_FALSE(submenu->PopupInUse());
  // Freeing clears the in-use marks but keeps the pool, so the oldest instance is handed out again
  // without asking the host.
  EXPECT_EQ(GetPopupInstance().get(), menu.get());
  // An instance reused from the pool comes back already marked, unlike the fresh one above.
  EXPECT_TRUE(menu->PopupInUse());
  EXPECT_EQ(first->instance_requests, 2);
}

// With no control there is nobody to ask, and a control without a request callback is asked once
// and supplies nothing. Either way the result is null, not an error, so callers must check for it.
TEST_F(RegistryTest, WithoutAnInstanceFromTheHostNoPopupIsShown) {
  EXPECT_EQ(GetPopupInstance(), nullptr);
  const auto control = StartControl();
  EXPECT_EQ(GetPopupInstance(), nullptr);
  EXPECT_EQ(control->instance_requests, 1);
  EXPECT_THAT(PooledPopupWindows(), IsEmpty());
}

TEST_F(RegistryTest, APopupInstanceThatEndsLeavesThePool) {
  const auto first = StartControl();
  std::shared_ptr<HostControl> instance;
  first->on_request_instance = [&] {
    instance = StartControl(first->Form());
    instance->MakePopupInstance();
    return instance;
  };
  GetPopupInstance();
  instance->End();
  EXPECT_THAT(PooledPopupWindows(), IsEmpty());
  // The pool is empty here, so there is nothing to free, and the ended instance must not be handed
  // out next.
  FreePopupInstances();
  EXPECT_NE(GetPopupInstance(), nullptr);  // a fresh one from the host
  EXPECT_EQ(first->instance_requests, 2);
}

TEST_F(RegistryTest, ThePoolIsDroppedWithTheLastControl) {
  const auto first = StartControl();
  std::shared_ptr<HostControl> instance;
  first->on_request_instance = [&] {
    instance = StartControl(first->Form());
    return instance;
  };
  GetPopupInstance();
  first->End();
  // The instance is a registered control like any other, so the model and its pool survive the end
  // of the first control and go only when the instance ends too.
  EXPECT_FALSE(PooledPopupWindows().empty());
  instance->End();
  EXPECT_FALSE(IsModelSetUp());
  StartControl();
  EXPECT_THAT(PooledPopupWindows(), IsEmpty());
}

// --- Settings and repaint ------------------------------------------------------------------------

TEST_F(RegistryTest, RedrawAllBarsRefreshesEveryControlInOrderOfRegistration) {
  // Unlike the counting functions, this raises no error while the model is not set up.
  RedrawAllBars();  // nothing registered: nothing happens
  const auto first = StartControl();
  const auto second = StartControl();
  const auto third = StartControl();
  std::vector<HostControl*> order;
  // Captures a raw pointer: a shared one stored in the control's own callback would keep that
  // control alive for good.
  for (const auto& control : {first, second, third})
    control->on_refresh = [&order, c = control.get()] { order.push_back(c); };
  // A repaint that ends a control further on: that control is not visited.
  first->on_refresh = [&] {
    order.push_back(first.get());
    second->End();
  };
  RedrawAllBars();
  // The second control ended during the walk and is skipped, yet the third is still reached, so
  // the walk has to cope with registrations that change under it.
  EXPECT_THAT(order, ElementsAre(first.get(), third.get()));
}

TEST_F(RegistryTest, TheInfrequentItemsSettingIsProcessWide) {
  SetHideInfrequentFlag(false);
  EXPECT_TRUE(ShowInfrequentItems());
  SetHideInfrequentFlag(true);
  EXPECT_TRUE(HideInfrequentFlag());
  EXPECT_FALSE(ShowInfrequentItems());
  // Other tests run in the same process, so the flag is not left switched on.
  SetHideInfrequentFlag(false);
}

// Creating and counting raise an error without a model, whereas HasBar and
// RegisteredControlWindows simply answer false or empty.
TEST_F(RegistryTest, OperationsNeedARegisteredControl) {
  EXPECT_FALSE(IsModelSetUp());
  EXPECT_EQ(ErrorNumberOf([] { CreateBar(u"MENU"); }), kObjectNotSet);
  EXPECT_EQ(ErrorNumberOf([] { ButtonCount(); }), kObjectNotSet);
  EXPECT_FALSE(HasBar(u"MENU"));
  EXPECT_THAT(RegisteredControlWindows(), IsEmpty());
}

}  // namespace
}  // namespace commandbar::testing
