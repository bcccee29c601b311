// A started program's report that its start has finished: how the starter learns of it, of an
// end that comes first, and that the report's descriptor and variable reach no other program.
#include "platform/shell/start_report.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "platform/shell/process.h"
#include "platform/shell/shell_testing.h"
#include "platform/system/code_pages.h"
#include "platform/system/last_error.h"
#include "platform/testing/layer_test.h"
#include "platform/testing/testing.h"
#include "platform/window/message_api.h"
#include "tests/support/listened_connection.h"
#include "tests/support/scoped_environment.h"
#include "tests/support/scoped_temp_dir.h"

namespace win {
namespace {

// A connected pair of stream sockets, closed when it goes (an end given away is -1).
class SocketPair {
 public:
  SocketPair() { ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends_); }
  ~SocketPair() {
    for (int fd : ends_) {
      if (fd >= 0)
        ::close(fd);
    }
  }
  SocketPair(const SocketPair&) = delete;
  SocketPair& operator=(const SocketPair&) = delete;
  int ours() const { return ends_[0]; }
  int theirs() const { return ends_[1]; }
  void GiveAwayTheirs() { ends_[1] = -1; }
  // What arrived at our end by now, until the other end closed (true in *closed).
  std::string Received(bool* closed) const {
    std::string bytes;
    char byte = 0;
    ssize_t n = 0;
    while ((n = ::recv(ends_[0], &byte, 1, MSG_DONTWAIT)) == 1)
      bytes.push_back(byte);
    *closed = n == 0;
    return bytes;
  }

 private:
  int ends_[2] = {-1, -1};
};

class StartReportTest : public testing::LayerTest {
 protected:
  void SetUp() override {
    LayerTest::SetUp();
    testing::RecordShell(false);
  }

  std::u16string Wide(const std::string& text) const { return MultiByteToWide(text, CP_UTF8); }

  // Starts bash with `script` (its $1 is the test's folder) and the start report.
  PROCESS_INFORMATION StartReporting(const std::string& script) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_REPORTSTART;
    PROCESS_INFORMATION info{};
    EXPECT_TRUE(CreateProcessArgvW(u"/bin/bash", {u"-c", Wide(script), u"bash", Wide(dir_.path())},
                                   nullptr, &startup, &info));
    return info;
  }

  // Runs the message loop until the start is no longer pending, as a starter does.
  static DWORD AwaitStart(HANDLE process) {
    DWORD state = START_PENDING;
    MSG msg{};
    while (GetProcessStartState(process, &state) && state == START_PENDING &&
           GetMessageW(&msg, nullptr, 0, 0) > 0)
      DispatchMessageW(&msg);
    return state;
  }

  static DWORD ExitCode(HANDLE process) {
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeProcess(process, &code));
    return code;
  }

  test_support::ScopedTempDir dir_;
};

// When the test opens the gate that a program waits at.
enum class Gate { kNone, kWhileWaiting, kAfterwards };

struct StartCase {
  const char* name;
  const char* script;
  DWORD state;
  std::optional<DWORD> exit_code;  // when the start is known; nullopt: not looked at
  Gate gate;
};

void PrintTo(const StartCase& c, std::ostream* out) {
  *out << c.name;
}

class StartOutcomeTest : public StartReportTest, public ::testing::WithParamInterface<StartCase> {};

// The starter's message loop waits for the report or the end, whichever comes first. A program
// that closes its end of the report without a word is known by its end only.
TEST_P(StartOutcomeTest, IsKnownOnceTheProgramReportsOrEnds) {
  const StartCase& c = GetParam();
  const std::string gate = dir_.File("gate");
  ASSERT_EQ(::mkfifo(gate.c_str(), 0600), 0);
  bool opened = false;
  const auto open_gate = [&] {
    std::ofstream(gate) << "go\n";  // waits for the program to come to the gate
    opened = true;
  };
  const int idle = testing::AddIdleCallback([&] {
    if (c.gate != Gate::kWhileWaiting || opened)
      return false;
    open_gate();
    return true;
  });
  const PROCESS_INFORMATION info = StartReporting(c.script);
  const OwnedHandle process(info.hProcess);
  const OwnedHandle thread(info.hThread);

  EXPECT_EQ(AwaitStart(process.get()), c.state);
  testing::RemoveIdleCallback(idle);
  if (c.exit_code) {
    EXPECT_EQ(ExitCode(process.get()), *c.exit_code);
  }
  if (c.gate == Gate::kAfterwards)
    open_gate();
}

INSTANTIATE_TEST_SUITE_P(
    Programs, StartOutcomeTest,
    ::testing::Values(
        StartCase{"ReportsAndRunsOn",
                  "printf x >&\"$LINGVARO_START_REPORT\"; read line < \"$1/gate\"", START_REPORTED,
                  STILL_ACTIVE, Gate::kAfterwards},
        StartCase{"ReportsAndEndsAtOnce", "printf x >&\"$LINGVARO_START_REPORT\"; exit 4",
                  START_REPORTED, std::nullopt, Gate::kNone},
        StartCase{"EndsWith127", "exit 127", START_ENDED, 127u, Gate::kNone},
        StartCase{"EndsBySegmentationFault", "ulimit -c 0; kill -SEGV $$", START_ENDED, 139u,
                  Gate::kNone},
        StartCase{"ClosesItsEndWithoutAReport",
                  "eval \"exec $LINGVARO_START_REPORT>&-\"; read line < \"$1/gate\"; exit 5",
                  START_ENDED, 5u, Gate::kWhileWaiting}),
    [](const ::testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });

