// A box that follows the user's own action comes to the front with the keyboard, owned or not:
// the user saves the results through the drawn save dialog to a place that cannot be written,
// and the "Save failed!" box, which has no owner, shows above the main window and takes the
// keys; on a bare server, and under a real window manager with a tray that is busy while the
// dialog goes and the box comes (it handles both at once when it gets to them). Once it is
// answered, the keyboard is the main window's again.
// A box the translator opens on its own leaves the keyboard to the program the user works in:
// with the window in the tray and the computer offline, a word copied in another program brings
// the "not connected" box in front of it, and what the user goes on typing reaches that program;
// a click in the box gives it the keys.
#include <functional>
#include <string>

#include "app/command_bar/command_dispatch.h"
#include "platform/dialogs/common_dialogs_testing.h"
#include "platform/dialogs/dialogs_testing.h"
#include "platform/dialogs/message_box.h"
#include "platform/net/net_testing.h"
#include "tests/app/main_window/x11_translator_test.h"
#include "tests/support/x11/other_program.h"

// The X headers' macros clash with the test framework's names: they come last.
#include <X11/keysym.h>
#include "platform/backend/x11/x11_backend.h"

namespace app::testing {
namespace {

using lingvaro::testing::Desktop;
using lingvaro::testing::OtherProgram;
using lingvaro::testing::XId;

constexpr char16_t kDrawnDialogClass[] = u"LingvaroDialog";
constexpr char16_t kMessageBoxClass[] = u"LingvaroMessageBox";
// A timer on the main window keeps the dialog's and the box's loops turning while the test plays
// the user; the user gives up after kBoxMaxTicks (ten seconds) and closes what is open.
constexpr win::UINT_PTR kBoxTickTimer = 0x4246;
constexpr int kBoxTickMs = 20;
constexpr int kBoxMaxTicks = 500;

class X11BoxInFrontTest : public X11TranslatorTest, public ::testing::WithParamInterface<Desktop> {
 protected:
  Desktop desktop() const override { return GetParam(); }
  bool WithTray() const override { return GetParam() == Desktop::kOpenbox; }
  void TearDown() override {
    if (session_)
      session_->ResumeManager();
    X11TranslatorTest::TearDown();
  }

  // The shown window of `class_name`, or null.
  static win::HWND Shown(const char16_t* class_name) {
    const win::HWND window = win::FindWindowW(class_name, nullptr);
    return window && win::IsWindowVisible(window) ? window : nullptr;
  }
  // The shown window of `class_name` when it is on the screen with the keyboard, or null.
  win::HWND WithTheKeyboard(const char16_t* class_name) {
    const win::HWND window = Shown(class_name);
    const XId x = window ? backend_->XWindowOf(window) : 0;
    return x && peer_->IsMapped(x) && peer_->FocusedWindow() == x ? window : nullptr;
  }

  // Runs `action`, playing the user from the loops of the dialogs and boxes it opens: `play`
  // runs whenever such a loop has nothing to do and returns true when the user acted, until
  // `done`. After kBoxMaxTicks the user gives up and closes what is open.
  void PlayTheUserDuring(FormMian& form, const std::function<bool()>& play,
                         const std::function<bool()>& done, const std::function<void()>& action) {
    int ticks = 0;
    bool gave_up = false;
    const int idle = win::testing::AddIdleCallback([&] {
      if (gave_up || done())
        return false;
      if (++ticks <= kBoxMaxTicks)
        return play();
      gave_up = true;
      session_->ResumeManager();
      for (const char16_t* open : {kMessageBoxClass, kDrawnDialogClass}) {
        if (const win::HWND window = Shown(open))
          win::PostMessageW(window, win::WM_CLOSE, 0, 0);
      }
      return true;
    });
    win::SetTimer(form.hWnd(), kBoxTickTimer, kBoxTickMs, nullptr);
    action();
    win::KillTimer(form.hWnd(), kBoxTickTimer);
    win::testing::RemoveIdleCallback(idle);
  }
};

TEST_P(X11BoxInFrontTest, TheSaveFailedBoxComesToTheFrontWithTheKeyboard) {
  win::testing::UseDrawnCommonDialogs(true);
  FormMian& form = Start();
  form.Timer2().SetEnabled(false);
  ASSERT_TRUE(PumpUntil([&] { return Mapped() && win::GetActiveWindow() == form.hWnd(); }));
  // The user works in the main window first: a click in the source pane.
  win::RECT pane{};
  win::GetWindowRect(State().hEditSource, &pane);
  peer_->Click((pane.left + pane.right) / 2, (pane.top + pane.bottom) / 2);
  ASSERT_TRUE(PumpUntil([&] { return win::GetFocus() == State().hEditSource; }));

  enum class Step { kSaveDialog, kBoxComing, kBox, kDone };
  Step step = Step::kSaveDialog;
  bool with_the_keyboard = false;
  bool above_the_main_window = false;
  const auto play = [&] {
    switch (step) {
      case Step::kSaveDialog:
        if (!WithTheKeyboard(kDrawnDialogClass))
          return false;
        peer_->TypeAscii("/proc/nope.txt");
        session_->PauseManager();
        peer_->PressKey(XK_Return);
        step = Step::kBoxComing;
        return true;
      case Step::kBoxComing:
        if (!Shown(kMessageBoxClass))
          return false;
        backend_->Flush();
        session_->ResumeManager();
        step = Step::kBox;
        return true;
      case Step::kBox: {
        const win::HWND box = WithTheKeyboard(kMessageBoxClass);
        if (!box || !Settle().settled || WithTheKeyboard(kMessageBoxClass) != box)
          return false;
        with_the_keyboard = true;
        above_the_main_window = peer_->StackedAbove(
            backend_->XWindowOf(box), backend_->XWindowOf(form.hWnd()), session_->managed());
        peer_->PressKey(XK_Return);
        step = Step::kDone;
        return true;
      }
      case Step::kDone:
        break;
    }
    return false;
  };
  PlayTheUserDuring(
      form, play, [&] { return step == Step::kDone; }, [&] { DispatchCommand(form, u"menuF2"); });

  EXPECT_TRUE(with_the_keyboard) << "the box never had the keyboard once the desktop was at rest";
  EXPECT_TRUE(above_the_main_window);
  const auto boxes = win::testing::ShownMessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].request.owner, nullptr);
  EXPECT_EQ(boxes[0].answer, win::IDOK) << "the user's Return answered it";

