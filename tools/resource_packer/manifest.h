// The resource manifest: one resource a line, "<name> <type> <path>", fields separated by blanks
// or tabs. Names and types are letters, digits, '_', '-' and '.'; the path is the rest of the
// line, relative to the manifest's folder. Empty lines and lines starting with '#' are skipped.
// The type STRINGTABLE marks a string-table source (see string_table.h); any other type is a
// custom resource whose bytes are the file's. Names and types are matched without regard to
// letter case, and a name may appear only once per type.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace resource_packer {

struct ManifestEntry {
  std::string name;
  std::string type;
  std::filesystem::path path;  // resolved against the manifest's folder
  int line = 0;
};

bool IsStringTable(const ManifestEntry& entry);

// Raises PackError for a malformed line or a repeated name and type.
std::vector<ManifestEntry> ParseManifest(std::string_view text, const std::string& fileName,
                                         const std::filesystem::path& folder);

}  // namespace resource_packer
