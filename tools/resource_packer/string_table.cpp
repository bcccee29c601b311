/*
 * Parses a string table of "<id>", a tab and the text on each line into entries with UTF-16 text.
 * For each line ParseStringTable checks the id, resolves escapes and build values with Unescape,
 * and only then decodes the result, so the inserted values are checked as UTF-8 too. The first
 * fault raises PackError with the table's name and line.
 */
#include "tools/resource_packer/string_table.h"

#include <algorithm>
#include <set>

#include "tools/resource_packer/pack_error.h"

namespace resource_packer {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::uint32_t kMaxId = 65535;

std::uint32_t ParseId(std::string_view digits, const std::string& fileName, int line) {
  // Five digits at most keep the sum below far from overflow; 65536 to 99999 are left for the
  // range check.
  if (digits.empty() || digits.size() > 5 ||
      !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    throw PackError(fileName, line, "bad string id \"" + std::string(digits) + "\"");
  }
  std::uint32_t id = 0;
  for (char c : digits)
    id = id * 10 + static_cast<std::uint32_t>(c - '0');
  if (id > kMaxId)
    throw PackError(fileName, line, "string id above 65535");
  return id;
}

// The build value named between the "{" at text[i] and the next "}"; `i` moves to that "}".
const std::string& BuildValue(std::string_view text, std::size_t& i, const BuildValues& values,
                              const std::string& fileName, int line) {
  // For "v\{VERSION}." `i` comes in at 2, on the "{", and leaves at 10, on the "}"; the caller's
  // loop then steps on to the ".". The search covers only the current line's text.
  const std::size_t close = text.find('}', i + 1);
  if (close == std::string_view::npos)
    throw PackError(fileName, line, "build value name without a closing brace");
  const std::string_view name = text.substr(i + 1, close - i - 1);
  const auto found = values.find(name);
  if (found == values.end())
    throw PackError(fileName, line, "unknown build value \"" + std::string(name) + "\"");
  i = close;
  return found->second;
}

std::string Unescape(std::string_view text, const BuildValues& values, const std::string& fileName,
                     int line) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    // A backslash at the very end yields '\0', which matches no case and so is refused as an
    // unknown escape.
    const char next = i + 1 < text.size() ? text[++i] : '\0';
    switch (next) {
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      case 't':
        out += '\t';
        break;
      case '\\':
        out += '\\';
        break;
      case '{':
        // The value goes in as it is: a backslash inside it is not read as an escape.
        out += BuildValue(text, i, values, fileName, line);
        break;
      default:
        throw PackError(fileName, line, "unknown escape in string text");
    }
  }
  return out;
}

}  // namespace

// Strict UTF-8 to UTF-16 conversion. On false, `out` may hold the part decoded so far.
bool DecodeUtf8(std::string_view text, std::u16string& out) {
  out.clear();
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    int length = 1;
    char32_t c = lead;
    // The smallest code point that needs this many bytes; anything lower is an overlong form and
    // is refused below.
    char32_t minimum = 0;
    if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4, c = lead & 0x07, minimum = 0x10000;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3, c = lead & 0x0F, minimum = 0x800;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2, c = lead & 0x1F, minimum = 0x80;
    } else if (lead >= 0x80) {
      // 0x80 to 0xC1 and 0xF5 upwards cannot start a character.
      return false;
    }
    // A sequence cut off by the end of the text is refused before its missing bytes are read.
    if (i + length > text.size())
      return false;
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80)
        return false;
      // Each further byte adds six bits: C3 A9 starts as 3 and becomes 0xE9.
      c = (c << 6) | (next & 0x3F);
    }
    // Surrogate values are refused too, since they stand for no character of their own.
    if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
      return false;
    // Split into a surrogate pair: U+1F600 leaves 0xF600, which gives 0xD83D and 0xDE00.
    if (c >= 0x10000) {
      out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      out += static_cast<char16_t>(c);
    }
    i += length;
  }
  return true;
}

std::vector<StringEntry> ParseStringTable(std::string_view text, const std::string& fileName,
                                          const BuildValues& values) {
  if (text.starts_with(kByteOrderMark))
    text.remove_prefix(kByteOrderMark.size());
  std::vector<StringEntry> entries;
  std::set<std::uint32_t> seen;
  int lineNumber = 0;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    ++lineNumber;
    // Only the line end is removed. Other blanks stay, so trailing spaces belong to the text and a
    // space before the id makes it invalid.
    if (line.ends_with('\r'))
      line.remove_suffix(1);
    if (line.empty() || line.front() == '#')
      continue;
    // The first tab separates; later ones are part of the text.
    const std::size_t tab = line.find('\t');
    if (tab == std::string_view::npos)
      throw PackError(fileName, lineNumber, "missing tab");
    StringEntry entry;
    entry.line = lineNumber;
    entry.id = ParseId(line.substr(0, tab), fileName, lineNumber);
    if (!DecodeUtf8(Unescape(line.substr(tab + 1), values, fileName, lineNumber), entry.text)) {
      throw PackError(fileName, lineNumber, "text is not valid UTF-8");
    }
    // Ids are compared as numbers, so "7" and "007" clash.
    if (!seen.insert(entry.id).second) {
      throw PackError(fileName, lineNumber,
                      "string id " + std::to_string(entry.id) + " given twice");
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

}  // namespace resource_packer
