/*
 * Turns an HFONT into a realised text font and answers from it where a paragraph wraps, how wide a
 * line is and where its glyphs and caret positions lie. The constructor keeps the line height and
 * average width, so reading those needs no lock. Realising, wrapping and shaping run under the
 * text engine mutex. Offsets and pixels are relative to the string passed in, so callers add the
 * start of the line or paragraph themselves.
 */
#include "platform/controls/edit/edit_font.h"

#include <algorithm>
#include <mutex>

#include "platform/controls/edit/edit_wrap.h"
#include "platform/gdi/gdi.h"
#include "platform/text/bidi_runs.h"
#include "platform/text/dc_text.h"
#include "platform/text/font_cache.h"
#include "platform/text/shaped_line.h"
#include "platform/text/text_lock.h"

namespace win::detail::edit {

namespace {

// Whether a paragraph is far narrower than the line, by the advances of its characters unshaped:
// shaping narrows text only by joining or by kerning, which stays well within the margin.
bool FarNarrowerThan(text::TextFont& font, std::u16string_view paragraph, int width) {
  // Gives up once the sum reaches half the width: for a width of 200, at 100 pixels. A long
  // paragraph therefore costs only its first characters here.
  long long rough = 0;
  for (char16_t c : paragraph) {
    rough += font.CharAdvance(c);
    if (rough * 2 >= width)
      return false;
  }
  return true;
}

}  // namespace

EditFont::EditFont(HFONT font) {
  LOGFONTW lf{};
  if (!font || GetObjectW(font, sizeof(lf), &lf) == 0)
    GetObjectW(GetStockObject(SYSTEM_FONT), sizeof(lf), &lf);
  std::lock_guard lock(text::TextEngineMutex());
  font_ = text::RealiseFont(text::RequestFromLogFont(lf));
  const text::FontMetrics& m = font_->Metrics();
  // At least 1, because callers divide by the line height.
  line_height_ = std::max(1, m.height());
  average_width_ = std::max(1, m.average_char_width);
}

std::vector<std::size_t> EditFont::WrapPoints(std::u16string_view paragraph, bool rtl, int width) {
  if (paragraph.empty())
    return {};
  std::lock_guard lock(text::TextEngineMutex());
  if (FarNarrowerThan(*font_, paragraph, width))
    return {};
  return WrapParagraph(*font_, paragraph, rtl, width);
}

int EditFont::LineWidth(std::u16string_view line, bool rtl) {
  std::lock_guard lock(text::TextEngineMutex());
  return text::ShapeLine(*font_, line, rtl).width;
}

LineGeometry EditFont::Measure(std::u16string_view line, bool rtl) {
  std::lock_guard lock(text::TextEngineMutex());
  const text::ShapedLine shaped = text::ShapeLine(*font_, line, rtl);
  const std::size_t n = line.size();
  LineGeometry g;
  g.width = shaped.width;
  g.caret_x.assign(n + 1, 0);
  g.caret_stop.assign(n + 1, false);
  g.extent_left.assign(n, 0);
  g.extent_right.assign(n, 0);
  std::vector<bool> has_glyph(n, false);
  for (const text::ShapedGlyph& glyph : shaped.glyphs) {
    if (glyph.cluster >= n)
      continue;
    const std::size_t c = glyph.cluster;
    const int x0 = glyph.pen_x;
    const int x1 = glyph.pen_x + glyph.advance;
    // A cluster may have several glyphs; its extent is the union of theirs.
    g.extent_left[c] = has_glyph[c] ? std::min(g.extent_left[c], x0) : x0;
    g.extent_right[c] = has_glyph[c] ? std::max(g.extent_right[c], x1) : x1;
    has_glyph[c] = true;
  }
  std::vector<bool> unit_rtl(n, false);
  for (const text::BidiRun& run : text::VisualRuns(line, rtl)) {
    for (std::size_t i = run.begin; i < run.end && i < n; ++i)
      unit_rtl[i] = run.rtl;
  }
  std::size_t cluster = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (has_glyph[i]) {
      cluster = i;
      g.caret_stop[i] = true;
      // The caret before a right-to-left cluster stands at its right edge.
      g.caret_x[i] = unit_rtl[i] ? g.extent_right[i] : g.extent_left[i];
    } else {
      // A unit without a glyph of its own, such as the second half of a surrogate pair, shares the
      // preceding cluster's extent and is no caret stop, except at the line's start.
      g.extent_left[i] = g.extent_left[cluster];
      g.extent_right[i] = g.extent_right[cluster];
      g.caret_x[i] = i == 0 ? 0 : g.caret_x[cluster];
      g.caret_stop[i] = i == 0;
    }
  }
  // The end is a stop too, on the far side of the last unit: its left edge when that unit runs
  // right to left.
  g.caret_stop[n] = true;
  if (n == 0)
    g.caret_x[0] = 0;
  else
    g.caret_x[n] = unit_rtl[n - 1] ? g.extent_left[n - 1] : g.extent_right[n - 1];
  return g;
}

}  // namespace win::detail::edit
