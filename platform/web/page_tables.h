// The tables of a page as the HTML renderer builds them: each table is a grid of its rows by its
// widest row, every row filled out to that width, and a cell spanning n columns takes n places
// in its row. A few cells with huge spans, or one wide row over many short ones, would make that
// grid take gigabytes; spans are held to the HTML standard's limits and the grids' cells to a
// bound of the page. Table parts without the table, row group or row around them, or with
// children that are no part of their table, the renderer puts into anonymous boxes it makes
// around them, by steps that go over all the children of their parent for each box, or over the
// children after a box for each child the box takes; that repair is held to a bound too.
#pragma once

#include <litehtml/litehtml.h>

#include <cstddef>

namespace win::detail::web {

inline constexpr long long kMaxColumnSpan = 1000;
inline constexpr long long kMaxRowSpan = 65534;
// Cells the tables of one page may have in all, the places that fill rows out included.
inline constexpr std::size_t kMaxTableCells = 200000;
// Children the renderer's repair of a page's table parts may move or compare, about a tenth of a
// second of work.
inline constexpr std::size_t kMaxTableRepairSteps = 200000000;

// Writes the element's colspan and rowspan attributes back as the renderer may read them: a
// colspan that is no number or 0 becomes 1, one above kMaxColumnSpan becomes kMaxColumnSpan; a
// rowspan that is no number becomes 1, one above kMaxRowSpan becomes kMaxRowSpan. Absent
// attributes stay absent.
void LimitSpans(litehtml::element& element);

// True when the grids of the tables in the tree under `root` (laid out with their elements'
// current display) would have more than kMaxTableCells cells in all. The spans must have been
// limited.
bool TablesTooLarge(const litehtml::element::ptr& root);

// True when repairing the table parts in the tree under `root` (with their elements' current
// display) would take more than kMaxTableRepairSteps steps.
bool TableRepairTooCostly(const litehtml::element::ptr& root);

}  // namespace win::detail::web
