#include "platform/controls/edit/edit_wrap.h"

#include <algorithm>

#include "platform/text/break_points.h"
#include "platform/text/shaped_line.h"

namespace win::detail::edit {

namespace {

// How far past a unit the line-breaking rules and shaping may look: what is decided closer than
// this to a piece's end is left to the next piece.
constexpr std::size_t kLookAhead = 64;

bool IsBlank(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\u3000';
}

bool IsLowSurrogate(char16_t c) {
  return c >= 0xDC00 && c <= 0xDFFF;
}

// Greedy filling of text[0, decided_end): a line ends at the last break opportunity that keeps it
// within `width`; blanks at the end of a line hang over the edge; a word wider than the line is
// cut between clusters. Returns the starts of the lines after the first that end before
// `decided_end`.
std::vector<std::size_t> FillLines(std::u16string_view text, const std::vector<int>& advances,
                                   const text::BreakPoints& breaks, int width,
                                   std::size_t decided_end) {
  std::vector<std::size_t> starts;
  std::size_t start = 0;
  std::size_t last_break = 0;
  long long used = 0;           // width of text[start, i)
  long long used_at_break = 0;  // width of text[start, last_break)
  for (std::size_t i = 0; i < decided_end; ++i) {
    if (breaks.line[i] && i > start) {
      last_break = i;
      used_at_break = used;
    }
    const int advance = advances[i];
    while (!IsBlank(text[i]) && advance > 0 && used + advance > width && i > start) {
      std::size_t cut = last_break > start ? last_break : i;
      while (cut > start && !breaks.cluster[cut])
        --cut;
      if (cut <= start)
        break;
      starts.push_back(cut);
      used = cut == last_break ? used - used_at_break : 0;
      if (cut != last_break) {
        for (std::size_t k = cut; k < i; ++k)
          used += advances[k];
      }
      start = cut;
      last_break = start;
    }
    used += advance;
  }
  return starts;
}

}  // namespace

std::vector<std::size_t> WrapParagraph(text::TextFont& font, std::u16string_view paragraph,
                                       bool rtl, int width, std::size_t piece_units) {
  piece_units = std::max(piece_units, 2 * kLookAhead);
  std::vector<std::size_t> starts;
  std::size_t line_start = 0;
  std::size_t length = piece_units;
  while (line_start < paragraph.size()) {
    const std::u16string_view rest = paragraph.substr(line_start);
    const bool to_the_end = rest.size() <= length;
    std::size_t end = to_the_end ? rest.size() : length;
    if (!to_the_end && IsLowSurrogate(rest[end]))
      ++end;  // a surrogate pair stays in one piece
    const std::u16string_view piece = rest.substr(0, end);
    // A paragraph of one piece is often drawn as it is (it fits on its line): its shape is kept
    // for the drawing. Pieces of longer ones never are.
    const text::ShapedLine shaped = piece.size() == paragraph.size()
                                        ? text::ShapeLine(font, piece, rtl)
                                        : text::ShapeLineOnce(font, piece, rtl);
    if (to_the_end && shaped.width <= width)
      break;
    const std::vector<std::size_t> cuts =
        FillLines(piece, text::LogicalAdvances(shaped, piece.size()), text::FindBreakPoints(piece),
                  width, to_the_end ? piece.size() : piece.size() - kLookAhead);
    for (std::size_t cut : cuts)
      starts.push_back(line_start + cut);
    if (to_the_end)
      break;
    if (cuts.empty()) {
      length *= 2;
      continue;
    }
    line_start += cuts.back();
    length = piece_units;
  }
  return starts;
}

}  // namespace win::detail::edit