  // The keyboard goes back to the source pane the user was typing in.
  const XId main_window = backend_->XWindowOf(form.hWnd());
  ASSERT_TRUE(PumpUntil([&] {
    return win::GetActiveWindow() == form.hWnd() && peer_->FocusedWindow() == main_window;
  })) << "active: "
      << win::GetActiveWindow();
  peer_->TypeAscii("back");
  EXPECT_TRUE(PumpUntil([&] { return Pane(State().hEditSource) == u"back"; }));
}

TEST_P(X11BoxInFrontTest, TheOfflineClipboardBoxLeavesTheKeyboardToTheProgramInUse) {
  FormMian& form = Start();
  form.Timer2().SetEnabled(false);
  ASSERT_TRUE(PumpUntil([&] { return Mapped() && win::GetActiveWindow() == form.hWnd(); }));
  peer_->PressKey(XK_F11);
  ASSERT_TRUE(PumpUntil([&] { return !Mapped(); })) << "the window is in the tray";
  OtherProgram other(DisplayName(), 300, 250);
  if (!session_->managed())
    other.TakeKeyboard();
  ASSERT_TRUE(PumpUntil([&] {
    other.HandleEvents();
    return peer_->FocusedWindow() == other.window();
  }));
  win::testing::SetOnlineState(false);

  enum class Step { kBoxComing, kTyping, kComingToTheBox, kDone };
  Step step = Step::kBoxComing;
  bool keyboard_stayed = false;
  bool in_front = false;
  bool box_kept_through_typing = false;
  const auto play = [&] {
    const win::HWND box = Shown(kMessageBoxClass);
    switch (step) {
      case Step::kBoxComing:
        if (!box || !peer_->IsMapped(backend_->XWindowOf(box)) || !Settle().settled)
          return false;
        keyboard_stayed = peer_->FocusedWindow() == other.window();
        in_front =
            peer_->StackedAbove(backend_->XWindowOf(box), other.window(), session_->managed());
        peer_->TypeAscii("abc def ghi");
        step = Step::kTyping;
        return true;
      case Step::kTyping: {
        if (other.keys() < 11)
          return false;
        box_kept_through_typing = box != nullptr;
        if (!box)
          return false;
        win::POINT icon{28, 28};  // the box's icon, away from its buttons
        win::ClientToScreen(box, &icon);
        peer_->Click(icon.x, icon.y);
        step = Step::kComingToTheBox;
        return true;
      }
      case Step::kComingToTheBox:
        if (!WithTheKeyboard(kMessageBoxClass))
          return false;
        peer_->PressKey(XK_Return);
        step = Step::kDone;
        return true;
      case Step::kDone:
        break;
    }
    return false;
  };
  PlayTheUserDuring(
      form, play, [&] { return step == Step::kDone; },
      [&] {
        other.Copy("word");
        EXPECT_TRUE(PumpUntil([&] {
          other.HandleEvents();
          return step == Step::kDone && !win::testing::ShownMessageBoxes().empty();
        }));
      });

  EXPECT_TRUE(keyboard_stayed) << "the box took the keyboard from the program in use";
  EXPECT_TRUE(in_front);
  EXPECT_EQ(other.keys(), 11) << "every key typed reached the program in use";
  EXPECT_TRUE(box_kept_through_typing) << "a typed space answered the box";
  EXPECT_EQ(Source(), u"word");
  const auto boxes = win::testing::ShownMessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].request.owner, nullptr);
  EXPECT_EQ(boxes[0].answer, win::IDOK) << "the user's Return, once in the box, answered it";
  EXPECT_FALSE(Mapped()) << "the window stays in the tray";
}

INSTANTIATE_TEST_SUITE_P(Desktops, X11BoxInFrontTest,
                         ::testing::Values(Desktop::kBare, Desktop::kOpenbox),
                         lingvaro::testing::DesktopTestName());

}  // namespace
}  // namespace app::testing
