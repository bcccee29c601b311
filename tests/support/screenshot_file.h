// Where a test saves a picture for a look by eye. With LINGVARO_PNG_DIR set, the picture goes into
// that folder and stays. Otherwise it goes into the test's temporary folder and is removed when
// the object goes away, unless the test has failed by then: the picture then stays and the
// test's output says where.
#pragma once

#include <string>

namespace test_support {

class ScreenshotFile {
 public:
  explicit ScreenshotFile(const std::string& name);
  ~ScreenshotFile();
  ScreenshotFile(const ScreenshotFile&) = delete;
  ScreenshotFile& operator=(const ScreenshotFile&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
  bool kept_;  // in the folder the developer chose
};

}  // namespace test_support
