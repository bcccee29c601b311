// A termination signal ends the session for the program's windows, in its message loop: each
// window is asked and then told, the action the program found comes back for a second signal, a
// signal the program was started with ignored stays ignored, and the guard gives the signals back
// to their earlier handlers when it goes.
#include <fcntl.h>
#include <unistd.h>

#include <gmock/gmock.h>

#include <csignal>
#include <ostream>

#include "platform/window/termination_signals.h"
#include "tests/platform/window/recording_window.h"

namespace win::testing {
namespace {

using ::testing::ElementsAre;

struct SignalCase {
  const char* name;
  int signal;
};

void PrintTo(const SignalCase& signal_case, std::ostream* out) {
  *out << signal_case.name;
}

int g_earlier_handler_calls = 0;
void EarlierHandler(int) {
  ++g_earlier_handler_calls;
}

void (*HandlerOf(int sig))(int) {
  struct sigaction current = {};
  sigaction(sig, nullptr, &current);
  return current.sa_handler;
}

class TerminationSignalTest : public RecordingWindowTest,
                              public ::testing::WithParamInterface<SignalCase> {
 protected:
  void SetUp() override {
    RecordingWindowTest::SetUp();
    g_earlier_handler_calls = 0;
    earlier_ = std::signal(GetParam().signal, &EarlierHandler);
  }
  void TearDown() override {
    std::signal(GetParam().signal, earlier_);
    RecordingWindowTest::TearDown();
  }

  std::vector<UINT> SessionMessages(HWND hwnd) const {
    std::vector<UINT> session;
    for (const Recorded& r : Log()) {
      if (r.hwnd != hwnd || (r.msg != WM_QUERYENDSESSION && r.msg != WM_ENDSESSION))
        continue;
      // A WM_ENDSESSION that says the session goes on shows as 0.
      session.push_back(r.msg == WM_ENDSESSION && !r.wparam ? 0 : r.msg);
    }
    return session;
  }

  void (*earlier_)(int) = nullptr;
};

TEST_P(TerminationSignalTest, EndsTheSessionOfEveryWindowInTheMessageLoop) {
  const HWND first = CreateTopLevel({0, 0, 50, 50});
  const HWND second = CreateTopLevel({60, 0, 110, 50});
  TerminationSignalsEndSession guard;
  ClearLog();

  ASSERT_EQ(std::raise(GetParam().signal), 0);
  EXPECT_THAT(SessionMessages(first), ::testing::IsEmpty()) << "the handler only marks it";
  MSG msg{};
  PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);

  EXPECT_THAT(SessionMessages(first), ElementsAre(WM_QUERYENDSESSION, WM_ENDSESSION));
  EXPECT_THAT(SessionMessages(second), ElementsAre(WM_QUERYENDSESSION, WM_ENDSESSION));
  EXPECT_EQ(HandlerOf(GetParam().signal), &EarlierHandler)
      << "a second signal meets the action the program found, not the default";
  EXPECT_EQ(g_earlier_handler_calls, 0);

  ClearLog();
  PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);
  EXPECT_THAT(SessionMessages(first), ::testing::IsEmpty()) << "one signal, one session end";
}

TEST_P(TerminationSignalTest, TheGuardGivesTheSignalBackToItsEarlierHandler) {
  {
    TerminationSignalsEndSession guard;
    EXPECT_NE(HandlerOf(GetParam().signal), &EarlierHandler);
  }
  EXPECT_EQ(HandlerOf(GetParam().signal), &EarlierHandler);
  ASSERT_EQ(std::raise(GetParam().signal), 0);
  EXPECT_EQ(g_earlier_handler_calls, 1);
}

// Started with nohup, or in the background of a script: the signal the shell ignored stays
// ignored while the guard lives, ends nothing, and is still ignored after it.
TEST_P(TerminationSignalTest, ASignalStartedIgnoredStaysIgnored) {
  std::signal(GetParam().signal, SIG_IGN);
  const HWND window = CreateTopLevel({0, 0, 50, 50});
  {
    TerminationSignalsEndSession guard;
    EXPECT_EQ(HandlerOf(GetParam().signal), SIG_IGN);
    ClearLog();
    ASSERT_EQ(std::raise(GetParam().signal), 0);
    MSG msg{};
    PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);
    EXPECT_THAT(SessionMessages(window), ::testing::IsEmpty());
  }
  EXPECT_EQ(HandlerOf(GetParam().signal), SIG_IGN);
}

INSTANTIATE_TEST_SUITE_P(Signals, TerminationSignalTest,
                         ::testing::Values(SignalCase{"Terminate", SIGTERM},
                                           SignalCase{"Interrupt", SIGINT},
                                           SignalCase{"HangUp", SIGHUP}),
                         [](const auto& info) { return info.param.name; });

// A handler running on another thread as the guard goes may already hold the descriptor it
// writes to: that descriptor is never given to a file opened afterwards.
TEST(TerminationSignalDescriptorTest, TheWakeDescriptorOutlivesTheGuard) {
  int wake_fd = -1;
  {
    TerminationSignalsEndSession guard;
    wake_fd = detail::TerminationSignalFd();
    ASSERT_GE(wake_fd, 0);
  }
  EXPECT_EQ(detail::TerminationSignalFd(), -1) << "no guard, nothing to wait on";
  EXPECT_NE(fcntl(wake_fd, F_GETFD), -1) << "the descriptor was closed";
  int opened[2] = {-1, -1};
  ASSERT_EQ(pipe(opened), 0);
  EXPECT_NE(opened[0], wake_fd);
  EXPECT_NE(opened[1], wake_fd);
  close(opened[0]);
  close(opened[1]);
  TerminationSignalsEndSession next;
  EXPECT_EQ(detail::TerminationSignalFd(), wake_fd) << "one descriptor for the process's life";
}

}  // namespace
}  // namespace win::testing
