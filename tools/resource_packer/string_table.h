// String-table source: a UTF-8 text file (a leading byte-order mark is skipped), one entry a
// line, "<id><TAB><text>". The id is a decimal number from 0 to 65535; the text is the rest of
// the line, blanks included, with the escapes \n (line feed), \r (carriage return), \t (tab) and
// \\ (backslash); "\{NAME}" stands for the build value NAME (a value the build passes in, such as
// a contact address, kept in one place instead of in every table); any other backslash sequence
// is an error. Empty lines and lines starting with '#' are skipped; line ends may be LF or CR LF.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace resource_packer {

struct StringEntry {
  std::uint32_t id = 0;
  std::u16string text;
  int line = 0;
};

// Build values by name; a value is UTF-8 text, taken in as it stands (no escapes).
using BuildValues = std::map<std::string, std::string, std::less<>>;

// Raises PackError for a malformed line, invalid UTF-8, an id given twice or a build value that
// `values` lacks.
std::vector<StringEntry> ParseStringTable(std::string_view text, const std::string& fileName,
                                          const BuildValues& values = {});

// Strict UTF-8 to UTF-16; false on any invalid sequence.
bool DecodeUtf8(std::string_view text, std::u16string& out);

}  // namespace resource_packer
