/*
 * Checks two fates of a picture: removed with its object after a pass, and left in place in a
 * chosen folder. The object lives in an inner scope, so its destructor has run before the test
 * looks at the disk.
 */
#include "tests/support/screenshot_file.h"

#include <stdlib.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/scoped_temp_dir.h"

namespace test_support {
namespace {

void Draw(const std::string& path) {
  // The temporary stream closes at the end of this statement, so the file is complete when Draw
  // returns.
  std::ofstream(path, std::ios::binary) << "picture";
}

TEST(ScreenshotFileTest, APassingTestsPictureGoesWithIt) {
  std::string path;
  {
    const ScreenshotFile file("passing.png");
    path = file.path();
    EXPECT_EQ(path, ::testing::TempDir() + "passing.png");
    Draw(path);
  }
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(ScreenshotFileTest, AChosenFolderKeepsThePicture) {
  const ScopedTempDir chosen;
  ASSERT_EQ(::setenv("LINGVARO_PNG_DIR", chosen.path().c_str(), 1), 0);
  {
    const ScreenshotFile file("kept.png");
    EXPECT_EQ(file.path(), chosen.File("kept.png"));
    Draw(file.path());
  }
  ::unsetenv("LINGVARO_PNG_DIR");
  EXPECT_TRUE(std::filesystem::exists(chosen.File("kept.png")));
}

}  // namespace
}  // namespace test_support
