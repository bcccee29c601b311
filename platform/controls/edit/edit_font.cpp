#include "platform/controls/edit/edit_font.h"

#include <algorithm>
#include <mutex>

#include "platform/gdi/gdi.h"
#include "platform/text/bidi_runs.h"
#include "platform/text/break_points.h"
#include "platform/text/dc_text.h"
#include "platform/text/font_cache.h"
#include "platform/text/shaped_line.h"
#include "platform/text/text_lock.h"

namespace win::detail::edit {

namespace {

bool IsBlank(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\u3000';
}

// Greedy filling: a line ends at the last break opportunity that keeps it within `width`; blanks
// at the end of a line hang over the edge; a word wider than the line is cut between clusters.
std::vector<std::size_t> FillLines(std::u16string_view text, const std::vector<int>& advances,
                                   const text::BreakPoints& breaks, int width) {
  std::vector<std::size_t> starts;
  std::size_t start = 0;
  std::size_t last_break = 0;
  long long used = 0;           // width of text[start, i)
  long long used_at_break = 0;  // width of text[start, last_break)
  for (std::size_t i = 0; i < text.size(); ++i) {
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

EditFont::EditFont(HFONT font) {
  LOGFONTW lf{};
  if (!font || GetObjectW(font, sizeof(lf), &lf) == 0)
    GetObjectW(GetStockObject(SYSTEM_FONT), sizeof(lf), &lf);
  std::lock_guard lock(text::TextEngineMutex());
  font_ = text::RealiseFont(text::RequestFromLogFont(lf));
  const text::FontMetrics& m = font_->Metrics();
  line_height_ = std::max(1, m.height());
  average_width_ = std::max(1, m.average_char_width);
}

std::vector<std::size_t> EditFont::WrapPoints(std::u16string_view paragraph, bool rtl, int width) {
  if (paragraph.empty())
    return {};
  std::lock_guard lock(text::TextEngineMutex());
  // A paragraph far narrower than the line cannot wrap: skip shaping it. Shaping only narrows
  // text by joining or by kerning, which stays well within the margin of a second line.
  long long rough = 0;
  for (char16_t c : paragraph)
    rough += font_->CharAdvance(c);
  if (rough * 2 < width)
    return {};
  text::ShapedLine shaped = text::ShapeLine(*font_, paragraph, rtl);
  if (shaped.width <= width)
    return {};
  std::vector<int> advances = text::LogicalAdvances(shaped, paragraph.size());
  text::BreakPoints breaks = text::FindBreakPoints(paragraph);
  return FillLines(paragraph, advances, breaks, width);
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
      g.caret_x[i] = unit_rtl[i] ? g.extent_right[i] : g.extent_left[i];
    } else {
      g.extent_left[i] = g.extent_left[cluster];
      g.extent_right[i] = g.extent_right[cluster];
      g.caret_x[i] = i == 0 ? 0 : g.caret_x[cluster];
      g.caret_stop[i] = i == 0;
    }
  }
  g.caret_stop[n] = true;
  if (n == 0)
    g.caret_x[0] = 0;
  else
    g.caret_x[n] = unit_rtl[n - 1] ? g.extent_left[n - 1] : g.extent_right[n - 1];
  return g;
}

}  // namespace win::detail::edit
