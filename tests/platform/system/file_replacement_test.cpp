// Replacing a file's content as a whole, and the full-disk and flush faults of the test API.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/reset.h"
#include "platform/system/files.h"
#include "platform/system/last_error.h"
#include "platform/system/path_text.h"
#include "platform/system/system_testing.h"
#include "tests/support/scoped_temp_dir.h"

namespace win {
namespace {

// Each test gets a fresh fixture and so a folder of its own. Put and Get go through the standard
// streams and only Replace calls the layer, so the content is judged independently of the code
// under test.
class FileReplacementTest : public ::testing::Test {
 protected:
  // The disk-space limit and the flush fault belong to no fixture object; without this reset a
  // fault set by one test would reach the next.
  void TearDown() override { detail::RunResetHooks(); }

  std::u16string Path(const std::string& name) const {
    return detail::WideFromPath(dir_.File(name));
  }
  void Put(const std::string& name, const std::string& content) const {
    std::ofstream(dir_.File(name), std::ios::binary) << content;
  }
  std::string Get(const std::string& name) const {
    // A file that cannot be opened reads as an empty string, so an expected "" does not prove that
    // the file exists; Names settles that.
    std::ifstream in(dir_.File(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  BOOL Replace(const std::string& name, const std::string& content) const {
    // The length is passed on its own, so an empty string is a valid write of zero bytes.
    return ReplaceFileContentW(Path(name).c_str(), content.data(),
                               static_cast<DWORD>(content.size()));
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path()))
      names.push_back(entry.path().filename().string());
    // A directory iterator gives its entries in no fixed order; sorting makes the list comparable.
    std::sort(names.begin(), names.end());
    return names;
  }
  unsigned ModeOf(const std::string& name) const {
    struct stat st {};
    ::stat(dir_.File(name).c_str(), &st);
    // The mask drops the file type and keeps the permission, set-ID and sticky bits.
    return st.st_mode & 07777;
  }

  test_support::ScopedTempDir dir_;
};

TEST_F(FileReplacementTest, CreatesOrReplacesTheWholeContent) {
  ASSERT_TRUE(Replace("f", "first"));
  EXPECT_EQ(Get("f"), "first");
  // Shorter than the content before it: bytes left over from "first" would show as "2irst".
  ASSERT_TRUE(Replace("f", "2"));
  EXPECT_EQ(Get("f"), "2");
  ASSERT_TRUE(Replace("f", ""));
  EXPECT_EQ(Get("f"), "");
  EXPECT_EQ(Names(), std::vector<std::string>{"f"});  // no temporary file stays behind
}

TEST_F(FileReplacementTest, TheNewContentKeepsTheOldFilesPermissions) {
  // A newly made file would take its mode from the defaults and the umask, so the modes tried here
  // show whether the old one was carried over.
  for (unsigned mode : {0640u, 0755u, 0600u}) {
    Put("f", "old");
    ASSERT_EQ(::chmod(dir_.File("f").c_str(), mode), 0);
    ASSERT_TRUE(Replace("f", "new"));
    EXPECT_EQ(ModeOf("f"), mode) << std::oct << mode;
  }
}

TEST_F(FileReplacementTest, ASymbolicLinkStaysAndTheFileItNamesIsReplaced) {
  Put("real", "old");
  std::filesystem::create_symlink(dir_.File("real"), dir_.File("link"));
  ASSERT_TRUE(Replace("link", "new"));
  // is_symlink looks at the name itself: a rename onto "link" would have put a regular file there
  // and left "real" old.
  EXPECT_TRUE(std::filesystem::is_symlink(dir_.File("link")));
  EXPECT_EQ(Get("real"), "new");
}

TEST_F(FileReplacementTest, FoldersAndMissingFoldersAreRefused) {
  std::filesystem::create_directory(dir_.File("folder"));
  EXPECT_FALSE(Replace("folder", "x"));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_TRUE(std::filesystem::is_directory(dir_.File("folder")));
  EXPECT_FALSE(Replace("missing/f", "x"));
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

TEST_F(FileReplacementTest, AFileTheUserMayNotChangeIsRefused) {
  if (::geteuid() == 0)
    GTEST_SKIP() << "the superuser may change every file";
  Put("f", "old");
  ASSERT_EQ(::chmod(dir_.File("f").c_str(), 0444), 0);
  EXPECT_FALSE(Replace("f", "new"));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_EQ(Get("f"), "old");
}

struct FaultCase {
  const char* name;
  // std::nullopt means no limit, 0 that not even the first byte fits.
  std::optional<std::uint64_t> disk_space;
  bool flush_fails;
  DWORD error;
};

class ReplacementFaultTest : public FileReplacementTest,
                             public ::testing::WithParamInterface<FaultCase> {};

TEST_P(ReplacementFaultTest, TheOldContentStaysWhole) {
  const FaultCase& c = GetParam();
  Put("f", "the old content");
  testing::SetDiskSpaceLeft(c.disk_space);
  testing::SetFileFlushesFail(c.flush_fails);
  // These are 42 bytes, so with room for 10 the write stops part way.
  EXPECT_FALSE(Replace("f", "the new content, longer than the room left"));
  EXPECT_EQ(GetLastError(), c.error);
  EXPECT_EQ(Get("f"), "the old content");
  // The unfinished new content must be removed on the way out of a failure too.
  EXPECT_EQ(Names(), std::vector<std::string>{"f"});
}

INSTANTIATE_TEST_SUITE_P(Faults, ReplacementFaultTest,
                         ::testing::Values(FaultCase{"DiskFull", 0, false, ERROR_DISK_FULL},
                                           FaultCase{"DiskFullPartWay", 10, false, ERROR_DISK_FULL},
                                           FaultCase{"FlushFails", std::nullopt, true,
                                                     ERROR_WRITE_FAULT}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FileReplacementTest, WriteFileTakesWhatFitsOnAFullDisk) {
  HANDLE h = CreateFileW(Path("f").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  // Four of the six bytes below fit, so the call fails and still reports 4 written.
  testing::SetDiskSpaceLeft(4);
  DWORD written = 0;
  EXPECT_FALSE(WriteFile(h, "abcdef", 6, &written, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_DISK_FULL);
  EXPECT_EQ(written, 4u);
  // The first write used up the room, so this one gets nothing in.
  EXPECT_FALSE(WriteFile(h, "g", 1, &written, nullptr));
  EXPECT_EQ(written, 0u);
  testing::SetDiskSpaceLeft(std::nullopt);
  // With the limit lifted the handle goes on at position 4, which makes "abcd" and "g" the "abcdg"
  // read at the end.
  EXPECT_TRUE(WriteFile(h, "g", 1, &written, nullptr));
  testing::SetFileFlushesFail(true);
  EXPECT_FALSE(FlushFileBuffers(h));
  EXPECT_EQ(GetLastError(), ERROR_WRITE_FAULT);
  testing::SetFileFlushesFail(false);
  EXPECT_TRUE(FlushFileBuffers(h));
  CloseHandle(h);
  EXPECT_EQ(Get("f"), "abcdg");
}

TEST_F(FileReplacementTest, TheLayersResetGivesTheDiskItsRoomBack) {
  testing::SetDiskSpaceLeft(0);
  testing::SetFileFlushesFail(true);
  // The same call as in TearDown, made early so that its effect can be seen.
  detail::RunResetHooks();
  EXPECT_TRUE(Replace("f", "fits"));
  EXPECT_EQ(Get("f"), "fits");
}

}  // namespace
}  // namespace win
