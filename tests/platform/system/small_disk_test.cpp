// A file with two names replaced on a real, nearly full disk: a small ext4 image without extents
// (so that no space can be reserved), mounted through a loop device. Where the machine does not
// let the test make and mount one (no superuser, no loop devices, no mkfs.ext4), it is skipped.
#include <poll.h>
#include <sys/statvfs.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/reset.h"
#include "platform/system/files.h"
#include "platform/system/last_error.h"
#include "platform/system/path_text.h"
#include "platform/system/system_testing.h"
#include "tests/support/child_process.h"
#include "tests/support/scoped_temp_dir.h"

namespace win {
namespace {

// Runs a system program to its end; true when it ended with 0.
bool RunProgram(const std::string& program, const std::vector<std::string>& arguments) {
  test_support::ChildProcess child;
  if (!child.Start(program, arguments, test_support::EnvironmentWithout({}), "/dev/null")) {
    return false;
  }
  pollfd ended{child.end_fd(), POLLIN, 0};
  while (::poll(&ended, 1, -1) != 1) {
  }
  const std::optional<int> status = child.EndStatus();
  return status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
}

class SmallDiskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string image = dir_.File("disk.img");
    std::filesystem::create_directory(Mounted());
    std::ofstream(image).close();
    std::filesystem::resize_file(image, 2 * 1024 * 1024);
    if (!RunProgram("mkfs.ext4", {"-q", "-F", "-O", "^extent,^has_journal,^64bit", image}) ||
        !RunProgram("mount", {"-o", "loop", image, Mounted()})) {
      GTEST_SKIP() << "this machine cannot make and mount a small ext4 image";
    }
    mounted_ = true;
  }
  void TearDown() override {
    detail::RunResetHooks();
    if (mounted_) {
      EXPECT_TRUE(RunProgram("umount", {Mounted()}));
    }
  }

  std::string Mounted() const { return dir_.File("disk"); }
  std::string OnDisk(const std::string& name) const { return Mounted() + "/" + name; }
  std::string Get(const std::string& name) const {
    std::ifstream in(OnDisk(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Fills the disk until only `left` bytes (or fewer) stay free.
  void FillLeaving(std::uint64_t left) const {
    struct statvfs disk {};
    ASSERT_EQ(::statvfs(Mounted().c_str(), &disk), 0);
    const std::uint64_t free_bytes = disk.f_bavail * disk.f_frsize;
    std::ofstream filler(OnDisk("filler"), std::ios::binary);
    const std::string block(4096, 'z');
    for (std::uint64_t written = 0; free_bytes > left && written < free_bytes - left;
         written += block.size()) {
      filler << block;
    }
  }
  BOOL Replace(const std::string& name, const std::string& content) const {
    return ReplaceFileContentW(detail::WideFromPath(OnDisk(name)).c_str(), content.data(),
                               static_cast<DWORD>(content.size()));
  }

  test_support::ScopedTempDir dir_;
  bool mounted_ = false;
};

// A 300,000-byte file with a second name, a 500,000-byte replacement. With the disk full there is
// no room even for the copy of the old content; with room for that copy only, the write in place
// runs out of space midway and the old content is written back. Both names keep the old content.
TEST_F(SmallDiskTest, AFullDiskLeavesTheOldContentUnderBothNames) {
  const std::string old_content(300000, 'o');
  const std::string new_content(500000, 'n');
  // The bytes left free, and how often the file itself is written then.
  const std::pair<std::uint64_t, int> cases[] = {{0, 0}, {360000, 2}};
  for (const auto& [left, writes_into_the_file] : cases) {
    SCOPED_TRACE(left);
    std::filesystem::remove(OnDisk("filler"));
    std::filesystem::remove(OnDisk("f"));
    std::filesystem::remove(OnDisk("g"));
    std::ofstream(OnDisk("f"), std::ios::binary) << old_content;
    std::filesystem::create_hard_link(OnDisk("f"), OnDisk("g"));
    FillLeaving(left);

    int writes = 0;
    testing::SetFileOperationObserver(
        [&](testing::FileOperation operation, const std::u16string& file) {
          if (operation == testing::FileOperation::kWrite &&
              file == detail::WideFromPath(OnDisk("g"))) {
            ++writes;
          }
        });
    EXPECT_FALSE(Replace("g", new_content));
    testing::SetFileOperationObserver(nullptr);
    EXPECT_EQ(writes, writes_into_the_file) << "the new content, then the old one back";
    EXPECT_EQ(GetLastError(), ERROR_DISK_FULL);
    EXPECT_TRUE(Get("f") == old_content);
    EXPECT_TRUE(Get("g") == old_content);
    EXPECT_TRUE(std::filesystem::equivalent(OnDisk("f"), OnDisk("g")));
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(Mounted()))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"f", "filler", "g", "lost+found"}));
  }
}

}  // namespace
}  // namespace win
