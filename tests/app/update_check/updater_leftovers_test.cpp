// What an updater that ended midway left in the program folder, and its removal when the
// translator starts: only what no updater and no download uses any more.
#include "app/startup/updater_leftovers.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "core/platform_services.h"
#include "platform/base/reset.h"
#include "platform/system/leftover_files.h"
#include "tests/support/child_process.h"
#include "tests/support/scoped_temp_dir.h"
#include "tests/support/utf8_text.h"

namespace app {
namespace {

constexpr char kHeldPartial[] = "tmp.tmp.partial-0123456789abcdef";

class UpdaterLeftoversTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"lingvaro", "notes.txt", "tmp.tmp", "tmp.sig", "lingvaro.backup",
                             kHeldPartial, "tmp.sig.partial-fedcba9876543210", "renovix.part"}) {
      std::ofstream(folder_.File(name)) << name;
    }
  }
  void TearDown() override { win::detail::RunResetHooks(); }

  void DeleteLeftovers() {
    DeleteUpdaterLeftovers(files_, test_support::Utf16(folder_.path().string()), u"lingvaro");
  }

  test_support::ScopedTempDir folder_;
  core::PlatformFileSystem files_;
};

TEST_F(UpdaterLeftoversTest, WhatAKilledUpdaterLeftGoesAndNothingElse) {
  std::ofstream(folder_.File("renovix")) << "updater";
  DeleteLeftovers();
  EXPECT_EQ(folder_.Names(), (std::vector<std::string>{"lingvaro", "notes.txt"}));
}

// An updater that still runs (the user started the translator again while it downloads) keeps
// its download, signature and backup, and its running download keeps its partial file; the
// partial file of a download it gave up goes. Once it has ended, everything goes.
TEST_F(UpdaterLeftoversTest, WhatARunningUpdaterUsesStays) {
  const std::string updater = folder_.File("renovix");
  std::filesystem::copy_file("/bin/sh", updater);
  const std::string gate = folder_.File("gate");
  ASSERT_EQ(::mkfifo(gate.c_str(), 0600), 0);
  test_support::ChildProcess running;
  ASSERT_TRUE(running.Start(updater, {"-c", "read line < \"$0\"", gate}, {}));
  for (;;) {  // it runs once its executable shows in /proc
    struct stat executable {
    }, file{};
    if (::stat(("/proc/" + std::to_string(running.pid()) + "/exe").c_str(), &executable) == 0 &&
        ::stat(updater.c_str(), &file) == 0 && executable.st_ino == file.st_ino) {
      break;
    }
    std::this_thread::yield();
  }
  const int download = ::open(folder_.File(kHeldPartial).c_str(), O_WRONLY | O_CLOEXEC);
  ASSERT_GE(download, 0);
  ASSERT_TRUE(win::detail::HoldNewFile(download));

  DeleteLeftovers();
  EXPECT_EQ(folder_.Names(),
            (std::vector<std::string>{"gate", "lingvaro", "lingvaro.backup", "notes.txt", "renovix",
                                      "tmp.sig", "tmp.tmp", kHeldPartial}));

  std::ofstream(gate) << "end\n";
  pollfd ended{running.end_fd(), POLLIN, 0};
  ASSERT_EQ(::poll(&ended, 1, -1), 1);
  ASSERT_TRUE(running.EndStatus().has_value());
  ::close(download);
  DeleteLeftovers();
  EXPECT_EQ(folder_.Names(), (std::vector<std::string>{"gate", "lingvaro", "notes.txt"}));
}

// In a program folder that several users share, the files of another user's update stay.
TEST_F(UpdaterLeftoversTest, AnotherUsersFilesStay) {
  if (::geteuid() != 0)
    GTEST_SKIP() << "giving files to another user needs the superuser";
  for (const char* name : {"tmp.tmp", "tmp.sig", "lingvaro.backup", kHeldPartial})
    ASSERT_EQ(::chown(folder_.File(name).c_str(), 65534, 65534), 0);
  DeleteLeftovers();
  EXPECT_EQ(folder_.Names(), (std::vector<std::string>{"lingvaro", "lingvaro.backup", "notes.txt",
                                                       "tmp.sig", "tmp.tmp", kHeldPartial}));
}

}  // namespace
}  // namespace app
