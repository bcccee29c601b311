/*
 * Makes a uniquely named folder on construction and deletes its whole tree on destruction. The
 * listing is sorted because a directory iterator gives no fixed order.
 */
#include "tests/support/scoped_temp_dir.h"

#include <stdlib.h>

#include <algorithm>
#include <stdexcept>
#include <system_error>

namespace test_support {

ScopedTempDir::ScopedTempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "lingvaro-test-XXXXXX").string();
  // mkdtemp writes the final name into this buffer, so it is the real path only after the call.
  if (!::mkdtemp(pattern.data()))
    throw std::runtime_error("cannot create a temporary folder");
  path_ = pattern;
}

ScopedTempDir::~ScopedTempDir() {
  std::error_code error;
  // A test may have taken rights away from the folder, and without them its entries could not be
  // listed or removed.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, error);
  std::filesystem::remove_all(path_, error);
}

std::vector<std::string> ScopedTempDir::Names() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(path_))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace test_support
