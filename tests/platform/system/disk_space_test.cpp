/*
 * Compares GetDiskFreeSpaceExW with what statvfs says about the same temporary folder, then checks
 * the errors for paths that do not exist.
 */
#include "platform/system/disk_space.h"

#include <sys/statvfs.h>

#include <gtest/gtest.h>

#include <fstream>

#include "platform/system/last_error.h"
#include "platform/system/path_text.h"
#include "tests/support/scoped_temp_dir.h"

namespace win {
namespace {

// The layer's answer is the file system's own, taken through a folder or a file in it.
TEST(DiskSpaceTest, TellsTheFreeAndTotalBytesOfTheFolderFileSystem) {
  test_support::ScopedTempDir folder;
  std::ofstream(folder.File("file")) << "x";
  struct statvfs info {};
  ASSERT_EQ(::statvfs(folder.path().c_str(), &info), 0);
  // f_blocks counts units of f_frsize, not of f_bsize. The product is taken in 64 bits so that a
  // large disk does not overflow it.
  const std::uint64_t total = std::uint64_t{info.f_frsize} * info.f_blocks;

  for (const std::string& path : {folder.path().string(), folder.File("file")}) {
    SCOPED_TRACE(path);
    ULARGE_INTEGER available, all, free_in_all;
    ASSERT_TRUE(
        GetDiskFreeSpaceExW(detail::WideFromPath(path).c_str(), &available, &all, &free_in_all));
    EXPECT_EQ(all.QuadPart, total);
    // Other programs may write to the disk between the two calls, so only the total is compared
    // exactly. The free counts are checked by their order: what the user may use, what is free,
    // the whole.
    EXPECT_LE(available.QuadPart, free_in_all.QuadPart);
    EXPECT_LE(free_in_all.QuadPart, all.QuadPart);
    // Each of the outputs may be left out.
    EXPECT_TRUE(GetDiskFreeSpaceExW(detail::WideFromPath(path).c_str(), nullptr, nullptr, nullptr));
  }
}

TEST(DiskSpaceTest, AFolderThatIsNotThereIsReported) {
  test_support::ScopedTempDir folder;
  ULARGE_INTEGER available;
  SetLastError(ERROR_SUCCESS);
  EXPECT_FALSE(GetDiskFreeSpaceExW(detail::WideFromPath(folder.File("missing/below")).c_str(),
                                   &available, nullptr, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
  // An empty path counts as not found; it does not stand for the current folder.
  EXPECT_FALSE(GetDiskFreeSpaceExW(u"", &available, nullptr, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
  EXPECT_FALSE(GetDiskFreeSpaceExW(nullptr, &available, nullptr, nullptr));
}

}  // namespace
}  // namespace win
