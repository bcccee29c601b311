// What the drawn file dialog shows of the file system: a folder's entries and the paths around
// it. Paths are UTF-16 with '/'.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace win::detail {

struct FolderEntry {
  std::u16string name;
  bool folder = false;
  std::uint64_t size = 0;     // bytes, files only
  std::int64_t modified = 0;  // seconds since 1970
};

// The folders and those files of `folder` whose names match `patterns` (see MatchesPatterns),
// folders first, each part sorted by name without letter case. Names beginning with '.' are
// hidden unless `show_hidden`. A link counts as what it leads to. Empty when the folder cannot be
// read.
std::vector<FolderEntry> ListFolder(const std::u16string& folder, std::u16string_view patterns,
                                    bool show_hidden);

// The user's home folder, else the root.
std::u16string HomeFolder();
// The program's working folder, else the home folder.
std::u16string WorkingFolder();

// `typed` as a full path: relative to `base`, "~" and "~/..." in the home folder; "." and ".."
// steps and repeated or final '/' taken out ("/a/./b/../c/" -> "/a/c").
std::u16string ResolvePath(const std::u16string& base, const std::u16string& typed);

// The folder above; the root stays itself.
std::u16string ParentFolder(const std::u16string& folder);

// The root and each folder down to `folder`: "/", "/home", "/home/ann".
std::vector<std::u16string> FolderChain(const std::u16string& folder);

}  // namespace win::detail
