// The translator program and the termination signals as a desktop and a shell deliver them. A
// program started with nohup, or in the background of a script, keeps the signal the shell set
// to be ignored: the terminal's hang-up, or a Ctrl+C meant for the script, does not end it. And a
// SIGTERM that comes while a box is open under a window manager ends the box with the program,
// which exits with 0 and with what the user set before kept in its settings.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/main_window/x11_translator_process.h"
#include "tests/support/x11/openbox.h"

// The X headers' macros clash with the test framework's names: they come last.
#include <X11/keysym.h>

namespace app::testing {
namespace {

// The signals a process ignores and catches, from the kernel's account of it.
struct Dispositions {
  std::uint64_t ignored = 0;
  std::uint64_t caught = 0;
  static std::uint64_t Bit(int signal) { return std::uint64_t{1} << (signal - 1); }
  bool Ignores(int signal) const { return (ignored & Bit(signal)) != 0; }
  bool Catches(int signal) const { return (caught & Bit(signal)) != 0; }
};

Dispositions DispositionsOf(pid_t pid) {
  Dispositions found;
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    std::istringstream fields(line);
    std::string name;
    std::string mask;
    fields >> name >> mask;
    if (name == "SigIgn:")
      found.ignored = std::stoull(mask, nullptr, 16);
    else if (name == "SigCgt:")
      found.caught = std::stoull(mask, nullptr, 16);
  }
  return found;
}

// How the shell started the program, and the signal it set to be ignored.
struct LaunchCase {
  const char* name;
  std::vector<std::string> launcher;
  int ignored;
};

void PrintTo(const LaunchCase& launch, std::ostream* out) {
  *out << launch.name;
}

class ShellIgnoredSignalTest : public TranslatorProcessTest,
                               public ::testing::WithParamInterface<LaunchCase> {};

TEST_P(ShellIgnoredSignalTest, TheIgnoredSignalStaysIgnoredAndTheOthersEndTheProgram) {
  const LaunchCase& launch = GetParam();
  ASSERT_NO_FATAL_FAILURE(StartTranslator("", launch.launcher));
  const Dispositions found = DispositionsOf(translator_.pid());
  EXPECT_TRUE(found.Ignores(launch.ignored)) << "the program took the signal the shell ignored";
  EXPECT_FALSE(found.Catches(launch.ignored));
  for (int other : {SIGTERM, SIGINT, SIGHUP}) {
    if (other != launch.ignored) {
      EXPECT_TRUE(found.Catches(other)) << "signal " << other;
    }
  }

  ASSERT_EQ(kill(translator_.pid(), launch.ignored), 0);
  ASSERT_TRUE(OpenMainMenu(XK_f)) << "the program did not go on after the ignored signal";
  peer_->PressKey(XK_Escape);
  ASSERT_EQ(kill(translator_.pid(), SIGTERM), 0);
  ExpectEndsWithZero();
}

INSTANTIATE_TEST_SUITE_P(
    Launchers, ShellIgnoredSignalTest,
    ::testing::Values(
        LaunchCase{"Nohup", {"nohup"}, SIGHUP},
        // A script's background job: the shell ignores SIGINT for it.
        LaunchCase{"BackgroundOfAScript", {"/bin/sh", "-c", "trap '' INT; exec \"$0\""}, SIGINT}),
    [](const auto& info) { return info.param.name; });

// Under a window manager, as a user's desktop runs it.
class BoxOpenSignalTest : public TranslatorProcessTest {
 protected:
  void SetUp() override {
    TranslatorProcessTest::SetUp();
    if (IsSkipped() || HasFatalFailure())
      return;
    ASSERT_TRUE(manager_.Start(DisplayName())) << manager_.error();
  }

  // File › Save Results to a place nobody may write: the save fails, and the box that says so,
  // which has no owner, shows.
  void OpenTheSaveFailedBox() {
    ASSERT_TRUE(OpenMainMenu(XK_f)) << "no File menu";
    peer_->PressKey(XK_End);  // Exit
    peer_->PressKey(XK_Up);   // Save Results
    peer_->PressKey(XK_Return);
    ASSERT_TRUE(WaitFor([&] { return Managed(kSaveTitle).has_value(); })) << "no save dialog";
    peer_->TypeAscii("/proc/nope.txt");
    peer_->PressKey(XK_Return);
    ASSERT_TRUE(WaitFor([&] { return Managed(kBoxTitle).has_value(); })) << "no box";
  }

  // The save dialog's and the box's titles in English.
  static constexpr const char* kSaveTitle = "Save Results";
  static constexpr const char* kBoxTitle = "Notice";

  lingvaro::testing::Openbox manager_;
};

TEST_F(BoxOpenSignalTest, ATerminationSignalEndsTheBoxAndTheProgramWithItsSettingsSaved) {
  ASSERT_NO_FATAL_FAILURE(StartTranslator());
  ASSERT_NO_FATAL_FAILURE(ChooseEnglish());
  ASSERT_NO_FATAL_FAILURE(OpenTheSaveFailedBox());

  ASSERT_EQ(kill(translator_.pid(), SIGTERM), 0);
  ExpectEndsWithZero();
  EXPECT_EQ(StoredLanguage(), u"1");
  std::vector<std::string> store_folder;
  for (const auto& entry : std::filesystem::directory_iterator(home_.File("config/lingvaro")))
    store_folder.push_back(entry.path().filename().string());
  EXPECT_EQ(store_folder, std::vector<std::string>{"user.registry"})
      << "no copy or work file of a write cut short";
}

}  // namespace
}  // namespace app::testing
