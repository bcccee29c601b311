/*
 * Turns a line of UTF-16 text into positioned glyphs and measures parts of the result. Lines with
 * tabs are cut into pieces, each shaped through the per-font cache, which falls back to uncached
 * shaping on a miss. That step walks the bidirectional runs in visual order and passes the pen
 * from one run to the next. Cluster values are indexes into the whole line, and the measuring
 * functions rely on this.
 */
#include "platform/text/shaped_line.h"

#include <algorithm>

#include "platform/text/bidi_runs.h"

namespace win::detail::text {

namespace {

constexpr std::size_t kMaxShapedLinesPerFont = 512;

class EmptySource : public GlyphSource {
 public:
  const GlyphImage& Glyph(std::uint32_t) override { return empty_; }

 private:
  GlyphImage empty_;
};

EmptySource& TheEmptySource() {
  static EmptySource source;
  return source;
}

}  // namespace

ShapedLine ShapeLineOnce(TextFont& font, std::u16string_view line, bool rtl_paragraph) {
  ShapedLine shaped;
  int pen = 0;
  for (const BidiRun& run : VisualRuns(line, rtl_paragraph)) {
    pen = font.ShapeRun(line, run.begin, run.end, run.rtl, shaped.glyphs, pen);
  }
  shaped.width = pen;
  return shaped;
}

ShapedLine ShapeLineWithTabs(TextFont& font, std::u16string_view line, bool rtl_paragraph,
                             int tab_width) {
  if (tab_width <= 0 || line.find(u'\t') == std::u16string_view::npos) {
    return ShapeLine(font, line, rtl_paragraph);
  }
  ShapedLine shaped;
  int pen = 0;
  std::size_t start = 0;
  while (start <= line.size()) {
    // With no further tab, find returns npos and min turns it into line.size(), which marks the
    // last piece.
    std::size_t tab = std::min(line.find(u'\t', start), line.size());
    ShapedLine piece = ShapeLine(font, line.substr(start, tab - start), rtl_paragraph);
    // Each piece was shaped from pen 0 and index 0, so both are shifted to their place in the
    // line.
    for (ShapedGlyph g : piece.glyphs) {
      g.pen_x += pen;
      g.cluster += start;
      shaped.glyphs.push_back(g);
    }
    pen += piece.width;
    if (tab == line.size())
      break;
    ShapedGlyph gap;
    gap.source = &TheEmptySource();
    gap.pen_x = pen;
    gap.cluster = tab;
    // Dividing before adding 1 makes a tab move the pen even from an exact stop: with width 40,
    // pen 35 goes to 40 and pen 40 to 80.
    pen = (pen / tab_width + 1) * tab_width;
    gap.advance = pen - gap.pen_x;
    shaped.glyphs.push_back(gap);
    start = tab + 1;
  }
  shaped.width = pen;
  return shaped;
}

ShapedLine ShapeLine(TextFont& font, std::u16string_view line, bool rtl_paragraph) {
  auto& cache = font.ShapedCache(rtl_paragraph);
  std::u16string key(line);
  auto it = cache.find(key);
  if (it != cache.end())
    return it->second;
  // A full cache is emptied whole; callers hold copies, so their lines survive.
  if (cache.size() >= kMaxShapedLinesPerFont)
    cache.clear();
  ShapedLine shaped = ShapeLineOnce(font, line, rtl_paragraph);
  cache.emplace(std::move(key), shaped);
  return shaped;
}

std::vector<int> LogicalAdvances(const ShapedLine& shaped, std::size_t length) {
  std::vector<int> advances(length, 0);
  for (const ShapedGlyph& g : shaped.glyphs) {
    if (g.cluster < length)
      advances[g.cluster] += g.advance;
  }
  return advances;
}

bool ClusterExtent(const ShapedLine& shaped, std::size_t index, int& x0, int& x1) {
  // The cluster holding `index` starts at the largest cluster value not above it.
  std::size_t start = 0;
  // Cluster 0 is a valid start, so `start` alone cannot show that nothing matched.
  bool found = false;
  for (const ShapedGlyph& g : shaped.glyphs) {
    if (g.cluster <= index && (!found || g.cluster > start)) {
      start = g.cluster;
      found = true;
    }
  }
  if (!found)
    return false;
  bool any = false;
  for (const ShapedGlyph& g : shaped.glyphs) {
    // Glyphs without advance add no extent; a cluster made only of them returns false and leaves
    // x0 and x1 untouched.
    if (g.cluster != start || g.advance == 0)
      continue;
    x0 = any ? std::min(x0, g.pen_x) : g.pen_x;
    x1 = any ? std::max(x1, g.pen_x + g.advance) : g.pen_x + g.advance;
    any = true;
  }
  return any;
}

}  // namespace win::detail::text
