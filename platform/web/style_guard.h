// Guards the HTML renderer against style text it cannot take. The renderer parses each block of
// a style sheet nested in another (@media in @media) by a call of its own that copies the rest of
// the sheet, so that deep nesting exhausts the stack and the memory grows with the square of
// the depth; it takes comments out one at a time from the start of the sheet, which costs the
// square of the sheet's length for a sheet of comments and never ends for a comment left open
// near the start; it parses a selector by a call for each of its parts that copies the parts
// before it, so that a selector of thousands of parts takes gigabytes; and it resolves some
// references to properties without end or into values without bound (see style_variables.h).
// The guarded text has no comments, no block nested deeper than kMaxStyleNesting, no selector of
// more than kMaxSelectorParts parts and no such reference. Used on every style text of a page
// before the renderer sees it: <style> elements, style attributes, and linked and imported sheets.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/web/style_variables.h"

namespace win::detail::web {

// How deep blocks ("{ ... }") may nest: a rule in @media in @media lies at depth 3.
inline constexpr int kMaxStyleNesting = 32;
// How many parts a selector may have: "div > p.note a" has three.
inline constexpr int kMaxSelectorParts = 32;

// The text without its comments (an unclosed comment runs to the end, as in CSS), without the
// blocks that lie deeper than kMaxStyleNesting, braces and all (what comes before such a block
// and after it stays), with the selectors of a rule left out when one of them has more than
// kMaxSelectorParts parts (its block then belongs to no selector, and the renderer passes over
// it), and with the references guarded (see style_variables.h). Braces count wherever they stand,
// as the renderer counts them. Does not check the rules themselves.
std::string GuardStyleText(std::string_view text, StyleTextKind kind = StyleTextKind::kSheet);

using RuleVisitor = std::function<void(std::string_view selectors, std::string_view declarations)>;

// Calls `visit` with each rule of the sheet as the renderer finds it: its selectors stand between
// the "{" or "}" before them (and the at-rules ending with ";" that follow it) and the rule's "{",
// its declarations from there to the next "}" (or the end). The blocks of at-rules (@media) are
// not rules; the rules in them are.
void ForEachRule(std::string_view sheet, const RuleVisitor& visit);

}  // namespace win::detail::web
