/*
 * Walks a styled element tree once, tallying elements, text pieces, floats and distinct z-indexes,
 * and then compares the tallies with fixed limits. PageRoot::init takes the census and throws when
 * the page is judged too costly, so the walk has to follow the parsing of styles, which gives
 * boxes their display and float values. A float is also checked against the box that owns its
 * line, found by climbing past inline ancestors.
 */
#include "platform/web/page_census.h"

// clang-format off
#include <litehtml/el_cdata.h>
#include <litehtml/el_text.h>
// clang-format on

#include <set>
#include <utility>
#include <vector>

#include "platform/web/page_elements.h"

namespace win::detail::web {

namespace {

// The box that lays out the line a floated box stands in: its nearest ancestor that is not
// inline.
litehtml::element::ptr LineOwner(const litehtml::element& floated) {
  litehtml::element::ptr owner = floated.parent();
  while (owner && owner->get_display() == litehtml::display_inline)
    owner = owner->parent();
  return owner;
}

}  // namespace

bool IsTextRun(const litehtml::element& node) {
  return dynamic_cast<const litehtml::el_text*>(&node) || node.is_comment() ||
         dynamic_cast<const litehtml::el_cdata*>(&node);
}

PageCensus TakeCensus(const litehtml::element::ptr& root) {
  PageCensus census;
  std::set<int> levels;
  // Each node with whether a box above it is not displayed.
  std::vector<std::pair<litehtml::element::ptr, bool>> pending;
  if (root)
    pending.emplace_back(root, false);
  // The explicit stack keeps deep nesting on the heap and off the call stack.
  while (!pending.empty()) {
    auto [node, hidden] = std::move(pending.back());
    pending.pop_back();
    if (IsTextRun(*node)) {
      ++census.text_runs;
      continue;
    }
    ++census.elements;
    // The flag passes to all descendants, so floats and z-indexes under an undisplayed box add
    // nothing.
    hidden = hidden || node->get_display() == litehtml::display_none;
    if (!hidden && node->get_float() != litehtml::float_none) {
      ++census.floats;
      const litehtml::element::ptr owner = LineOwner(*node);
      if (owner && !IsCounted(*owner))
        ++census.floats_in_anonymous_boxes;
    }
    // Boxes with z-indexes 0, 0 and 5 make two levels.
    if (!hidden && node->get_element_position() != litehtml::element_position_static)
      levels.insert(node->get_zindex());
    for (std::size_t i = 0; i < node->get_children_count(); ++i)
      pending.emplace_back(node->get_child(static_cast<int>(i)), hidden);
  }
  census.stacking_levels = levels.size();
  return census;
}

bool TooCostlyToLayOut(const PageCensus& census) {
  return census.floats > kMaxFloats || census.stacking_levels > kMaxStackingLevels ||
         census.floats_in_anonymous_boxes > 0;
}

}  // namespace win::detail::web
