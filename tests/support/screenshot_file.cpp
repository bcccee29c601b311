/*
 * Fixes the picture's path at construction and settles its fate in the destructor, from kept_ and
 * the current test's result.
 */
#include "tests/support/screenshot_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>

namespace test_support {

namespace {

const char* ChosenFolder() {
  // A variable that is set but empty counts as unset.
  const char* folder = std::getenv("LINGVARO_PNG_DIR");
  return folder && *folder ? folder : nullptr;
}

}  // namespace

ScreenshotFile::ScreenshotFile(const std::string& name) : kept_(ChosenFolder() != nullptr) {
  path_ = kept_ ? std::string(ChosenFolder()) + "/" + name : ::testing::TempDir() + name;
}

ScreenshotFile::~ScreenshotFile() {
  if (kept_)
    return;
  std::error_code error;
  if (!::testing::Test::HasFailure()) {
    // A picture that was never drawn is no error here: remove just returns false.
    std::filesystem::remove(path_, error);
  } else if (std::filesystem::exists(path_, error)) {
    std::cout << "The screenshot of the failed test is kept as " << path_ << "\n";
  }
}

}  // namespace test_support
