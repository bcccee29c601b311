#include "platform/web/page_tables.h"

#include <litehtml/iterators.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/web/page_elements.h"

namespace win::detail::web {

namespace {

// The HTML standard's non-negative integer: blanks, an optional "+", then digits. Values above
// `cap` come out as `cap`.
std::optional<long long> NonNegativeInteger(std::string_view text, long long cap) {
  std::size_t at = text.find_first_not_of(" \t\n\f\r");
  if (at == std::string_view::npos)
    return std::nullopt;
  if (text[at] == '+')
    ++at;
  if (at >= text.size() || text[at] < '0' || text[at] > '9')
    return std::nullopt;
  long long value = 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
    value = std::min(cap, value * 10 + (text[at] - '0'));
  return value;
}

long long Span(const litehtml::element& element, const char* name) {
  const char* value = element.get_attr(name);
  return value ? NonNegativeInteger(value, kMaxRowSpan).value_or(1) : 1;
}

bool IsTable(const litehtml::element& element) {
  const litehtml::style_display display = element.get_display();
  return display == litehtml::display_table || display == litehtml::display_inline_table;
}

// The cells of the table's grid, or more than `limit` when they pass it. Rows and cells are
// found as the renderer finds them, and a place is left for a cell above that spans rows where
// the renderer leaves one: at the column the spanning cell starts in.
std::size_t GridCells(const litehtml::element::ptr& table, std::size_t limit) {
  litehtml::go_inside_table inside;
  litehtml::table_rows_selector rows;
  litehtml::table_cells_selector cells;
  std::vector<std::size_t> spanned_until;  // by column: the last row a cell starting there spans
  std::size_t row_count = 0;
  std::size_t widest = 0;
  litehtml::elements_iterator row_iter(table, &inside, &rows);
  for (litehtml::element::ptr row = row_iter.next(false); row; row = row_iter.next(false)) {
    ++row_count;
    std::size_t width = 0;
    litehtml::elements_iterator cell_iter(row, &inside, &cells);
    for (litehtml::element::ptr cell = cell_iter.next(); cell; cell = cell_iter.next(false)) {
      while (width < spanned_until.size() && spanned_until[width] >= row_count)
        ++width;
      const long long row_span = Span(*cell, "rowspan");
      if (row_span > 1) {
        spanned_until.resize(std::max(spanned_until.size(), width + 1));
        spanned_until[width] =
            std::max(spanned_until[width], row_count + static_cast<std::size_t>(row_span) - 1);
      }
      width += static_cast<std::size_t>(std::max(1LL, Span(*cell, "colspan")));
      widest = std::max(widest, width);
      if (widest > limit || row_count * widest > limit)
        return limit + 1;
    }
  }
  return row_count * widest;
}

bool IsRowGroup(litehtml::style_display display) {
  return display == litehtml::display_table_row_group ||
         display == litehtml::display_table_header_group ||
         display == litehtml::display_table_footer_group;
}

// The display the children of a table part must have, or display_none for other boxes.
litehtml::style_display ChildPart(litehtml::style_display display) {
  if (display == litehtml::display_table || display == litehtml::display_inline_table)
    return litehtml::display_table_row_group;
  if (IsRowGroup(display))
    return litehtml::display_table_row;
  if (display == litehtml::display_table_row)
    return litehtml::display_table_cell;
  return litehtml::display_none;
}

// Whether a part of that display needs a box around it in a parent of `parent`'s display.
bool NeedsParentBox(litehtml::style_display part, litehtml::style_display parent) {
  if (IsRowGroup(part))
    return parent != litehtml::display_table && parent != litehtml::display_inline_table;
  if (part == litehtml::display_table_row)
    return !IsRowGroup(parent);
  return part == litehtml::display_table_cell && parent != litehtml::display_table_row;
}

// A search for an element among the children, its removal and the new box's insertion each
// take about as long as this many of the moves of a child.
constexpr std::size_t kStepsPerChildSearched = 8;

// The steps of repairing the parts among an element's children and the children of a part.
std::size_t RepairSteps(const litehtml::element& parent) {
  const std::size_t children = parent.get_children_count();
  const litehtml::style_display parent_display = parent.get_display();
  const litehtml::style_display child_part = ChildPart(parent_display);
  // The children of a part that go into a box made around them: those of another display, and
  // white space and comments after one of them.
  std::size_t taken = 0;
  bool box_open = false;
  std::size_t steps = 0;
  litehtml::style_display previous = litehtml::display_none;
  for (std::size_t i = 0; i < children; ++i) {
    const litehtml::element::ptr child = parent.get_child(static_cast<int>(i));
    const bool skipped = child->is_table_skip();
    const litehtml::style_display display = child->get_display();
    if (child_part != litehtml::display_none) {
      box_open = display != child_part && (box_open || !skipped);
      taken += box_open ? 1 : 0;
    }
    if (skipped)
      continue;
    // Parts of one display side by side share one box.
    if (display != previous && NeedsParentBox(display, parent_display))
      steps += children * kStepsPerChildSearched;
    previous = display;
  }
  return steps + children * taken / 2;
}

}  // namespace

void LimitSpans(litehtml::element& element) {
  if (const char* colspan = element.get_attr("colspan")) {
    const long long span = NonNegativeInteger(colspan, kMaxColumnSpan).value_or(1);
    element.set_attr("colspan", std::to_string(std::max(1LL, span)).c_str());
  }
  if (const char* rowspan = element.get_attr("rowspan")) {
    const long long span = NonNegativeInteger(rowspan, kMaxRowSpan).value_or(1);
    element.set_attr("rowspan", std::to_string(span).c_str());
  }
}

bool TablesTooLarge(const litehtml::element::ptr& root) {
  std::size_t cells = 0;
  VisitNodes(root, [&cells](const litehtml::element::ptr& node) {
    if (cells <= kMaxTableCells && IsTable(*node))
      cells += GridCells(node, kMaxTableCells - cells);
  });
  return cells > kMaxTableCells;
}

bool TableRepairTooCostly(const litehtml::element::ptr& root) {
  std::size_t steps = 0;
  VisitNodes(root, [&steps](const litehtml::element::ptr& node) {
    if (steps <= kMaxTableRepairSteps)
      steps += RepairSteps(*node);
  });
  return steps > kMaxTableRepairSteps;
}

}  // namespace win::detail::web
