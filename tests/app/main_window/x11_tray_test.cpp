// The translator's tray icon on a real desktop (openbox, and trayer as the XEmbed tray), with
// another program to switch to: the tray menu is used with the keyboard while that program is
// active or the main window is hidden, and gives the keyboard back when it closes; when the
// tray ends and starts again, the icon comes back with its balloon.
#include <memory>
#include <ostream>
#include <vector>

#include "commandbar/control/menu_mode.h"
#include "platform/shell/shell_testing.h"
#include "tests/app/main_window/x11_translator_test.h"
#include "tests/support/x11/other_program.h"
#include "tests/support/x11/tray_manager.h"
#include "tests/support/x11/trayer.h"
#include "tests/support/x11/x11_peer.h"

// The X headers' macros clash with the test framework's names: they come last.
#include <X11/keysym.h>
#include "platform/backend/x11/x11_backend.h"

namespace app::testing {
namespace {

using lingvaro::testing::Desktop;
using lingvaro::testing::OtherProgram;
using lingvaro::testing::XId;

class X11TrayFixture : public X11TranslatorTest {
 protected:
  Desktop desktop() const override { return Desktop::kOpenbox; }
  bool WithTray() const override { return true; }
  void TearDown() override {
    other_.reset();
    X11TranslatorTest::TearDown();
  }

  // Another program starts and takes the keyboard.
  void ActivateOtherProgram() {
    other_ = std::make_unique<OtherProgram>(DisplayName());
    ASSERT_TRUE(PumpUntil([this] { return win::GetActiveWindow() == nullptr; }));
  }

  bool Shown() { return form_->IsLoaded() && win::IsWindowVisible(form_->hWnd()) && Mapped(); }

