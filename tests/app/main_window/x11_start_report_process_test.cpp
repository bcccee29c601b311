// The translator program started with the start report's variable but without the report's
// descriptor, as a script that reported its own start and then ran the translator in its place
// starts it: the descriptor number the variable names is no report then, whatever the program or
// its starter opened under it, and the program runs on, its display connection intact.
#include <gtest/gtest.h>

#include <csignal>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/app/main_window/x11_translator_process.h"
#include "tests/support/listened_connection.h"

// The X headers' macros clash with the test framework's names: they come last.
#include <X11/keysym.h>

namespace app::testing {
namespace {

constexpr int kReportDescriptor = 3;
constexpr char kReportVariable[] = "LINGVARO_START_REPORT=3";

// What descriptor 3 is when the program starts.
enum class Three {
  kClosed,             // nothing: the program's own first descriptor takes the number
  kDisplayConnection,  // a connection to a named socket, as to a display server
};

struct ThreeCase {
  const char* name;
  Three three;
};

void PrintTo(const ThreeCase& three_case, std::ostream* out) {
  *out << three_case.name;
}

class StartReportVariableTest : public TranslatorProcessTest,
                                public ::testing::WithParamInterface<ThreeCase> {};

// The program goes on past its report: its menu opens, and it ends by a signal with 0.
TEST_P(StartReportVariableTest, TheProgramRunsOnAndLeavesTheDescriptorAlone) {
  std::vector<std::string> launcher;
  std::optional<test_support::ListenedConnection> display;
  if (GetParam().three == Three::kClosed) {
    launcher = {"/bin/sh", "-c", "exec 3>&-; exec \"$0\""};
  } else {
    display.emplace(home_.File("display"));
    ASSERT_TRUE(display->ok());
    translator_.GiveDescriptor(display->client(), kReportDescriptor);
  }
  ASSERT_NO_FATAL_FAILURE(StartTranslator("", launcher, {kReportVariable}));
  if (display)
    display->HandOver();

  ASSERT_TRUE(OpenMainMenu(XK_f)) << "the program did not go on after its start";
  peer_->PressKey(XK_Escape);
  if (display) {
    EXPECT_FALSE(display->HeardOf()) << "the descriptor was written to or closed";
  }
  ASSERT_EQ(kill(translator_.pid(), SIGTERM), 0);
  ExpectEndsWithZero();
}

INSTANTIATE_TEST_SUITE_P(DescriptorThree, StartReportVariableTest,
                         ::testing::Values(ThreeCase{"Closed", Three::kClosed},
                                           ThreeCase{"ADisplayConnection",
                                                     Three::kDisplayConnection}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace app::testing
