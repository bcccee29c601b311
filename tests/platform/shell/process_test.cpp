/*
 * Starts programs through CreateProcessArgvW and follows them by their handles: waiting, exit
 * code, start-up show state and failures. Most tests that really run something let /bin/sh write
 * what it received into a file in a temporary folder, and read the file once the wait is over. The
 * others switch recording on, so that a start is only noted. Recording and planned failures are
 * state shared by the process, so the reset hooks run before and after each test.
 */
#include "platform/shell/process.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/base/reset.h"
#include "platform/shell/shell_testing.h"
#include "platform/system/code_pages.h"
#include "platform/system/last_error.h"
#include "tests/support/scoped_temp_dir.h"

namespace win {
namespace {

// These tests start /bin/sh, a harmless stand-in for the translator, with recording off.
class ProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    detail::RunResetHooks();
    // Set after the reset, so that the reset cannot undo it.
    testing::RecordShell(false);
  }
  void TearDown() override { detail::RunResetHooks(); }

  std::u16string Wide(const std::string& text) const { return MultiByteToWide(text, CP_UTF8); }
  // A file that is missing reads as empty text.
  static std::string Read(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // Runs sh with a script and arguments; returns its exit code.
  DWORD RunShell(const std::string& script, const std::vector<std::u16string>& arguments,
                 const STARTUPINFOW* startup) {
    // After -c and the script, sh takes the next word as $0. The extra "sh" fills that place, so
    // the caller's first argument arrives as $1.
    std::vector<std::u16string> argv = {u"-c", Wide(script), u"sh"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    PROCESS_INFORMATION info{};
    // These are EXPECTs because ASSERT works only in functions that return nothing.
    EXPECT_TRUE(CreateProcessArgvW(u"/bin/sh", argv, nullptr, startup, &info));
    // The wait comes first: a program still running would give STILL_ACTIVE instead of its exit
    // code.
    EXPECT_EQ(WaitForSingleObject(info.hProcess, INFINITE), WAIT_OBJECT_0);
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeProcess(info.hProcess, &code));
    EXPECT_TRUE(CloseHandle(info.hProcess));
    // A start hands out two handles, process and thread, and the caller has to close both.
    EXPECT_TRUE(CloseHandle(info.hThread));
    return code;
  }

  test_support::ScopedTempDir dir_;
};

TEST_F(ProcessTest, ArgumentsArriveAsGivenWithoutAnyShellReadingThem) {
  const std::string out = dir_.File("out");
  const std::u16string tricky = u"a b; rm -rf \"x\" $(y) `z` 'q' \\ %PATH%";
  // The text is passed as data to printf '%s', so its "%" and backslash are not read as a format.
  // The exit code 3 shows that the script's own code comes back.
  EXPECT_EQ(RunShell("printf '%s' \"$1\" > \"$2\"; exit 3", {tricky, Wide(out)}, nullptr), 3u);
  EXPECT_EQ(Wide(Read(out)), tricky);
}

TEST_F(ProcessTest, StartUpShowStateReachesTheProgramOnlyWhenGiven) {
  const std::string out = dir_.File("show");
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  // The flag makes wShowWindow count; without it the field is ignored.
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = 2;  // minimised
  RunShell("printf '%s' \"$LINGVARO_SHOW_WINDOW\" > \"$1\"", {Wide(out)}, &startup);
  EXPECT_EQ(Read(out), "2");

  // A state this program was started with is not handed on by itself.
  ::setenv("LINGVARO_SHOW_WINDOW", "7", 1);
  STARTUPINFOW own;
  // The program's own show state is read from the environment variable set just above.
  GetStartupInfoW(&own);
  EXPECT_EQ(own.dwFlags & STARTF_USESHOWWINDOW, STARTF_USESHOWWINDOW);
  EXPECT_EQ(own.wShowWindow, 7);
  // ${NAME-none} gives "none" only if the variable is not set at all, so an empty value handed on
  // would show too. The variable is still 7 in this process while sh runs.
  RunShell("printf '%s' \"${LINGVARO_SHOW_WINDOW-none}\" > \"$1\"", {Wide(out)}, nullptr);
  ::unsetenv("LINGVARO_SHOW_WINDOW");
  EXPECT_EQ(Read(out), "none");
  GetStartupInfoW(&own);
  // With the variable gone the flag is gone as well, so the state is looked up on each call, not
  // kept from the first.
  EXPECT_EQ(own.dwFlags, 0u);
}

TEST_F(ProcessTest, WaitTimesOutWhileTheProgramRuns) {
  // Opening a FIFO for reading waits for a writer, so sh cannot end before the test opens the
  // other end. That makes the timeout below certain and not a matter of speed.
  const std::string fifo = dir_.File("gate");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  PROCESS_INFORMATION info{};
  ASSERT_TRUE(CreateProcessArgvW(u"/bin/sh", {u"-c", u"read line < \"$1\"", u"sh", Wide(fifo)},
                                 nullptr, nullptr, &info));
  // A wait of 0 only asks for the state and returns at once.
  EXPECT_EQ(WaitForSingleObject(info.hProcess, 0), WAIT_TIMEOUT);
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeProcess(info.hProcess, &code));
  EXPECT_EQ(code, STILL_ACTIVE);
  // Opening for writing waits in turn until sh has the FIFO open. The unnamed stream closes at the
  // end of the statement, which sends the line.
  std::ofstream(fifo) << "go\n";  // lets the program end
  EXPECT_EQ(WaitForSingleObject(info.hProcess, INFINITE), WAIT_OBJECT_0);
  CloseHandle(info.hProcess);
  CloseHandle(info.hThread);
}

