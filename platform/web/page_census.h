// What a page's document is made of, counted once its styles are known: its elements, its pieces
// of text, and the constructions whose layout or drawing costs more than their number. The
// renderer places each floated box against the floats placed before it by a search that grows
// with the square of their number, so that a page's floats cost the cube of their count; it draws
// a page once for each stacking level its positioned boxes stand on (each distinct z-index); and
// it lays a float out again with the content before it in its line, which the work budget of a
// layout counts only in the boxes made here (see page_elements.h), not in the anonymous table
// parts and ::before and ::after boxes the renderer makes itself.
#pragma once

#include <litehtml/litehtml.h>

#include "platform/web/page.h"

namespace win::detail::web {

// Floated boxes a page may have: the renderer places this many in some twenty milliseconds at
// worst (each of a height of its own, two to a line).
inline constexpr std::size_t kMaxFloats = 400;
// Stacking levels the positioned boxes of a page may stand on: a drawing goes over the whole
// page for each of them.
inline constexpr std::size_t kMaxStackingLevels = 16;

// True for the nodes that are pieces of text (see html_guard.h): words, white space, comments.
bool IsTextRun(const litehtml::element& node);

// The census of the tree under `root`; what a box whose display is none holds is not counted.
PageCensus TakeCensus(const litehtml::element::ptr& root);

// True when laying out or drawing a page of this census would cost more than its size allows:
// more floats or stacking levels than the limits above, or any float in a box the renderer made
// itself.
bool TooCostlyToLayOut(const PageCensus& census);

}  // namespace win::detail::web
