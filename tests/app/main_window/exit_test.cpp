// Every road out of the translator ends its message loop with 0: File › Exit with the mouse and
// with the keyboard (the command then runs while the menu's keyboard hook looks at a key), Exit in
// the tray menu, the end of the desktop session, and a termination signal, also while a box, a
// dialog or a menu is open. The program's own loop runs while a script plays the user's part
// whenever it waits.
#include <csignal>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/command_bar/command_dispatch.h"
#include "app/periphery/form_msg.h"
#include "app/update_check/update_check.h"
#include "core/makers_files.h"
#include "core/update_key.h"
#include "framework/forms/forms_collection.h"
#include "framework/utf8.h"
#include "platform/dialogs/common_dialogs_testing.h"
#include "platform/dialogs/dialogs_testing.h"
#include "platform/net/net_testing.h"
#include "platform/shell/shell_testing.h"
#include "platform/window/clipboard.h"
#include "platform/window/input.h"
#include "platform/window/session_end.h"
#include "platform/window/termination_signals.h"
#include "platform/window/window.h"
#include "tests/app/main_window/main_window_test.h"

namespace app::testing {
namespace {

// Gives up on a road that has not ended after this much of the layer's clock.
constexpr std::uint64_t kGiveUpMs = 120'000;

// The session manager's side of a session's end; nothing to answer here.
class IgnoredReplies : public win::detail::SessionReplies {
 public:
  void RequestInteraction() override {}
  void InteractionDone(bool) override {}
  void SaveYourselfDone(bool) override {}
};

enum class Road { kMouse, kKeyboard, kTrayMenu, kSessionEnd, kTerminationSignal };

struct ExitCase {
  const char* name;
  Road road;
};

void PrintTo(const ExitCase& exit_case, std::ostream* out) {
  *out << exit_case.name;
}

// A step of the user's part: false while what it waits for has not happened yet.
using Step = std::function<bool()>;

class ExitTest : public MainWindowTest {
 protected:
  void TearDown() override {
    if (idle_)
      win::testing::RemoveIdleCallback(idle_);
    MainWindowTest::TearDown();
  }

  // Runs the program's loop; each time it waits, the next step of `steps` gets its turn.
  int RunWithSteps(FormMian& form, std::vector<Step> steps) {
    const std::uint64_t start = win::testing::Now();
    std::size_t next = 0;
    idle_ = win::testing::AddIdleCallback([&, steps] {
      if (win::testing::Now() - start > kGiveUpMs) {
        ADD_FAILURE() << "the road did not end the translator; step " << next << " was next";
        win::testing::RemoveIdleCallback(idle_);
        idle_ = 0;
        form.ExitApp();
        return true;
      }
      if (next == steps.size() || !steps[next]())
        return false;
      ++next;
      return true;
    });
    return RunUntilExit(form);
  }

  // A click of the left button at a screen point, left for the program's loop.
  static void QueueClick(win::POINT point) {
    win::testing::InjectMouseMove(point);
    win::testing::InjectMouseDown(point);
    win::testing::InjectMouseUp(point);
  }
  // Clicks the last item of the open menu of bar `bar_key` once it shows.
  Step ClickLastItemOf(std::u16string_view bar_key) {
    return [this, bar_key] {
      const win::HWND menu = OpenMenu(bar_key);
      if (!menu)
        return false;
      win::RECT rect{};
      win::GetWindowRect(menu, &rect);
      QueueClick({rect.left + 20, rect.bottom - 8});
      return true;
    };
  }

  std::vector<Step> StepsOf(Road road, FormMian& form) {
    switch (road) {
      case Road::kMouse:
        return {[this, &form] {
                  const win::RECT title = MenuBarItemRect(u"menuF");
                  win::POINT point{(title.left + title.right) / 2, (title.top + title.bottom) / 2};
                  win::ClientToScreen(form.cmdBar().Extender().hWnd(), &point);
                  QueueClick(point);
                  return true;
                },
                ClickLastItemOf(u"FILEMENU")};
      case Road::kKeyboard:
        return {[] {
                  win::testing::InjectKeyPress('F', win::testing::kAlt);
                  return true;
                },
                [this] {
                  if (!OpenMenu(u"FILEMENU"))
                    return false;
                  win::testing::InjectKeyPress(win::VK_END);
                  win::testing::InjectKeyPress(win::VK_RETURN);
                  return true;
                }};
      case Road::kTrayMenu:
        return {[&form] { return win::testing::ClickTrayIcon(form.hWnd(), 0, win::WM_RBUTTONUP); },
                ClickLastItemOf(u"SYSMENU")};
      case Road::kSessionEnd:
        return {[] {
          IgnoredReplies replies;
          win::detail::SessionEnd session(replies);
          session.SaveYourself(true, false);
          session.Die();
          return true;
        }};
      case Road::kTerminationSignal:
        return {[] { return std::raise(SIGTERM) == 0; }};
    }
    return {};
  }

