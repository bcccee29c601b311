// Each of the translator's dialogs, opened over the main window while the main window is shown,
// minimised through the window manager, or hidden in the tray (F11), on a bare server and under
// a real window manager: the dialog shows inside the work area, centred on the main window's
// normal place; the manager is told it is a modal dialog of the main window; it has the keyboard;
// and the user closes it (Escape, or the frame's close button where the dialog has no key for
// it), after which the main window is enabled again. And each dialog minimised through the
// manager comes back with the main window when F11 brings that back from the tray.
#include <functional>
#include <optional>
#include <string>
#include <tuple>

#include "app/command_bar/command_dispatch.h"
#include "app/update_check/update_check.h"
#include "core/makers_files.h"
#include "core/update_key.h"
#include "platform/net/net_testing.h"
#include "platform/window/system_info.h"
#include "tests/app/main_window/x11_translator_test.h"

// The X headers' macros clash with the test framework's names: they come last.
#include <X11/keysym.h>
#include "platform/backend/x11/x11_backend.h"

namespace app::testing {
namespace {

using lingvaro::testing::Desktop;
using lingvaro::testing::XId;

// A timer on the main window keeps a dialog's loop turning while the test plays the user (a tick
// every kTickMs); the user gives up after kMaxTicks (ten seconds) and the dialog is closed.
constexpr win::UINT_PTR kTickTimer = 0x4C44;
constexpr int kTickMs = 20;
constexpr int kMaxTicks = 500;
// A window manager's frames are a little wider or narrower than the layer's own, which shifts a
// window's middle by a few pixels from where it was centred.
constexpr int kFrameSlack = 8;

enum class Closing { kEscape, kFrameCloseButton };

struct DialogCase {
  const char* name;
  std::function<void(FormMian&, test_support::LoopbackHttpServer&)> open;
  Closing closing;
};

enum class OwnerState { kShown, kMinimisedThroughTheManager, kInTheTray };

const char* OwnerStateName(OwnerState state) {
  switch (state) {
    case OwnerState::kShown:
      return "OwnerShown";
    case OwnerState::kMinimisedThroughTheManager:
      return "OwnerMinimised";
    case OwnerState::kInTheTray:
      return "OwnerInTheTray";
  }
  return "";
}

// An update is offered only to a translator that has the maker's key; any key will do here.
constexpr std::u16string_view kAnyUpdateKey = u"AQIDBAUGBwgJCgsMDQ4PEBESExQVFhcYGRobHB0eHyA=";

// An update record that offers a version far newer than the running one.
std::string NewerUpdateRecord() {
  return std::to_string(framework::App::Major() + 10) +
         ".0.0|0|http://127.0.0.1:1/download/Lingvaro|New things. Updates";
}

const DialogCase kDialogs[] = {
    {"Options", [](FormMian& form, auto&) { DispatchCommand(form, u"menuSYS2"); },
     Closing::kFrameCloseButton},
    {"About", [](FormMian& form, auto&) { DispatchCommand(form, u"menuH3"); },
     Closing::kFrameCloseButton},
    {"NotConnectedMessage",
     [](FormMian& form, auto&) {
       win::testing::SetOnlineState(false);
       DispatchCommand(form, u"menuF0");
     },
     Closing::kEscape},
    {"UpdateQuestion",
     [](FormMian& form, test_support::LoopbackHttpServer& service) {
       framework::SaveSetting(u"Lingvaro", core::kServicesSection, core::kUpdateKeySetting,
                              kAnyUpdateKey);
       const std::u16string path(core::kUpdateInfoPath);
       service.SetHandler(std::string(path.begin(), path.end()), [](const auto&) {
         return test_support::CannedReply::Text(200, NewerUpdateRecord());
       });
       Timer2_Timer(form);
     },
     Closing::kEscape},
    {"OpenFile", [](FormMian& form, auto&) { DispatchCommand(form, u"menuF1"); }, Closing::kEscape},
    {"PaneFont", [](FormMian& form, auto&) { DispatchCommand(form, u"menuS4"); }, Closing::kEscape},
};

win::BOOL FindOwnedDialog(win::HWND window, win::LPARAM found) {
  auto& [owner, dialog] = *reinterpret_cast<std::pair<win::HWND, win::HWND>*>(found);
  const auto style = static_cast<win::DWORD>(win::GetWindowLongW(window, win::GWL_STYLE));
  if (win::GetWindow(window, win::GW_OWNER) == owner && win::IsWindowVisible(window) &&
      (style & win::WS_CAPTION) == win::WS_CAPTION) {
    dialog = window;
    return win::FALSE;
  }
  return win::TRUE;
}

// The shown window with a caption that `owner` owns: the dialog.
win::HWND DialogOf(win::HWND owner) {
  std::pair<win::HWND, win::HWND> found{owner, nullptr};
  win::EnumThreadWindows(win::GetCurrentThreadId(), &FindOwnedDialog,
                         reinterpret_cast<win::LPARAM>(&found));
  return found.second;
}

win::POINT MiddleOf(const win::RECT& r) {
  return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// What the test saw of the dialog once it showed with the keyboard.
struct Seen {
  win::RECT place{};
  std::vector<XId> type;
  XId transient_for = 0;
  bool modal = false;
};

class X11DialogFixture : public X11TranslatorTest {
 protected:
  virtual const DialogCase& Dialog() const = 0;

  // The translator started, with its update check (5 s after the start, on the real clock) left
  // to the tests that ask for it: a slow run must not meet a question it did not ask.
  FormMian& StartOnTheDesktop() {
    FormMian& form = Start();
    form.Timer2().SetEnabled(false);
    return form;
  }

  // The dialog is on the screen where the layer has it, and has the keyboard.
  bool ShowsWithTheKeyboard(win::HWND dialog) {
    const XId x = backend_->XWindowOf(dialog);
    return x && peer_->IsMapped(x) && peer_->FocusedWindow() == x &&
           ShownBounds(dialog) == ExpectedBounds(dialog);
  }

  void CloseAsTheUser(win::HWND dialog, Closing closing) {
    if (closing == Closing::kEscape)
      peer_->PressKey(XK_Escape);
    else
      peer_->AskToClose(backend_->XWindowOf(dialog));
  }
};

class X11MinimisedDialogTest
    : public X11DialogFixture,
      public ::testing::WithParamInterface<std::tuple<Desktop, const DialogCase*>> {
 protected:
  Desktop desktop() const override { return std::get<0>(GetParam()); }
  const DialogCase& Dialog() const override { return *std::get<1>(GetParam()); }
};

class X11DialogsTest
    : public X11DialogFixture,
      public ::testing::WithParamInterface<std::tuple<Desktop, const DialogCase*, OwnerState>> {
 protected:
  Desktop desktop() const override { return std::get<0>(GetParam()); }
  const DialogCase& Dialog() const override { return *std::get<1>(GetParam()); }
  OwnerState State() const { return std::get<2>(GetParam()); }

  void PutTheMainWindowInto(OwnerState state) {
    switch (state) {
      case OwnerState::kShown:
        break;
      case OwnerState::kMinimisedThroughTheManager:
        peer_->Iconify(backend_->XWindowOf(form_->hWnd()), session_->managed());
        ASSERT_TRUE(PumpUntil([this] { return !form_->Visible() && !Mapped(); }));
        break;
      case OwnerState::kInTheTray:
        peer_->PressKey(XK_F11);
        ASSERT_TRUE(PumpUntil([this] { return !form_->Visible() && !Mapped(); }));
        break;
    }
    EXPECT_EQ(form_->WindowState() == framework::WindowState::kMinimized,
              state != OwnerState::kShown);
  }

  // Opens the dialog and plays the user while its loop runs; what was seen, or nothing when the
  // dialog never showed with the keyboard.
  std::optional<Seen> OpenAndClose() {
    std::optional<Seen> seen;
    int ticks = 0;
    bool closed = false;
    const int idle = win::testing::AddIdleCallback([&] {
      const win::HWND dialog = DialogOf(form_->hWnd());
      if (closed || !dialog)
        return false;
      if (++ticks > kMaxTicks) {
        closed = true;
        win::PostMessageW(dialog, win::WM_CLOSE, 0, 0);
        return true;
      }
      if (!ShowsWithTheKeyboard(dialog))
        return false;
      const XId x = backend_->XWindowOf(dialog);
      seen = Seen{};
      win::GetWindowRect(dialog, &seen->place);
      seen->type = peer_->AtomList(x, "_NET_WM_WINDOW_TYPE");
      const std::vector<long> owner = peer_->Longs(x, "WM_TRANSIENT_FOR");
      seen->transient_for = owner.size() == 1 ? static_cast<XId>(owner[0]) : 0;
      for (XId state : peer_->AtomList(x, "_NET_WM_STATE"))
        seen->modal = seen->modal || state == peer_->atom("_NET_WM_STATE_MODAL");
      closed = true;
      CloseAsTheUser(dialog, Dialog().closing);
      return true;
    });
    win::SetTimer(form_->hWnd(), kTickTimer, kTickMs, nullptr);
    Dialog().open(*form_, service_);
    win::KillTimer(form_->hWnd(), kTickTimer);
    win::testing::RemoveIdleCallback(idle);
    EXPECT_LE(ticks, kMaxTicks) << "the dialog never showed with the keyboard";
    return seen;
  }
};

TEST_P(X11DialogsTest, TheDialogShowsOnTheScreenAsAModalDialogWithTheKeyboard) {
  FormMian& form = StartOnTheDesktop();
  ASSERT_TRUE(PumpUntil([this] { return Mapped(); }));
  PutTheMainWindowInto(State());
  if (HasFatalFailure())
    return;
  win::WINDOWPLACEMENT normal;
  win::GetWindowPlacement(form.hWnd(), &normal);
  const XId main_window = backend_->XWindowOf(form.hWnd());

  const std::optional<Seen> seen = OpenAndClose();
  ASSERT_TRUE(seen.has_value());
  win::RECT work{};
  win::SystemParametersInfoW(win::SPI_GETWORKAREA, 0, &work, 0);
  EXPECT_GE(seen->place.left, work.left);
  EXPECT_GE(seen->place.top, work.top);
  EXPECT_LE(seen->place.right, work.right);
  EXPECT_LE(seen->place.bottom, work.bottom);
  const int slack = session_->managed() ? kFrameSlack : 1;
  EXPECT_NEAR(MiddleOf(seen->place).x, MiddleOf(normal.rcNormalPosition).x, slack);
  EXPECT_NEAR(MiddleOf(seen->place).y, MiddleOf(normal.rcNormalPosition).y, slack);
  EXPECT_EQ(seen->type, std::vector<XId>{peer_->atom("_NET_WM_WINDOW_TYPE_DIALOG")});
  EXPECT_EQ(seen->transient_for, main_window);
  EXPECT_TRUE(seen->modal);
  EXPECT_TRUE(form.IsLoaded());
  EXPECT_EQ(DialogOf(form.hWnd()), nullptr) << "closed";
  EXPECT_TRUE(win::IsWindowEnabled(form.hWnd()));
}

// The user minimises the dialog through the window manager (which takes the main window to the
// tray with it where it keeps a dialog with its owner; on a bare server the user sends the main
// window there with F11), then brings the main window back with F11: the dialog comes back with
// it, above it, with the keyboard.
TEST_P(X11MinimisedDialogTest, F11BringsTheDialogBackWithTheMainWindow) {
  FormMian& form = StartOnTheDesktop();
  ASSERT_TRUE(PumpUntil([this] { return Mapped(); }));
  enum class Step { kShown, kMinimised, kInTheTray, kBack, kClosed };
  Step step = Step::kShown;
  bool above = false;
  int ticks = 0;
  const int idle = win::testing::AddIdleCallback([&] {
    const win::HWND dialog = DialogOf(form.hWnd());
    if (step == Step::kClosed || !dialog)
      return false;
    if (++ticks > kMaxTicks) {
      step = Step::kClosed;
      win::PostMessageW(dialog, win::WM_CLOSE, 0, 0);
      return true;
    }
    switch (step) {
      case Step::kShown:
        if (!ShowsWithTheKeyboard(dialog))
          return false;
        peer_->Iconify(backend_->XWindowOf(dialog), session_->managed());
        step = Step::kMinimised;
        return true;
      case Step::kMinimised:
        if (!win::IsIconic(dialog))
          return false;
        if (form.Visible())
          peer_->PressKey(XK_F11);
        step = Step::kInTheTray;
        return true;
      case Step::kInTheTray:
        if (form.Visible() || Mapped())
          return false;
        peer_->PressKey(XK_F11);
        step = Step::kBack;
        return true;
      case Step::kBack:
        if (!form.Visible() || !Mapped() || win::IsIconic(dialog) || !ShowsWithTheKeyboard(dialog))
          return false;
        above = peer_->StackedAbove(backend_->XWindowOf(dialog), backend_->XWindowOf(form.hWnd()),
                                    session_->managed());
        step = Step::kClosed;
        CloseAsTheUser(dialog, Dialog().closing);
        return true;
      case Step::kClosed:
        break;
    }
    return false;
  });
  win::SetTimer(form.hWnd(), kTickTimer, kTickMs, nullptr);
  Dialog().open(form, service_);
  win::KillTimer(form.hWnd(), kTickTimer);
  win::testing::RemoveIdleCallback(idle);
  EXPECT_LE(ticks, kMaxTicks) << "the dialog did not come back with the keyboard";
  EXPECT_TRUE(above) << "the dialog shows above the main window";
  EXPECT_TRUE(form.Visible());
  EXPECT_TRUE(win::IsWindowEnabled(form.hWnd()));
}

INSTANTIATE_TEST_SUITE_P(Dialogs, X11MinimisedDialogTest,
                         ::testing::Combine(::testing::Values(Desktop::kBare, Desktop::kOpenbox),
                                            ::testing::Values(&kDialogs[0], &kDialogs[1],
                                                              &kDialogs[2], &kDialogs[3],
                                                              &kDialogs[4], &kDialogs[5])),
                         [](const auto& info) {
                           return std::string(
                                      lingvaro::testing::DesktopName(std::get<0>(info.param))) +
                                  std::get<1>(info.param)->name;
                         });

INSTANTIATE_TEST_SUITE_P(
    DialogsAndOwnerStates, X11DialogsTest,
    ::testing::Combine(::testing::Values(Desktop::kBare, Desktop::kOpenbox),
                       ::testing::Values(&kDialogs[0], &kDialogs[1], &kDialogs[2], &kDialogs[3],
                                         &kDialogs[4], &kDialogs[5]),
                       ::testing::Values(OwnerState::kShown,
                                         OwnerState::kMinimisedThroughTheManager,
                                         OwnerState::kInTheTray)),
    [](const auto& info) {
      return std::string(lingvaro::testing::DesktopName(std::get<0>(info.param))) +
             std::get<1>(info.param)->name + OwnerStateName(std::get<2>(info.param));
    });

}  // namespace
}  // namespace app::testing
