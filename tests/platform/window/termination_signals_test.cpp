// A termination signal ends the session for the program's windows, in its message loop: each
// window is asked and then told, the signal's default action comes back for a second signal, and
// the guard gives the signals back to their earlier handlers when it goes.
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
  EXPECT_EQ(HandlerOf(GetParam().signal), SIG_DFL) << "a second signal ends the program at once";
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

INSTANTIATE_TEST_SUITE_P(Signals, TerminationSignalTest,
                         ::testing::Values(SignalCase{"Terminate", SIGTERM},
                                           SignalCase{"Interrupt", SIGINT},
                                           SignalCase{"HangUp", SIGHUP}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace win::testing
