/*
 * Turns the manifest's text into a list of entries in file order, and raises PackError at the
 * first line that breaks a rule. ParseManifest cuts one line at a time from the front of the text;
 * TakeField then cuts the name and the type from the front of that line, and what remains is the
 * path. Each entry keeps its line number, so that a later failure to read its file can still point
 * into the manifest.
 */
#include "tools/resource_packer/manifest.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <utility>

#include "tools/resource_packer/pack_error.h"

namespace resource_packer {

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

bool IsNameChar(char c) {
  // The cast matters: std::isalnum is undefined for the negative values that a plain char can
  // hold.
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.';
}

std::string Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

// Takes the next blank-separated field from `rest`.
std::string TakeField(std::string_view& rest) {
  while (!rest.empty() && IsBlank(rest.front()))
    rest.remove_prefix(1);
  // With nothing left the field comes back empty, which CheckIdentifier reports as missing.
  std::size_t length = 0;
  while (length < rest.size() && !IsBlank(rest[length]))
    ++length;
  std::string field(rest.substr(0, length));
  rest.remove_prefix(length);
  return field;
}

// Also drops the '\r' of a CRLF line end. Blanks inside the text stay, so a path may contain
// spaces.
std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && (IsBlank(text.front()) || text.front() == '\r'))
    text.remove_prefix(1);
  while (!text.empty() && (IsBlank(text.back()) || text.back() == '\r'))
    text.remove_suffix(1);
  return text;
}

void CheckIdentifier(const std::string& field, const char* what, const std::string& fileName,
                     int line) {
  if (field.empty())
    throw PackError(fileName, line, std::string("missing ") + what);
  if (!std::all_of(field.begin(), field.end(), IsNameChar)) {
    throw PackError(fileName, line, std::string("bad ") + what + " \"" + field + "\"");
  }
}

}  // namespace

bool IsStringTable(const ManifestEntry& entry) {
  return Upper(entry.type) == "STRINGTABLE";
}

std::vector<ManifestEntry> ParseManifest(std::string_view text, const std::string& fileName,
                                         const std::filesystem::path& folder) {
  std::vector<ManifestEntry> entries;
  std::set<std::pair<std::string, std::string>> seen;
  int lineNumber = 0;
  while (!text.empty()) {
    // A last line without '\n' ends at the end of the text; both limits keep the cuts inside it.
    const std::size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = TrimBlanks(text.substr(0, end));
    text.remove_prefix(std::min(end + 1, text.size()));
    // Skipped lines count too, so that reported numbers match an editor's.
    ++lineNumber;
    if (line.empty() || line.front() == '#')
      continue;
    ManifestEntry entry;
    entry.line = lineNumber;
    // The order of the cuts matters: "logo PNG art/my logo.png" gives "logo", then "PNG", and
    // leaves "art/my logo.png".
    entry.name = TakeField(line);
    entry.type = TakeField(line);
    const std::string_view path = TrimBlanks(line);
    CheckIdentifier(entry.name, "name", fileName, lineNumber);
    CheckIdentifier(entry.type, "type", fileName, lineNumber);
    if (path.empty())
      throw PackError(fileName, lineNumber, "missing file path");
    // An absolute path replaces the folder instead of being joined to it.
    entry.path = folder / std::filesystem::path(std::string(path));
    // Compared in upper case: "logo PNG" and "Logo png" clash, while "logo PNG" and "logo WAV" do
    // not.
    if (!seen.emplace(Upper(entry.name), Upper(entry.type)).second) {
      throw PackError(fileName, lineNumber,
                      "resource " + entry.name + " of type " + entry.type + " listed twice");
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

}  // namespace resource_packer
