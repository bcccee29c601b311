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

}  // namespace

std::string GuardStyleText(std::string_view text, StyleTextKind kind) {
  return BreakLoopingReferences(FlatEnough(text), kind);
}

}  // namespace win::detail::web
