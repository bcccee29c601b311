#include "platform/web/generated_text.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace win::detail::web {

namespace {

constexpr std::string_view kBlanks = " \t\r\n\f";

std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos)
    return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

std::string Lower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

// Where the declaration that starts at `start` ends: at the first ";" outside quotes.
std::size_t DeclarationEnd(std::string_view text, std::size_t start) {
  char quote = 0;
  for (std::size_t at = start; at < text.size(); ++at) {
    const char c = text[at];
    if (quote != 0) {
      if (c == quote)
        quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == ';') {
      return at;
    }
  }
  return text.size();
}

bool TakesTextFromElsewhere(std::string_view value) {
  const std::string lower = Lower(value);
  return lower.find("attr(") != std::string::npos || lower.find("var(") != std::string::npos ||
         Trimmed(lower) == "inherit";
}

}  // namespace

std::optional<std::size_t> GeneratedTextBound(std::string_view declarations) {
  std::size_t bound = 0;
  for (std::size_t start = 0; start < declarations.size();) {
    const std::size_t end = DeclarationEnd(declarations, start);
    const std::string_view declaration = declarations.substr(start, end - start);
    start = end + 1;
    const std::size_t colon = declaration.find(':');
    if (colon == std::string_view::npos ||
        Lower(Trimmed(declaration.substr(0, colon))) != "content")
      continue;
    const std::string_view value = declaration.substr(colon + 1);
    if (TakesTextFromElsewhere(value))
      return std::nullopt;
    bound += value.size();
  }
  return bound;
}

}  // namespace win::detail::web
