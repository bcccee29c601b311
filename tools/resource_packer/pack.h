// One run of the packer: reads a manifest and the files it lists and produces the generated
// source and the list of files it read (for the build's dependency tracking).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tools/resource_packer/string_table.h"

namespace resource_packer {

struct PackResult {
  std::string source;
  std::vector<std::filesystem::path> inputs;  // the manifest and every listed file
};

// Raises PackError for any fault in the manifest or the listed files. String tables take the
// build values they name from `values`.
PackResult Pack(const std::filesystem::path& manifest, const BuildValues& values = {});

}  // namespace resource_packer
