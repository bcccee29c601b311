// Every road out of the translator ends its message loop with 0: File › Exit with the mouse and
// with the keyboard (the command then runs while the menu's keyboard hook looks at a key), Exit in
// the tray menu, the end of the desktop session, and a termination signal. The program's own loop
// runs while a script plays the user's part whenever it waits.
#include <csignal>
#include <functional>
#include <ostream>
#include <vector>

#include "app/periphery/form_msg.h"
#include "framework/forms/forms_collection.h"
#include "framework/utf8.h"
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

}  // namespace
}  // namespace app::testing
