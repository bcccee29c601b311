/*
 * Reads the manifest, skips entries that are not string tables and parses the rest with the
 * contact address filled in. ProgramTexts then flattens what ReadProgramStringTables returns into
 * one map by identifier. Nothing is kept between calls, so each one reads the files again.
 */
#include "tests/resources/program_string_tables.h"

#include <fstream>
#include <iterator>

#include "tools/resource_packer/manifest.h"

namespace resources_test {

namespace {

std::string ReadFile(const std::filesystem::path& path) {
  // A file that cannot be opened gives an empty string here, not an error.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

std::filesystem::path ProgramManifest() {
  return std::filesystem::path(PROGRAM_RESOURCE_DIR) / "manifest.txt";
}

std::vector<ProgramStringTable> ReadProgramStringTables(const std::string& contactEmail) {
  const std::filesystem::path manifest = ProgramManifest();
  std::vector<ProgramStringTable> tables;
  for (const auto& entry : resource_packer::ParseManifest(ReadFile(manifest), manifest.string(),
                                                          manifest.parent_path())) {
    if (!resource_packer::IsStringTable(entry))
      continue;
    tables.push_back(
        {entry.path, resource_packer::ParseStringTable(ReadFile(entry.path), entry.path.string(),
                                                       {{"CONTACT_EMAIL", contactEmail}})});
  }
  return tables;
}

std::map<std::uint32_t, std::u16string> ProgramTexts(const std::string& contactEmail) {
  std::map<std::uint32_t, std::u16string> texts;
  for (const ProgramStringTable& table : ReadProgramStringTables(contactEmail)) {
    // emplace keeps the first text of a repeated identifier, so a duplicate shows only as a map
    // smaller than the tables.
    for (const auto& entry : table.entries)
      texts.emplace(entry.id, entry.text);
  }
  return texts;
}

}  // namespace resources_test
