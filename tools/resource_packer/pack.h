// One run of the packer: reads a manifest and the files it lists and produces the generated
// source and the list of files it read (for the build's dependency tracking).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace resource_packer {

struct PackResult {
  std::string source;
  std::vector<std::filesystem::path> inputs;  // the manifest and every listed file
};

// Raises PackError for any fault in the manifest or the listed files.
PackResult Pack(const std::filesystem::path& manifest);

}  // namespace resource_packer
