// The translator on a desktop with two workspaces (openbox, and trayer as the tray): the user
// switches to the other workspace and back with the manager's keys, sends the window to the
// other workspace from a pager and brings it back or follows it there, or shades it. None of it
// concerns the program: the window stays shown and not minimised, the tray icon is left alone
// (no balloon again), an open About box stays with its owner, and once the window shows again
// it is where it was and what the user types reaches the source pane as before.
#include <functional>
#include <string>

#include "app/about_box/form_about.h"
#include "app/command_bar/command_dispatch.h"
#include "framework/forms/forms_collection.h"
#include "platform/shell/shell_testing.h"
#include "tests/app/main_window/x11_translator_test.h"
#include "tests/support/utf8_text.h"

// The X headers' macros clash with the test framework's names: they come last.
#include <X11/keysym.h>
#include "platform/backend/x11/x11_backend.h"

namespace app::testing {
namespace {

using lingvaro::testing::Desktop;
using lingvaro::testing::XId;

class X11TranslatorWorkspacesTest;

struct WorkspaceMove {
  const char* name;
  // Takes the main window (X window `main`) off the screen, and shows it again.
  std::function<void(X11TranslatorWorkspacesTest&, XId main)> away;
  std::function<void(X11TranslatorWorkspacesTest&, XId main)> back;
  // The manager gives the keyboard back to the window when it shows it again (it does for the
  // workspace it shows, not for a window a pager brings back).
  bool keyboard_back;
};

void PrintTo(const WorkspaceMove& move, std::ostream* os) {
  *os << move.name;
}

// A timer on the main window keeps the About box's loop turning while the test plays the user,
// who gives up after kWorkspaceMaxTicks (ten seconds) and closes the box.
constexpr win::UINT_PTR kWorkspaceTickTimer = 0x5753;
constexpr int kWorkspaceTickMs = 20;
constexpr int kWorkspaceMaxTicks = 500;

class X11TranslatorWorkspacesTest : public X11TranslatorTest {
 public:
  using X11TranslatorTest::UseBinding;
  lingvaro::testing::X11Peer& peer() { return *peer_; }

 protected:
  Desktop desktop() const override { return Desktop::kOpenbox; }
  bool WithTray() const override { return true; }

  // The translator started, shown with the keyboard, its update check left out (a box it would
  // show on the real clock is no part of these tests); the user typed "one " into the source
  // pane, and the desktop came to rest. Returns the main window's X window.
  XId StartAndType() {
    FormMian& form = Start();
    form.Timer2().SetEnabled(false);
    EXPECT_TRUE(PumpUntil([&] { return Mapped() && win::GetActiveWindow() == form.hWnd(); }));
    win::RECT pane{};
    win::GetWindowRect(State().hEditSource, &pane);
    peer_->Click((pane.left + pane.right) / 2, (pane.top + pane.bottom) / 2);
    EXPECT_TRUE(PumpUntil([&] { return win::GetFocus() == State().hEditSource; }));
    peer_->TypeAscii("one ");
    EXPECT_TRUE(PumpUntil([&] { return Source() == u"one "; }));
    const XId main = backend_->XWindowOf(form.hWnd());
    events_->Watch(main);
    EXPECT_TRUE(Settle().settled);
    tray_changes_ = win::testing::TrayChanges().size();
    return main;
  }

  // The main window is shown to the program as it was: not minimised, not in the tray, and the
  // tray icon as it was after the start.
  void ExpectShownAsItWas() {
    EXPECT_TRUE(form_->IsLoaded());
    EXPECT_TRUE(form_->Visible()) << "not sent to the tray";
    EXPECT_EQ(form_->WindowState(), framework::WindowState::kNormal);
    EXPECT_EQ(win::testing::TrayChanges().size(), tray_changes_) << "no balloon again";
  }