  int idle_ = 0;
};

class ExitRoadTest : public ExitTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(ExitRoadTest, EndsTheLoopWithZeroAndNothingLeft) {
  const win::TerminationSignalsEndSession signals_end_session;
  FormMian& form = Start();
  win::SetForegroundWindow(form.hWnd());
  EXPECT_EQ(RunWithSteps(form, StepsOf(GetParam().road, form)), 0);
  EXPECT_FALSE(form.IsLoaded());
  EXPECT_EQ(framework::Forms::Count(), 0);
  EXPECT_TRUE(win::testing::TrayIcons().empty());
  EXPECT_EQ(win::GetClipboardViewer(), nullptr) << "the clipboard is still watched";
}

// A download still at work when the program ends would be inside libcurl while the process
// takes libcurl's libraries down: the loop's end waits for every download worker.
TEST_F(ExitTest, NoDownloadWorkerIsLeftAtWorkWhenTheLoopEnds) {
  test_support::CannedReply held;
  held.stall_before_reply = true;
  service_.SetReply(framework::ToUtf8(kPopupPagePath), held);
  FormMian& form = Start();
  ASSERT_GE(win::testing::BusyAsyncDownloadWorkers(), 1u) << "the popup's page is being fetched";
  EXPECT_EQ(RunWithSteps(form, {[&form] {
                           form.ExitApp();
                           return true;
                         }}),
            0);
  EXPECT_EQ(win::testing::BusyAsyncDownloadWorkers(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Roads, ExitRoadTest,
                         ::testing::Values(ExitCase{"FileExitWithTheMouse", Road::kMouse},
                                           ExitCase{"FileExitWithTheKeyboard", Road::kKeyboard},
                                           ExitCase{"TrayMenuExit", Road::kTrayMenu},
                                           ExitCase{"SessionEnd", Road::kSessionEnd},
                                           ExitCase{"TerminationSignal", Road::kTerminationSignal}),
                         [](const auto& info) { return info.param.name; });

// What the user has open when a termination signal comes. A timer of the test keeps each loop
// turning; a loop the signal did not end goes on until the test gives up after kOpenGiveUpTurns.
constexpr int kOpenGiveUpTurns = 200;
constexpr int kOpenGiveUpQuitCode = 99;
constexpr win::UINT kOpenTurnMs = 50;

// An update is offered only to a translator that has the maker's key; any key will do here.
constexpr std::u16string_view kSomeUpdateKey = u"AQIDBAUGBwgJCgsMDQ4PEBESExQVFhcYGRobHB0eHyA=";

enum class Open {
  kNotConnectedBox,
  kUpdateQuestion,
  kOpenDialog,
  kAboutBox,
  kOptionsDialog,
  kTrayMenu
};

struct OpenCase {
  const char* name;
  Open what;
};

void PrintTo(const OpenCase& open_case, std::ostream* out) {
  *out << open_case.name;
}

// An update record that offers a version far newer than the running one.
std::string FarNewerUpdateRecord() {
  return std::to_string(framework::App::Major() + 10) +
         ".0.0|0|http://127.0.0.1:1/download/Lingvaro|New things. Updates";
}

class SignalWhileOpenTest : public ExitTest, public ::testing::WithParamInterface<OpenCase> {
 protected:
  void SetUp() override {
    ExitTest::SetUp();
    earlier_ = std::signal(SIGTERM, SIG_DFL);
  }
  void TearDown() override {
    std::signal(SIGTERM, earlier_);
    ExitTest::TearDown();
  }

  // Opens it; returns when its modal loop (if it has one) ends. Boxes and file dialogs stay
  // open: the user does not answer them.
  void OpenIt(Open what, FormMian& form) {
    win::testing::SetMessageBoxResponder([this](const auto&) -> std::optional<int> {
      responder_asked_ = true;
      return std::nullopt;
    });
    win::testing::SetFileDialogResponder(
        [this](const auto&) -> std::optional<win::FileDialogAnswer> {
          responder_asked_ = true;
          return std::nullopt;
        });
    switch (what) {
      case Open::kNotConnectedBox:  // the update check's, which has no owner
        win::testing::SetOnlineState(false);
        Timer2_Timer(form);
        break;
      case Open::kUpdateQuestion:
        SaveSetting(core::kServicesSection, core::kUpdateKeySetting, kSomeUpdateKey);
        service_.SetHandler(framework::ToUtf8(core::kUpdateInfoPath), [](const auto&) {
          return test_support::CannedReply::Text(200, FarNewerUpdateRecord());
        });
        Timer2_Timer(form);
        break;
      case Open::kOpenDialog:
        DispatchCommand(form, u"menuF1");
        break;
      case Open::kAboutBox:
        DispatchCommand(form, u"menuH3");
        break;
      case Open::kOptionsDialog:
        DispatchCommand(form, u"menuSYS2");
        break;
      case Open::kTrayMenu:
        win::testing::ClickTrayIcon(form.hWnd(), 0, win::WM_RBUTTONUP);
        break;
    }
  }

  bool IsOpen(Open what, FormMian& form) {
    switch (what) {
      case Open::kNotConnectedBox:
      case Open::kUpdateQuestion:
      case Open::kOpenDialog:
        return responder_asked_;
      case Open::kAboutBox:
      case Open::kOptionsDialog:
        return ModalFormShows(form);
      case Open::kTrayMenu:
        return OpenMenu(u"SYSMENU") != nullptr;
    }
    return false;
  }

  // A shown window that the main window owns: a modal form.
  static bool ModalFormShows(FormMian& form) {
    for (const auto& other : framework::Forms::All()) {
      const win::HWND hwnd = other->hWnd();
      if (hwnd && win::GetWindow(hwnd, win::GW_OWNER) == form.hWnd() && win::IsWindowVisible(hwnd))
        return true;
    }
    return false;
  }

  // Raises SIGTERM once it is open, then counts the loop's turns up to the give-up.
  void RaiseOnceOpen(Open what, FormMian& form) {
    idle_ = win::testing::AddIdleCallback([this, what, &form] {
      if (!raised_) {
        if (IsOpen(what, form))
          raised_ = std::raise(SIGTERM) == 0;
        return false;
      }
      if (++turns_after_ == kOpenGiveUpTurns)
        win::PostQuitMessage(kOpenGiveUpQuitCode);
      return false;
    });
  }

  bool responder_asked_ = false;
  bool raised_ = false;
  int turns_after_ = 0;
  void (*earlier_)(int) = nullptr;
};

TEST_P(SignalWhileOpenTest, EndsWhatIsOpenAndTheProgramWithZero) {
  const win::TerminationSignalsEndSession signals_end_session;
  FormMian& form = Start();
  const win::UINT_PTR turning = win::SetTimer(nullptr, 0, kOpenTurnMs, nullptr);
  RaiseOnceOpen(GetParam().what, form);
  OpenIt(GetParam().what, form);
  EXPECT_EQ(RunUntilExit(form), 0);
  win::KillTimer(nullptr, turning);
  ASSERT_TRUE(raised_) << "it never opened";
  EXPECT_LT(turns_after_, kOpenGiveUpTurns) << "its loop went on after the signal";
  EXPECT_FALSE(form.IsLoaded());
  EXPECT_EQ(framework::Forms::Count(), 0);
  EXPECT_TRUE(win::testing::TrayIcons().empty());
  EXPECT_EQ(Opened(), std::vector<std::u16string>{})
      << "a box the program's end closed is no answer";
}

INSTANTIATE_TEST_SUITE_P(Open, SignalWhileOpenTest,
                         ::testing::Values(OpenCase{"NotConnectedBox", Open::kNotConnectedBox},
                                           OpenCase{"UpdateQuestion", Open::kUpdateQuestion},
                                           OpenCase{"OpenDialog", Open::kOpenDialog},
                                           OpenCase{"AboutBox", Open::kAboutBox},
                                           OpenCase{"OptionsDialog", Open::kOptionsDialog},
                                           OpenCase{"TrayMenu", Open::kTrayMenu}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace app::testing
