#include "platform/web/style_guard.h"

namespace win::detail::web {

namespace {

// The text without its comments and without the blocks nested too deeply.
std::string FlatEnough(std::string_view text) {
  std::string guarded;
  guarded.reserve(text.size());
  // A comment and a block left out each leave a space, so that what stands on either side of
  // them can never meet as a new comment's "/*".
  auto leave_out = [&guarded] {
    if (guarded.empty() || guarded.back() != ' ')
      guarded.push_back(' ');
  };
  int depth = 0;  // blocks open here, the ones left out too
  for (std::size_t at = 0; at < text.size();) {
    if (text.substr(at, 2) == "/*") {
      const std::size_t end = text.find("*/", at + 2);
      at = end == std::string_view::npos ? text.size() : end + 2;
      if (depth <= kMaxStyleNesting)
        leave_out();
      continue;
    }
    const char c = text[at++];
    if (c == '{')
      ++depth;
    const bool kept = depth <= kMaxStyleNesting;
    if (c == '}' && depth > 0)
      --depth;
    if (kept)
      guarded.push_back(c);
    else if (c == '}' && depth == kMaxStyleNesting)
      leave_out();  // the end of a block left out
  }
  return guarded;
}

// Where the bracket opened at `open` closes, counting brackets of its kind only, as the renderer
// does; npos when it does not.
std::size_t MatchingClose(std::string_view text, std::size_t open) {
  const char opening = text[open];
  const char closing = opening == '(' ? ')' : ']';
  int depth = 0;
  for (std::size_t at = open; at < text.size(); ++at) {
    if (text[at] == opening)
      ++depth;
    else if (text[at] == closing && --depth == 0)
      return at;
  }
  return std::string_view::npos;
}

// The parts of one selector as the renderer splits it: runs of characters between blanks and
// the combinators ">", "+" and "~", where a "(" or "[" runs to its closing bracket.
int SelectorParts(std::string_view selector) {
  int parts = 0;
  bool in_part = false;
  for (std::size_t at = 0; at < selector.size(); ++at) {
    if (std::string_view(" \t>+~").find(selector[at]) != std::string_view::npos) {
      in_part = false;
      continue;
    }
    if (!in_part)
      ++parts;
    in_part = true;
    if (selector[at] == '(' || selector[at] == '[') {
      at = MatchingClose(selector, at);
      if (at == std::string_view::npos)
        break;
    }
  }
  return parts;
}

// Whether a selector of the list (split at every ",", as the renderer splits it) is too long.
bool HasLongSelector(std::string_view selectors) {
  for (std::size_t start = 0;;) {
    const std::size_t comma = selectors.find(',', start);
    if (SelectorParts(selectors.substr(start, comma - start)) > kMaxSelectorParts)
      return true;
    if (comma == std::string_view::npos)
      return false;
    start = comma + 1;
  }
}

// Where the selectors start in the text before a "{": after the at-rules that end with ";"
// (@import, @charset), as the renderer reads them; npos when the text is an at-rule's prelude
// ("@media screen") or holds nothing.
std::size_t SelectorsStart(std::string_view before) {
  for (std::size_t at = 0;;) {
    at = before.find_first_not_of(" \t\r\n", at);
    if (at == std::string_view::npos || before[at] != '@')
      return at;
    at = before.find(';', at);
    if (at == std::string_view::npos)
      return at;
    ++at;
  }
}

// The text with the selectors of each rule that has a too long one left out.
std::string WithoutLongSelectors(std::string_view text) {
  std::string kept;
  kept.reserve(text.size());
  std::size_t copied = 0;
  ForEachRule(text, [&](std::string_view selectors, std::string_view /*declarations*/) {
    if (!HasLongSelector(selectors))
      return;
    const std::size_t at = static_cast<std::size_t>(selectors.data() - text.data());
    kept.append(text.substr(copied, at - copied));
    kept.push_back(' ');
    copied = at + selectors.size();
  });
  kept.append(text.substr(copied));
  return kept;
}

}  // namespace

void ForEachRule(std::string_view sheet, const RuleVisitor& visit) {
  std::size_t start = 0;
  for (std::size_t at = 0; at < sheet.size(); ++at) {
    if (sheet[at] != '{' && sheet[at] != '}')
      continue;
    const std::string_view before = sheet.substr(start, at - start);
    const std::size_t selectors =
        sheet[at] == '{' ? SelectorsStart(before) : std::string_view::npos;
    if (selectors != std::string_view::npos) {
      const std::size_t close = sheet.find('}', at + 1);
      visit(before.substr(selectors),
            sheet.substr(
                at + 1, close == std::string_view::npos ? std::string_view::npos : close - at - 1));
    }
    start = at + 1;
  }
}

std::string GuardStyleText(std::string_view text, StyleTextKind kind) {
  std::string flat = FlatEnough(text);
  if (kind == StyleTextKind::kSheet)
    flat = WithoutLongSelectors(flat);
  return GuardReferences(flat, kind);
}

}  // namespace win::detail::web
