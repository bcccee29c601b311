// Turning a Windows-style command text (as stored in a Run value) into a program path and its
// arguments, and writing an argument vector as the Exec field of a desktop entry.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace win::detail {

// The program comes first: the quoted text when the command starts with '"'; otherwise the
// shortest prefix ending before a blank that names an existing file (so an unquoted path with
// blanks still works, as the program writes its own path unquoted), else the text up to the
// first blank. The rest is split by the usual rules: blanks separate, double quotes group,
// backslashes escape only quotes.
std::vector<std::u16string> SplitCommandLine(std::u16string_view command);

// The Exec value of a desktop entry for these arguments (UTF-8): arguments with reserved
// characters are double-quoted with '"', '`', '$' and '\' escaped inside, '%' is doubled, and
// the result is escaped as a desktop-entry string.
std::string DesktopExecField(const std::vector<std::string>& arguments);

// Reverses DesktopExecField, for reading an entry back.
std::vector<std::string> ParseDesktopExecField(std::string_view field);

}  // namespace win::detail
