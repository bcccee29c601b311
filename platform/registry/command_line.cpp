/*
 * Translates between command texts and argument vectors in two separate directions.
 * SplitCommandLine takes the program off the front of a Windows command and leaves the remainder
 * to SplitArguments; for an unquoted program it probes the disk, so the same text can split
 * differently as files come and go. DesktopExecField and ParseDesktopExecField are a pair built on
 * two layers of escaping: the writer quotes the arguments and then escapes the whole string, and
 * the reader must undo those layers in the opposite order.
 */
#include "platform/registry/command_line.h"

#include <sys/stat.h>

#include "platform/system/code_pages.h"

namespace win::detail {

namespace {

bool IsBlank(char16_t c) {
  return c == u' ' || c == u'\t';
}

// Only a regular file counts, so for "/opt/my app/run" a folder named /opt/my does not end the
// search for the program early. stat follows links, so a link to a file qualifies.
bool IsExistingFile(std::u16string_view path) {
  struct stat st;
  const std::string bytes = WideToMultiByte(path, CP_UTF8);
  return ::stat(bytes.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Splits arguments: blanks separate; "..." groups; 2n backslashes before a quote give n
// backslashes and toggle quoting, 2n+1 give n backslashes and a literal quote.
std::vector<std::u16string> SplitArguments(std::u16string_view text) {
  std::vector<std::u16string> out;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && IsBlank(text[i]))
      ++i;
    if (i >= text.size())
      break;
    std::u16string argument;
    bool quoted = false;
    while (i < text.size() && (quoted || !IsBlank(text[i]))) {
      if (text[i] == u'\\') {
        std::size_t count = 0;
        while (i < text.size() && text[i] == u'\\') {
          ++count;
          ++i;
        }
        // Backslashes matter only in front of a quote. Three and a quote give one backslash and a
        // literal quote, consumed here; two and a quote give one backslash and leave the quote for
        // the next turn, which toggles quoting.
        if (i < text.size() && text[i] == u'"') {
          argument.append(count / 2, u'\\');
          if (count % 2) {
            argument += u'"';
            ++i;
          }
        } else {
          argument.append(count, u'\\');
        }
      } else if (text[i] == u'"') {
        // Inside quotes a doubled quote stands for one literal quote and quoting stays on: "a""b"
        // gives a"b.
        if (quoted && i + 1 < text.size() && text[i + 1] == u'"') {
          argument += u'"';
          i += 2;
          continue;
        }
        quoted = !quoted;
        ++i;
      } else {
        argument += text[i++];
      }
    }
    // Reached for "" too, which yields an empty argument. An unclosed quote simply runs to the end
    // of the text.
    out.push_back(std::move(argument));
  }
  return out;
}

bool IsReserved(char c) {
  // '%' is not in the set, as doubling it works with or without quotes.
  return std::string_view(" \t\n\"'\\><~|&;$*?#()`").find(c) != std::string_view::npos;
}

}  // namespace

std::vector<std::u16string> SplitCommandLine(std::u16string_view command) {
  std::size_t start = 0;
  while (start < command.size() && IsBlank(command[start]))
    ++start;
  command = command.substr(start);
  if (command.empty())
    return {};
  std::u16string program;
  std::u16string_view rest;
  if (command[0] == u'"') {
    // Backslashes do not escape here, so a quoted program path ends at the very next quote.
    // Without one, the rest of the text is the program.
    std::size_t close = command.find(u'"', 1);
    if (close == std::u16string_view::npos)
      close = command.size();
    program = std::u16string(command.substr(1, close - 1));
    rest = close < command.size() ? command.substr(close + 1) : std::u16string_view();
  } else {
    std::size_t end = command.find_first_of(u" \t");
    // The fallback when no prefix names a file: the text up to the first blank, or all of it when
    // there is no blank.
    std::size_t chosen = end;
    for (std::size_t blank = end; blank != std::u16string_view::npos;
         blank = command.find_first_of(u" \t", blank + 1)) {
      if (IsExistingFile(command.substr(0, blank))) {
        chosen = blank;
        break;
      }
    }
    // The loop tries only prefixes that end before a blank, so a path with blanks and no
    // arguments, such as "/opt/my app/run", is tried whole here. Testing the chosen prefix again
    // tells a match from the fallback.
    if (chosen != std::u16string_view::npos && !IsExistingFile(command.substr(0, chosen)) &&
        IsExistingFile(command)) {
      chosen = std::u16string_view::npos;
    }
    program = std::u16string(command.substr(0, chosen));
    rest = chosen == std::u16string_view::npos ? std::u16string_view() : command.substr(chosen);
  }
  std::vector<std::u16string> out{program};
  for (auto& argument : SplitArguments(rest))
    out.push_back(std::move(argument));
  return out;
}

std::string DesktopExecField(const std::vector<std::string>& arguments) {
  std::string exec;
  for (const std::string& argument : arguments) {
    if (!exec.empty())
      exec += ' ';
    // An empty argument must be written as "" or it would vanish between the separating spaces.
    bool quote = argument.empty();
    for (char c : argument)
      quote = quote || IsReserved(c);
    std::string word;
    if (quote)
      word += '"';
    for (char c : argument) {
      if (c == '%') {
        word += "%%";
        continue;
      }
      // A backslash is itself reserved, so an argument holding one is always quoted and its escape
      // is always read inside quotes.
      if (quote && (c == '"' || c == '`' || c == '$' || c == '\\'))
        word += '\\';
      word += c;
    }
    if (quote)
      word += '"';
    exec += word;
  }
  // Then the escapes of a desktop-entry string value.
  std::string escaped;
  // This doubles the backslashes the quoting just added: the argument a$b became "a\$b" and ends
  // as "a\\$b".
  for (char c : exec) {
    switch (c) {
      case '\\':
        escaped += "\\\\";
        break;
      case '\n':
        escaped += "\\n";
        break;
      case '\t':
        escaped += "\\t";
        break;
      case '\r':
        escaped += "\\r";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

std::vector<std::string> ParseDesktopExecField(std::string_view field) {
  // The string escapes come off first, turning "a\\$b" back into "a\$b" for the loop below. An
  // unknown escape yields the character after the backslash, and a lone final backslash is kept.
  std::string exec;
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (field[i] == '\\' && i + 1 < field.size()) {
      const char next = field[++i];
      exec += next == 'n'   ? '\n'
              : next == 't' ? '\t'
              : next == 'r' ? '\r'
              : next == 's' ? ' '
                            : next;
    } else {
      exec += field[i];
    }
  }
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < exec.size()) {
    while (i < exec.size() && exec[i] == ' ')
      ++i;
    if (i >= exec.size())
      break;
    std::string word;
    bool quoted = false;
    while (i < exec.size() && (quoted || exec[i] != ' ')) {
      const char c = exec[i];
      if (c == '"') {
        quoted = !quoted;
      } else if (quoted && c == '\\' && i + 1 < exec.size()) {
        // Takes the next character literally, so an escaped quote does not end the quoting.
        word += exec[++i];
      } else if (c == '%' && i + 1 < exec.size() && exec[i + 1] == '%') {
        word += '%';
        ++i;
      } else {
        word += c;
      }
      ++i;
    }
    out.push_back(std::move(word));
  }
  return out;
}

}  // namespace win::detail
