/*
 * Draws a small set of window symbols as coverage bitmaps and offers them as a font. Shaping makes
 * one glyph per code point and uses the code point as the glyph id. When a glyph's image is
 * requested, the source draws it at the font's em size and keeps it for later requests. Glyphs
 * hold a plain pointer to the source, which the font owns, so shaped lines must not be drawn after
 * their font is gone.
 */
#include "platform/text/symbol_font.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/text/utf16.h"

namespace win::detail::text {

namespace {

// An em by em coverage bitmap that starts fully clear. Its top equals em, matching the font's
// ascent, so the square stands on the baseline.
class Canvas {
 public:
  explicit Canvas(int em) : image_() {
    image_.left = 0;
    image_.top = em;
    image_.width = em;
    image_.height = em;
    image_.coverage.assign(static_cast<std::size_t>(em) * em, 0);
  }
  // Sets the half-open area [x0, x1) by [y0, y1), clipped to the image, so shapes may pass
  // coordinates outside the square. It can only set pixels, not clear them.
  void Fill(int x0, int y0, int x1, int y1) {
    for (int y = std::max(0, y0); y < std::min(image_.height, y1); ++y) {
      for (int x = std::max(0, x0); x < std::min(image_.width, x1); ++x) {
        image_.coverage[static_cast<std::size_t>(y) * image_.width + x] = 255;
      }
    }
  }
  void Frame(int x0, int y0, int x1, int y1, int top_thickness) {
    Fill(x0, y0, x1, y0 + top_thickness);
    Fill(x0, y1 - 1, x1, y1);
    Fill(x0, y0, x0 + 1, y1);
    Fill(x1 - 1, y0, x1, y1);
  }
  GlyphImage Take() { return std::move(image_); }

 private:
  GlyphImage image_;
};

// Solid triangle pointing in direction (dx, dy), one of the four axis directions.
void Triangle(Canvas& c, int em, int dx, int dy) {
  // For em 16 this gives k 4, centre 7 and start 6; pointing down, rows 6 to 9 are 7, 5, 3 and 1
  // pixels wide.
  int k = std::max(2, em / 4);  // rows from the base to the tip
  int centre = (em - 1) / 2;
  int start = (em - k) / 2;
  for (int i = 0; i < k; ++i) {
    // One of dx and dy is 0, so their sum is the sign of the direction.
    int half = (dx + dy > 0) ? k - 1 - i : i;  // shrinking towards +x/+y, growing otherwise
    if (dy != 0) {
      c.Fill(centre - half, start + i, centre + half + 1, start + i + 1);
    } else {
      c.Fill(start + i, centre - half, start + i + 1, centre + half + 1);
    }
  }
}

// Moves one column right and step_y rows per step; thickness is counted in columns, to the right
// of each point.
void Diagonal(Canvas& c, int x0, int y0, int length, int step_y, int thickness) {
  for (int i = 0; i < length; ++i) {
    int y = y0 + i * step_y;
    c.Fill(x0 + i, y, x0 + i + thickness, y + 1);
  }
}

}  // namespace

GlyphImage DrawSymbolGlyph(char32_t symbol, int em) {
  Canvas c(em);
  int margin = std::max(1, em / 5);
  int thick = std::max(2, em / 7);
  switch (symbol) {
    case U'0':  // minimise: a bar near the bottom
      c.Fill(em / 4, em - margin - thick, em - em / 4, em - margin);
      break;
    case U'1':  // maximise: a window frame with a thick title bar
      c.Frame(margin, margin, em - margin, em - margin, thick);
      break;
    case U'2': {  // restore: two overlapping frames
      // For em 16, margin is 3, size 8 and shift 2: the back frame covers columns 5 to 12 and rows
      // 3 to 10, the front one columns 3 to 10 and rows 5 to 12.
      int size = std::max(4, em * 11 / 20);
      int shift = std::max(2, em / 7);
      c.Frame(margin + shift, margin, margin + shift + size, margin + size, std::max(1, thick / 2));
      // The front frame is first filled solid, so that clearing its inside also removes the back
      // frame's lines that run behind it.
      c.Fill(margin, margin + shift, margin + size, margin + shift + size);
      GlyphImage image = c.Take();
      // Hollow out the front frame so that only its border shows.
      for (int y = margin + shift + std::max(1, thick / 2); y < margin + shift + size - 1; ++y) {
        for (int x = margin + 1; x < margin + size - 1; ++x) {
          // These writes go straight to the pixels without Fill's clipping, so they need their own
          // bounds check.
          if (x >= 0 && y >= 0 && x < em && y < em) {
            image.coverage[static_cast<std::size_t>(y) * em + x] = 0;
          }
        }
      }
      return image;
    }
    case U'3':
      Triangle(c, em, -1, 0);
      break;
    case U'4':
    case U'8':
      Triangle(c, em, 1, 0);
      break;
    case U'5':
      Triangle(c, em, 0, -1);
      break;
    case U'6':
      Triangle(c, em, 0, 1);
      break;
    // For em 16 the short stroke runs from (3, 8) to (5, 10) and the long one from there to (9,
    // 6). Each is drawn again one row lower to make it two pixels high.
    case U'a': {  // check mark: short stroke down to the right, long stroke up to the right
      int unit = std::max(2, em / 6);
      int x0 = em / 5;
      int y0 = em / 2;
      Diagonal(c, x0, y0, unit + 1, 1, 1);
      Diagonal(c, x0, y0 + 1, unit + 1, 1, 1);
      Diagonal(c, x0 + unit, y0 + unit, 2 * unit + 1, -1, 1);
      Diagonal(c, x0 + unit, y0 + unit + 1, 2 * unit + 1, -1, 1);
      break;
    }
    case U'h': {  // bullet: a filled disc
      double r = std::max(1.5, em / 6.0);
      double centre = em / 2.0;
      for (int y = 0; y < em; ++y) {
        for (int x = 0; x < em; ++x) {
          // Measuring from pixel centres keeps the disc symmetric for odd and even em sizes.
          double dx = x + 0.5 - centre;
          double dy = y + 0.5 - centre;
          if (dx * dx + dy * dy <= r * r)
            c.Fill(x, y, x + 1, y + 1);
        }
      }
      break;
    }
    case U'r': {  // close: a cross of two thick diagonals
      // The 1 taken off makes room for the two-pixel thickness: for em 16, nine steps from column
      // 3 end at column 12, leaving a margin of 3 on both sides.
      int length = em - 2 * margin - 1;
      Diagonal(c, margin, margin, length, 1, 2);
      Diagonal(c, margin, em - margin - 1, length, -1, 2);
      break;
    }
    // An unlisted symbol gives a full-size image with zero coverage.
    default:
      break;
  }
  return c.Take();
}

namespace {

class SymbolSource : public GlyphSource {
 public:
  explicit SymbolSource(int em) : em_(em) {}
  // Map nodes stay in place when others are added, so a returned reference remains valid while the
  // source lives.
  const GlyphImage& Glyph(std::uint32_t id) override {
    auto it = cache_.find(id);
    if (it == cache_.end())
      it = cache_.emplace(id, DrawSymbolGlyph(id, em_)).first;
    return it->second;
  }

