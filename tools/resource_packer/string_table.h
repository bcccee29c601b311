// String-table source: a UTF-8 text file (a leading byte-order mark is skipped), one entry a
// line, "<id><TAB><text>". The id is a decimal number from 0 to 65535; the text is the rest of
// the line, blanks included, with the escapes \n (line feed), \r (carriage return), \t (tab) and
// \\ (backslash); any other backslash sequence is an error. Empty lines and lines starting with
// '#' are skipped; line ends may be LF or CR LF.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace resource_packer {

struct StringEntry {
  std::uint32_t id = 0;
  std::u16string text;
  int line = 0;
};

// Raises PackError for a malformed line, invalid UTF-8 or an id given twice.
std::vector<StringEntry> ParseStringTable(std::string_view text, const std::string& fileName);

// Strict UTF-8 to UTF-16; false on any invalid sequence.
bool DecodeUtf8(std::string_view text, std::u16string& out);

}  // namespace resource_packer
