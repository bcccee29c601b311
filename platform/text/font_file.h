// The bytes of a font file, mapped once for every face and size that reads them: FreeType opens a
// face per size, and a mapping of its own per face would put the same pages in memory again for
// each (the Chinese interface face alone is 5 MB).
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "platform/system/file_mapping.h"

namespace win::detail::text {

class FontFile {
 public:
  // The shared mapping of the file at `path` (a file-system path), kept while any face holds it;
  // null when the file cannot be opened, is empty or is not a regular file.
  static std::shared_ptr<const FontFile> Open(const std::string& path);

  const unsigned char* data() const { return mapping_.data(); }
  std::size_t size() const { return mapping_.size(); }

  FontFile(int fd, std::size_t size) : mapping_(fd, size) {}
  bool ok() const { return mapping_.ok(); }

 private:
  FileMapping mapping_;
};

}  // namespace win::detail::text
