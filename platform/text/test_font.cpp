/*
 * Provides a font whose metrics and glyphs come from the requested height and width by integer
 * arithmetic alone. Shaping makes one glyph per code point, and its id selects either one shared
 * solid box or an empty image. Both images belong to a source owned by the font, so shaped glyphs
 * depend on the font staying alive.
 */
#include "platform/text/test_font.h"

#include <algorithm>

#include "platform/text/utf16.h"

namespace win::detail::text {

namespace {

constexpr std::uint32_t kEmptyGlyph = 0;
constexpr std::uint32_t kBoxGlyph = 1;

bool IsZeroWidth(char32_t cp) {
  return cp < 0x20 || cp == 0x7F;
}
bool IsBlank(char32_t cp) {
  return cp == 0x20 || cp == 0xA0;
}

class BoxSource : public GlyphSource {
 public:
  // The box is one column narrower than the advance, which separates neighbours; at advance 1 it
  // keeps its single column and neighbours touch.
  BoxSource(int advance, int ascent)
      : box_(SolidImage(0, ascent, std::max(1, advance - 1), ascent)) {}
  const GlyphImage& Glyph(std::uint32_t id) override { return id == kBoxGlyph ? box_ : empty_; }

 private:
  GlyphImage box_;
  GlyphImage empty_;
};

class TestFont : public TextFont {
 public:
  explicit TestFont(const FontRequest& request) : TextFont(request) {
    int cell = request.height == 0 ? kDefaultEmPixels : std::abs(request.height);
    cell = std::max(cell, 1);
    // A zero or negative width falls back to half the cell.
    advance_ = request.width > 0 ? request.width : std::max(1, cell / 2);
    metrics_.em = cell;
    metrics_.descent = cell / 4;
    // Taking ascent as the remainder keeps ascent plus descent equal to the cell despite rounding:
    // cell 15 gives descent 3 and ascent 12.
    metrics_.ascent = cell - metrics_.descent;
    metrics_.average_char_width = advance_;
    metrics_.max_char_width = advance_;
    metrics_.underline_offset = 1;
    metrics_.underline_thickness = 1;
    metrics_.strike_offset = metrics_.ascent / 2;
    metrics_.strike_thickness = 1;
    source_ = std::make_unique<BoxSource>(advance_, metrics_.ascent);
  }

  const FontMetrics& Metrics() const override { return metrics_; }
  std::u16string FaceName() const override { return Request().face_name; }

  int ShapeRun(std::u16string_view text, std::size_t begin, std::size_t end, bool rtl,
               std::vector<ShapedGlyph>& out, int pen_x) override {
    std::vector<CodePoint> cps = DecodeUtf16(text.substr(begin, end - begin));
    if (rtl)
      std::reverse(cps.begin(), cps.end());
    for (const CodePoint& cp : cps) {
      ShapedGlyph g;
      g.source = source_.get();
      // Blank and zero-width characters still get a glyph, so their clusters stay present in the
      // shaped line.
      g.id = IsZeroWidth(cp.value) || IsBlank(cp.value) ? kEmptyGlyph : kBoxGlyph;
      g.pen_x = pen_x;
      g.advance = CharAdvance(cp.value);
      g.cluster = begin + cp.offset;
      pen_x += g.advance;
      out.push_back(g);
    }
    return pen_x;
  }

  int CharAdvance(char32_t cp) override { return IsZeroWidth(cp) ? 0 : advance_; }

 private:
  FontMetrics metrics_;
  int advance_ = 0;
  std::unique_ptr<BoxSource> source_;
};

}  // namespace

std::unique_ptr<TextFont> CreateTestFont(const FontRequest& request) {
  return std::make_unique<TestFont>(request);
}

}  // namespace win::detail::text
