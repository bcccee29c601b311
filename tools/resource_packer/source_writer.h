// Writes the generated C++ source that links a program's resources: the bytes of each custom
// resource, the string-table texts, and a static registration with the framework.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/resource_packer/string_table.h"

namespace resource_packer {

struct PackedResource {
  std::string name;
  std::string type;
  std::vector<std::uint8_t> bytes;
};

std::string WriteSource(const std::vector<PackedResource>& resources,
                        const std::vector<StringEntry>& strings);

}  // namespace resource_packer
