/*
 * Reads the manifest, then each file it lists in order, and hands the collected resources to
 * WriteSource. String tables are parsed and merged into one list, while other files are kept as
 * raw bytes. A PackError from any step leaves Pack without a result, so no partial source is
 * returned.
 */
#include "tools/resource_packer/pack.h"

#include <fstream>
#include <iterator>
#include <set>

#include "tools/resource_packer/manifest.h"
#include "tools/resource_packer/pack_error.h"
#include "tools/resource_packer/source_writer.h"
#include "tools/resource_packer/string_table.h"

namespace resource_packer {

namespace {

std::string ReadFile(const std::filesystem::path& path, const std::string& fileName, int line) {
  std::ifstream in(path, std::ios::binary);
  if (!in)
    throw PackError(fileName, line, "cannot read " + path.string());
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void AddStrings(std::vector<StringEntry>& all, std::set<std::uint32_t>& ids,
                std::vector<StringEntry> table, const std::string& tableName) {
  for (StringEntry& entry : table) {
    // `ids` spans all tables of the run. ParseStringTable has already refused repeats within one
    // table, so a clash here comes from an earlier manifest entry.
    if (!ids.insert(entry.id).second) {
      throw PackError(tableName, entry.line,
                      "string id " + std::to_string(entry.id) + " given in another table too");
    }
    all.push_back(std::move(entry));
  }
}

}  // namespace

PackResult Pack(const std::filesystem::path& manifest, const BuildValues& values) {
  const std::string manifestName = manifest.string();
  PackResult result;
  result.inputs.push_back(manifest);
  const std::vector<ManifestEntry> entries =
      ParseManifest(ReadFile(manifest, manifestName, 0), manifestName, manifest.parent_path());
  std::vector<PackedResource> resources;
  std::vector<StringEntry> strings;
  std::set<std::uint32_t> ids;
  for (const ManifestEntry& entry : entries) {
    const std::string content = ReadFile(entry.path, manifestName, entry.line);
    result.inputs.push_back(entry.path);
    if (IsStringTable(entry)) {
      AddStrings(strings, ids, ParseStringTable(content, entry.path.string(), values),
                 entry.path.string());
    } else {
      resources.push_back({entry.name, entry.type, {content.begin(), content.end()}});
    }
  }
  result.source = WriteSource(resources, strings);
  return result;
}

}  // namespace resource_packer
