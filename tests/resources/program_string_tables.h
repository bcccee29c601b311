// The interface-text tables that resources/manifest.txt lists, read with the resource packer's
// own readers, so that the tests see the texts exactly as the build packs them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tools/resource_packer/string_table.h"

namespace resources_test {

// The address the data tests fill in for the contact line's build value.
inline constexpr char kTestContactEmail[] = "contact@example.org";

struct ProgramStringTable {
  std::filesystem::path file;
  std::vector<resource_packer::StringEntry> entries;
};

std::filesystem::path ProgramManifest();

// Every STRINGTABLE resource of the program's manifest, in manifest order; `contactEmail` is the
// value of the contact address.
std::vector<ProgramStringTable> ReadProgramStringTables(const std::string& contactEmail);

// All texts of all tables by identifier.
std::map<std::uint32_t, std::u16string> ProgramTexts(const std::string& contactEmail);

}  // namespace resources_test
