// Where a paragraph of an Edit wraps. A paragraph is shaped and searched for break opportunities
// piece by piece, so that wrapping a long paragraph costs about the same per line as wrapping a
// short one, and never holds more than one piece's glyphs.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace win::detail::text {
class TextFont;
}

namespace win::detail::edit {

// How many units of a paragraph are shaped at once while wrapping it.
inline constexpr std::size_t kWrapPieceUnits = 4096;

// The starts of the lines after the first when `paragraph` is wrapped to fit `width` pixels.
// A line ends at the last break opportunity that keeps it within the width; blanks at the end of
// a line hang over the edge; a word wider than the line is cut between clusters. Each line is
// measured as shaped from its own start, as it is drawn.
// Pieces of about `piece_units` units, each from the start of a line, are shaped one at a time;
// the lines decided near a piece's end are decided again with the next piece, which starts at the
// last line of the one before. A line longer than a piece (of units that take no width) takes a
// longer piece. The caller holds the text engine's lock.
std::vector<std::size_t> WrapParagraph(text::TextFont& font, std::u16string_view paragraph,
                                       bool rtl, int width,
                                       std::size_t piece_units = kWrapPieceUnits);

}  // namespace win::detail::edit