  std::unique_ptr<OtherProgram> other_;
};

// The keys the user presses in the tray menu and what they lead to.
struct TrayKeysCase {
  const char* name;
  bool hidden_with_f11;  // else the window shows beside the other program
  std::vector<XId> keys;
  bool shown_after;  // the main window shows afterwards
};

void PrintTo(const TrayKeysCase& keys_case, std::ostream* out) {
  *out << keys_case.name;
}

class X11TrayMenuKeysTest : public X11TrayFixture,
                            public ::testing::WithParamInterface<TrayKeysCase> {};

// While the menu is open its keys are the menu's, not the other program's; once it is closed
// the other program (still active unless the menu's command showed the main window) gets the
// keys again.
TEST_P(X11TrayMenuKeysTest, TheTrayMenuIsUsedWithTheKeysWhileAnotherProgramIsActive) {
  const TrayKeysCase& keys_case = GetParam();
  Start();
  ASSERT_TRUE(PumpUntil([this] { return Mapped(); }));
  if (keys_case.hidden_with_f11) {
    peer_->PressKey(XK_F11);
    ASSERT_TRUE(PumpUntil([this] { return !Mapped(); }));
  }
  ASSERT_NO_FATAL_FAILURE(ActivateOtherProgram());
  ASSERT_NO_FATAL_FAILURE(ClickTrayIcon(*tray_, 3));
  win::HWND menu = nullptr;
  ASSERT_TRUE(PumpUntil([&] {
    menu = OpenMenu(u"SYSMENU");
    return menu && peer_->IsMapped(backend_->XWindowOf(menu));
  }));
  for (XId key : keys_case.keys)
    peer_->PressKey(key);
  EXPECT_TRUE(PumpUntil([&] {
    return !commandbar::InMenuMode() && OpenMenu() == nullptr && Shown() == keys_case.shown_after;
  })) << "in menu mode: "
      << commandbar::InMenuMode() << ", shown: " << Shown();
  EXPECT_EQ(other_->keys(), 0) << "the menu's keys are not the other program's";
  if (keys_case.shown_after && keys_case.hidden_with_f11)
    return;  // the main window was brought to the front with the keyboard
  peer_->PressKey(XK_a);
  EXPECT_TRUE(PumpUntil([&] { return other_->keys() == 1; })) << "the keyboard is given back";
}

INSTANTIATE_TEST_SUITE_P(
    Table, X11TrayMenuKeysTest,
    ::testing::Values(
        TrayKeysCase{"DownAndReturnShowTheHiddenWindow", true, {XK_Down, XK_Return}, true},
        TrayKeysCase{"DownAndReturnSendTheWindowToTheTray", false, {XK_Down, XK_Return}, false},
        TrayKeysCase{"EscapeCloses", true, {XK_Down, XK_Escape}, false}),
    [](const auto& info) { return info.param.name; });

class X11TrayRestartTest : public X11TrayFixture {
 protected:
  // The balloon's right edge is the icon's, and it stands above the icon.
  static bool BalloonOverTheIcon(win::HWND balloon,
                                 const std::optional<lingvaro::testing::X11Peer::Bounds>& icon) {
    win::RECT r{};
    win::GetWindowRect(balloon, &r);
    return icon && r.right == icon->x + icon->width && r.bottom <= icon->y;
  }
  bool BalloonOverTheIcon(win::HWND balloon) {
    return BalloonOverTheIcon(balloon, tray_->DockedIcon("lingvaro"));
  }
};

constexpr char16_t kBalloonClass[] = u"LingvaroBalloon";

// The tray ends and another starts, as when the user restarts it: the icon docks in the new
// tray and its balloon shows again.
TEST_F(X11TrayRestartTest, TheIconComesBackWithItsBalloon) {
  Start();
  win::HWND first = nullptr;
  ASSERT_TRUE(PumpUntil([&] {
    first = win::FindWindowW(kBalloonClass, nullptr);
    return tray_->DockedIcon("lingvaro") && first;
  })) << "the icon is docked with its balloon";

  tray_.reset();
  ASSERT_TRUE(PumpUntil([&] { return win::testing::TrayIcons().size() == 1; }));
  tray_ = std::make_unique<lingvaro::testing::Trayer>();
  ASSERT_TRUE(tray_->Start(DisplayName())) << tray_->error();
  win::HWND again = nullptr;
  EXPECT_TRUE(PumpUntil([&] {
    again = win::FindWindowW(kBalloonClass, nullptr);
    return tray_->DockedIcon("lingvaro") && again && again != first &&
           peer_->IsMapped(backend_->XWindowOf(again));
  })) << "docked: "
      << tray_->DockedIcon("lingvaro").has_value()
      << ", a new balloon: " << (again && again != first);
  const auto changes = win::testing::TrayChanges();
  ASSERT_FALSE(changes.empty());
  EXPECT_EQ(changes.back().operation, win::NIM_ADD);
  EXPECT_EQ(changes.back().icon.info, form_->Tray().Record().szInfo);
  // The new tray lays its icons out once it has taken them in: the balloon follows the icon.
  EXPECT_TRUE(PumpUntil([&] { return again && BalloonOverTheIcon(again); }))
      << "the balloon is not over the icon where the new tray put it";
}

// Another tray takes the selection from the running one, as a window manager with a tray of its
// own does when it replaces the manager: it takes the icon in, and the old tray, getting to its
// loss of the selection late, takes the icon back out of it. The icon docks in the new tray
// again, its balloon over it.
TEST_F(X11TrayRestartTest, ANewTrayThatTakesTheSelectionKeepsTheIcon) {
  Start();
  ASSERT_TRUE(PumpUntil([&] { return tray_->DockedIcon("lingvaro").has_value(); }));
  tray_->Pause();
  lingvaro::testing::X11Peer new_peer(DisplayName());
  lingvaro::testing::TrayManager new_tray(new_peer);
  new_tray.Start();
  ASSERT_TRUE(PumpUntil([&] {
    new_peer.HandleEvents();
    return !new_tray.docked().empty() && new_tray.Holds(new_tray.docked()[0]);
  })) << "the new tray took the icon in";
  const XId icon = new_tray.docked()[0];
  tray_->Resume();
  EXPECT_TRUE(PumpUntil([&] {
    new_peer.HandleEvents();
    return new_tray.docked().size() == 2 && new_tray.Holds(icon);
  })) << "the icon is not in the new tray; it asked it "
      << new_tray.docked().size() << " times";
  win::HWND balloon = nullptr;
  EXPECT_TRUE(PumpUntil([&] {
    new_peer.HandleEvents();
    balloon = win::FindWindowW(kBalloonClass, nullptr);
    return balloon && peer_->IsMapped(backend_->XWindowOf(balloon)) &&
           BalloonOverTheIcon(balloon, peer_->RootBounds(icon));
  })) << "the balloon is not over the icon in the new tray";
}

}  // namespace
}  // namespace app::testing
