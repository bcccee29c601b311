// A fresh private folder under the system's temporary folder for one test; removed with
// everything in it when the object goes away.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace test_support {

class ScopedTempDir {
 public:
  ScopedTempDir();
  ~ScopedTempDir();
  ScopedTempDir(const ScopedTempDir&) = delete;
  ScopedTempDir& operator=(const ScopedTempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // path() / name, as text.
  std::string File(const std::string& name) const { return (path_ / name).string(); }
  // The names of the entries directly in the folder, sorted.
  std::vector<std::string> Names() const;

 private:
  std::filesystem::path path_;
};

}  // namespace test_support
