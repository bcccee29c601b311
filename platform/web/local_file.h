// Reading the local files that pages and their images come from.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace win::detail::web {

struct LocalFileContents {
  std::string bytes;
  bool truncated = false;  // the file is longer than the limit; `bytes` holds its beginning
};

// Reads at most `limit` bytes of a regular file (a path in UTF-8). Nothing for a missing or
// unreadable file, a folder, or a special file (a pipe, a device), whose reading could block
// or never end.
std::optional<LocalFileContents> ReadLocalFile(const std::string& path, std::size_t limit);

}  // namespace win::detail::web