TEST_F(ProcessTest, MissingOrNonExecutableProgramFails) {
  PROCESS_INFORMATION info{};
  EXPECT_FALSE(CreateProcessArgvW(Wide(dir_.File("missing")).c_str(), {}, nullptr, nullptr, &info));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  // The file is created without permission to execute, so it is found but refused, with a
  // different error from the missing one.
  std::ofstream(dir_.File("plain")) << "not a program";
  EXPECT_FALSE(CreateProcessArgvW(Wide(dir_.File("plain")).c_str(), {}, nullptr, nullptr, &info));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  // A start that failed is not listed as a start.
  EXPECT_TRUE(testing::ProcessStarts().empty());
}

TEST_F(ProcessTest, RecordingStartsNothingAndRecordsTheStart) {
  testing::RecordShell(true);
  STARTUPINFOW startup{};
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = 2;
  PROCESS_INFORMATION info{};
  ASSERT_TRUE(
      CreateProcessArgvW(u"/opt/lingvaro/lingvaro", {u"UP"}, u"/opt/lingvaro", &startup, &info));
  // A recorded start has no program behind it, and its handle counts as finished at once, so code
  // that waits for it does not hang.
  EXPECT_EQ(WaitForSingleObject(info.hProcess, 0), WAIT_OBJECT_0);
  auto starts = testing::ProcessStarts();
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0].program, u"/opt/lingvaro/lingvaro");
  EXPECT_EQ(starts[0].arguments, std::vector<std::u16string>{u"UP"});
  EXPECT_EQ(starts[0].directory, u"/opt/lingvaro");
  EXPECT_EQ(starts[0].show, 2);
  CloseHandle(info.hProcess);
  CloseHandle(info.hThread);
}

// A test of a program's start can let programs run while the shell keeps recording, so that no
// desktop opener starts.
TEST_F(ProcessTest, StartsCanRunWhileTheShellRecords) {
  testing::RecordShell(true);
  // Lifts the recording for programs alone, after the line above has switched it on for the whole
  // shell.
  testing::RecordProcessStarts(false);
  const std::string out = dir_.File("ran");
  EXPECT_EQ(RunShell("printf ran > \"$1\"", {Wide(out)}, nullptr), 0u);
  EXPECT_EQ(Read(out), "ran");
  // The start is still noted even though the program really ran.
  const auto starts = testing::ProcessStarts();
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0].program, u"/bin/sh");
}

TEST_F(ProcessTest, ATestCanMakeTheNextStartFail) {
  testing::RecordShell(true);
  testing::FailNextProcessStart(ERROR_BAD_FORMAT);
  PROCESS_INFORMATION info{};
  EXPECT_FALSE(CreateProcessArgvW(u"/opt/lingvaro/lingvaro", {u"UP"}, nullptr, nullptr, &info));
  EXPECT_EQ(GetLastError(), ERROR_BAD_FORMAT);
  // The planned failure leaves no record, so the count of 1 below comes from the second start
  // alone.
  EXPECT_TRUE(testing::ProcessStarts().empty());

  ASSERT_TRUE(CreateProcessArgvW(u"/opt/lingvaro/lingvaro", {u"UP"}, nullptr, nullptr, &info))
      << "only the next start fails";
  EXPECT_EQ(testing::ProcessStarts().size(), 1u);
  CloseHandle(info.hProcess);
  CloseHandle(info.hThread);
}

}  // namespace
}  // namespace win