  std::size_t tray_changes_ = 0;
};

class X11WorkspaceMoveTest : public X11TranslatorWorkspacesTest,
                             public ::testing::WithParamInterface<WorkspaceMove> {};

TEST_P(X11WorkspaceMoveTest, TheMainWindowStaysAsItWasAndTypingGoesOn) {
  const XId main = StartAndType();
  if (HasFailure())
    return;
  const lingvaro::testing::X11Peer::Bounds place = ShownBounds(form_->hWnd());

  GetParam().away(*this, main);
  if (HasFatalFailure())
    return;
  ASSERT_TRUE(PumpUntil([&] { return !Mapped(); })) << "the manager did not hide the window";
  ASSERT_TRUE(Settle().settled);
  ExpectShownAsItWas();

  GetParam().back(*this, main);
  if (HasFatalFailure())
    return;
  ASSERT_TRUE(PumpUntil([&] { return Mapped(); })) << "the manager did not show the window";
  ASSERT_TRUE(Settle().settled);
  ExpectShownAsItWas();
  EXPECT_EQ(ShownBounds(form_->hWnd()), place);
  EXPECT_EQ(ShownBounds(form_->hWnd()), ExpectedBounds(form_->hWnd()));
  if (!GetParam().keyboard_back)
    return;
  EXPECT_TRUE(PumpUntil([&] { return peer_->FocusedWindow() == main; }));
  EXPECT_EQ(win::GetFocus(), State().hEditSource);
  peer_->TypeAscii("two");
  EXPECT_TRUE(PumpUntil([this] { return Source() == u"one two"; }))
      << "the pane has \"" << test_support::Utf8(Source()) << '"';
}

INSTANTIATE_TEST_SUITE_P(
    Moves, X11WorkspaceMoveTest,
    ::testing::Values(WorkspaceMove{"CtrlAltRightAndBack",
                                    [](X11TranslatorWorkspacesTest& t, XId) {
                                      t.UseBinding({XK_Control_L, XK_Alt_L, XK_Right});
                                    },
                                    [](X11TranslatorWorkspacesTest& t, XId) {
                                      t.UseBinding({XK_Control_L, XK_Alt_L, XK_Left});
                                    },
                                    true},
                      WorkspaceMove{"SentToDesktop2AndBack",
                                    [](X11TranslatorWorkspacesTest& t, XId main) {
                                      t.peer().SendToDesktop(main, 1);
                                    },
                                    [](X11TranslatorWorkspacesTest& t, XId main) {
                                      t.peer().SendToDesktop(main, 0);
                                    },
                                    false},
                      WorkspaceMove{"SentToDesktop2AndFollowed",
                                    [](X11TranslatorWorkspacesTest& t, XId main) {
                                      t.peer().SendToDesktop(main, 1);
                                    },
                                    [](X11TranslatorWorkspacesTest& t, XId) {
                                      t.UseBinding({XK_Control_L, XK_Alt_L, XK_Right});
                                    },
                                    true}),
    [](const auto& info) { return std::string(info.param.name); });

// F11 on the other workspace works the window toggle as anywhere: the window, shown to the
// program though the user does not see it there, goes to the tray; F11 again shows it on the
// workspace the user is on, with the keyboard.
TEST_F(X11TranslatorWorkspacesTest, F11OnTheOtherWorkspaceBringsTheWindowThere) {
  const XId main = StartAndType();
  if (HasFailure())
    return;
  UseBinding({XK_Control_L, XK_Alt_L, XK_Right});
  ASSERT_TRUE(PumpUntil([&] { return !Mapped(); }));
  ASSERT_TRUE(Settle().settled);
  ExpectShownAsItWas();

  peer_->PressKey(XK_F11);
  ASSERT_TRUE(PumpUntil([&] { return !form_->Visible(); })) << "F11 sends the window to the tray";
  peer_->PressKey(XK_F11);
  ASSERT_TRUE(PumpUntil([&] { return form_->Visible() && Mapped(); }));
  ASSERT_TRUE(Settle().settled);
  EXPECT_EQ(peer_->Longs(peer_->root(), "_NET_CURRENT_DESKTOP"), std::vector<long>{1});
  EXPECT_EQ(peer_->Longs(main, "_NET_WM_DESKTOP"), std::vector<long>{1});
  EXPECT_TRUE(PumpUntil([&] { return peer_->FocusedWindow() == main; }));
  EXPECT_EQ(form_->WindowState(), framework::WindowState::kNormal);
}

// Shading keeps the window mapped (its frame rolls up to the title bar): nothing happens in the
// program, and the window unrolls as it was.
TEST_F(X11TranslatorWorkspacesTest, ShadingLeavesTheMainWindowAsItWas) {
  const XId main = StartAndType();
  if (HasFailure())
    return;

  peer_->AskWmState(main, true, "_NET_WM_STATE_SHADED");
  ASSERT_TRUE(PumpUntil([&] { return peer_->HasWmState(main, "_NET_WM_STATE_SHADED"); }));
  ASSERT_TRUE(Settle().settled);
  ExpectShownAsItWas();

  peer_->AskWmState(main, false, "_NET_WM_STATE_SHADED");
  ASSERT_TRUE(PumpUntil([&] { return !peer_->HasWmState(main, "_NET_WM_STATE_SHADED"); }));
  ASSERT_TRUE(Settle().settled);
  ExpectShownAsItWas();
  EXPECT_TRUE(Mapped());
  EXPECT_EQ(ShownBounds(form_->hWnd()), ExpectedBounds(form_->hWnd()));
}

// The About box is open over the main window when the user switches to the other workspace:
// both go with their workspace, and when the user comes back both are there, the box above the
// main window with the keyboard; the user closes it and the main window is enabled again.
TEST_F(X11TranslatorWorkspacesTest, AnOpenAboutBoxStaysWithItsOwner) {
  const XId main = StartAndType();
  if (HasFailure())
    return;
  FormMian& form = *form_;
  enum class Step { kShown, kAway, kBack, kClosed };
  Step step = Step::kShown;
  bool both_away = false;
  bool box_above_with_the_keyboard = false;
  int ticks = 0;
  const int idle = win::testing::AddIdleCallback([&] {
    FormAbout* box = nullptr;
    for (const auto& open : framework::Forms::All())
      box = box ? box : dynamic_cast<FormAbout*>(open.get());
    if (step == Step::kClosed || !box)
      return false;
    const XId x = backend_->XWindowOf(box->hWnd());
    if (++ticks > kWorkspaceMaxTicks) {
      step = Step::kClosed;
      return win::PostMessageW(box->hWnd(), win::WM_CLOSE, 0, 0) != win::FALSE;
    }
    switch (step) {
      case Step::kShown:
        if (!x || !peer_->IsMapped(x) || peer_->FocusedWindow() != x)
          return false;
        UseBinding({XK_Control_L, XK_Alt_L, XK_Right});
        step = Step::kAway;
        return true;
      case Step::kAway:
        if (peer_->IsMapped(x) || Mapped() || !Settle().settled)
          return false;
        both_away = form.Visible() && win::IsWindowVisible(box->hWnd()) &&
                    !win::IsIconic(box->hWnd()) &&
                    form.WindowState() == framework::WindowState::kNormal;
        UseBinding({XK_Control_L, XK_Alt_L, XK_Left});
        step = Step::kBack;
        return true;
      case Step::kBack:
        if (!peer_->IsMapped(x) || !Mapped() || !Settle().settled)
          return false;
        box_above_with_the_keyboard =
            peer_->FocusedWindow() == x && peer_->StackedAbove(x, main, true);
        peer_->AskToClose(x);
        step = Step::kClosed;
        return true;
      case Step::kClosed:
        break;
    }
    return false;
  });
  win::SetTimer(form.hWnd(), kWorkspaceTickTimer, kWorkspaceTickMs, nullptr);
  DispatchCommand(form, u"menuH3");
  win::KillTimer(form.hWnd(), kWorkspaceTickTimer);
  win::testing::RemoveIdleCallback(idle);

  EXPECT_LE(ticks, kWorkspaceMaxTicks) << "the user gave up";
  EXPECT_TRUE(both_away) << "the box and the main window stayed shown to the program";
  EXPECT_TRUE(box_above_with_the_keyboard);
  ExpectShownAsItWas();
  EXPECT_TRUE(win::IsWindowEnabled(form.hWnd()));
  EXPECT_TRUE(PumpUntil([&] { return win::GetActiveWindow() == form.hWnd(); }));
}

}  // namespace
}  // namespace app::testing