// A recorded start reports at once; a program started without the flag has no start to ask
// about.
TEST_F(StartReportTest, ARecordedStartHasReportedAndOnlyFlaggedStartsCanBeAsked) {
  testing::RecordShell(true);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  for (const DWORD flags : {static_cast<DWORD>(STARTF_REPORTSTART), DWORD{0}}) {
    startup.dwFlags = flags;
    PROCESS_INFORMATION info{};
    ASSERT_TRUE(CreateProcessArgvW(u"/opt/lingvaro/lingvaro", {u"UP"}, nullptr, &startup, &info));
    const OwnedHandle process(info.hProcess);
    const OwnedHandle thread(info.hThread);
    DWORD state = 99;
    if (flags) {
      EXPECT_TRUE(GetProcessStartState(process.get(), &state));
      EXPECT_EQ(state, START_REPORTED);
    } else {
      EXPECT_FALSE(GetProcessStartState(process.get(), &state));
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    }
  }
  DWORD state = 0;
  EXPECT_FALSE(GetProcessStartState(reinterpret_cast<HANDLE>(0x5151), &state));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

// Closing the handles of a program that has not reported ends the watch: the message loop no
// longer waits for it.
TEST_F(StartReportTest, ClosingTheHandlesEndsTheWatch) {
  const std::string gate = dir_.File("gate");
  ASSERT_EQ(::mkfifo(gate.c_str(), 0600), 0);
  PROCESS_INFORMATION info = StartReporting("read line < \"$1/gate\"");
  CloseHandle(info.hProcess);
  CloseHandle(info.hThread);
  std::string stall;
  testing::SetStallHandler([&](const std::string& why) { stall = why; });
  MSG msg{};
  EXPECT_EQ(GetMessageW(&msg, nullptr, 0, 0), -1);
  EXPECT_FALSE(stall.empty());
  std::ofstream(gate) << "go\n";
}

// This process started with a report: the descriptor it got reaches none of the programs it
// starts, nor does the variable, and reporting writes one byte and closes the descriptor.
TEST_F(StartReportTest, TheReportGoesOnceAndOnlyToTheStarter) {
  SocketPair report;
  const test_support::ScopedEnvironment variable(detail::kStartReportVariable,
                                                 std::to_string(report.theirs()));
  ASSERT_EQ(::fcntl(report.theirs(), F_SETFD, 0), 0);  // inherited, as across an exec
  const std::string seen = dir_.File("seen");
  PROCESS_INFORMATION info{};
  ASSERT_TRUE(CreateProcessArgvW(
      u"/bin/sh",
      {u"-c",
       Wide("printf '%s|' \"${LINGVARO_START_REPORT-none}\" > \"$1\"; "
            "if [ -e /proc/self/fd/" +
            std::to_string(report.theirs()) + " ]; then echo open >> \"$1\"; fi"),
       u"sh", Wide(seen)},
      nullptr, nullptr, &info));
  EXPECT_EQ(WaitForSingleObject(info.hProcess, INFINITE), WAIT_OBJECT_0);
  CloseHandle(info.hProcess);
  CloseHandle(info.hThread);
  std::ifstream in(seen);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "none|");
  EXPECT_EQ(std::getenv(detail::kStartReportVariable), nullptr) << "the report was taken";

  ReportStartFinished();
  bool closed = false;
  EXPECT_EQ(report.Received(&closed), std::string(1, '\1'));
  EXPECT_TRUE(closed) << "the descriptor is closed once the report is made";
  report.GiveAwayTheirs();
  ReportStartFinished();  // nothing more to say, and nothing to write to
}

// A variable that names anything but one end of a starter's socket pair (a number made up, a
// file, a pipe, a connection to a display server's named socket, a network connection) is never
// written to, and what it names is left open as it was; the variable goes either way.
TEST_F(StartReportTest, AVariableNamingNoStartersSocketLeavesItAlone) {
  int pipe_ends[2] = {-1, -1};
  ASSERT_EQ(::pipe2(pipe_ends, O_CLOEXEC | O_NONBLOCK), 0);
  const std::string file = dir_.File("file");
  std::ofstream(file) << "content";
  const int file_fd = ::open(file.c_str(), O_WRONLY | O_CLOEXEC);
  ASSERT_GE(file_fd, 0);
  const test_support::ListenedConnection display(dir_.File("display"));
  const test_support::ListenedConnection network("");
  ASSERT_TRUE(display.ok());
  ASSERT_TRUE(network.ok());
  for (const std::string& value :
       {std::string("x"), std::string("-1"), std::to_string(pipe_ends[1]) + "x",
        std::to_string(file_fd), std::to_string(pipe_ends[1]), std::to_string(display.client()),
        std::to_string(network.client())}) {
    SCOPED_TRACE(value);
    testing::ResetLayer();
    const test_support::ScopedEnvironment variable(detail::kStartReportVariable, value);
    EXPECT_EQ(detail::TakeInheritedStartReport(), -1);
    EXPECT_EQ(std::getenv(detail::kStartReportVariable), nullptr);
    ReportStartFinished();
  }
  char byte = 0;
  EXPECT_EQ(::read(pipe_ends[0], &byte, 1), -1);  // nothing arrived (the read end is empty)
  std::ifstream in(file);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "content");
  for (const test_support::ListenedConnection* connection : {&display, &network}) {
    EXPECT_FALSE(connection->HeardOf()) << "written to or closed";
    EXPECT_EQ(::fcntl(connection->client(), F_GETFD), 0) << "its flags were changed";
  }
  for (int fd : {pipe_ends[0], pipe_ends[1], file_fd})
    ::close(fd);
}

}  // namespace
}  // namespace win