 private:
  int em_;
  std::map<std::uint32_t, GlyphImage> cache_;
};

class SymbolFont : public TextFont {
 public:
  explicit SymbolFont(const FontRequest& request) : TextFont(request) {
    // The sign of the height is ignored, and em is at least 1.
    int em = request.height == 0 ? kDefaultEmPixels : std::max(1, std::abs(request.height));
    metrics_.em = em;
    metrics_.ascent = em;
    metrics_.descent = 0;
    metrics_.average_char_width = em;
    metrics_.max_char_width = em;
    metrics_.underline_offset = 0;
    metrics_.strike_offset = em / 2;
    source_ = std::make_unique<SymbolSource>(em);
  }

  const FontMetrics& Metrics() const override { return metrics_; }
  std::u16string FaceName() const override { return Request().face_name; }

  int ShapeRun(std::u16string_view text, std::size_t begin, std::size_t end, bool rtl,
               std::vector<ShapedGlyph>& out, int pen_x) override {
    std::vector<CodePoint> cps = DecodeUtf16(text.substr(begin, end - begin));
    // Reversing after decoding puts the run in visual order while keeping surrogate pairs whole.
    if (rtl)
      std::reverse(cps.begin(), cps.end());
    for (const CodePoint& cp : cps) {
      ShapedGlyph g;
      g.source = source_.get();
      g.id = cp.value;
      g.pen_x = pen_x;
      g.advance = CharAdvance(cp.value);
      // Offsets count from the start of the substring; adding begin makes them indexes into the
      // full text.
      g.cluster = begin + cp.offset;
      pen_x += g.advance;
      out.push_back(g);
    }
    return pen_x;
  }

  int CharAdvance(char32_t cp) override { return cp < 0x20 ? 0 : metrics_.em; }

 private:
  FontMetrics metrics_;
  std::unique_ptr<SymbolSource> source_;
};

}  // namespace

std::unique_ptr<TextFont> CreateSymbolFont(const FontRequest& request) {
  return std::make_unique<SymbolFont>(request);
}

}  // namespace win::detail::text
