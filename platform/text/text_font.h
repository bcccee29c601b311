// A realised font: metrics in pixels and shaping of directional runs into positioned glyphs.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/text/font_request.h"
#include "platform/text/glyph_source.h"

namespace win::detail::text {

struct FontMetrics {
  int em = 0;  // character height in pixels
  int ascent = 0;
  int descent = 0;
  int internal_leading = 0;
  int external_leading = 0;
  int average_char_width = 0;
  int max_char_width = 0;
  int underline_offset = 0;  // pixels below the baseline of the underline's top row
  int underline_thickness = 1;
  int strike_offset = 0;  // pixels above the baseline of the strike-out's top row
  int strike_thickness = 1;
  int height() const { return ascent + descent; }
};

struct ShapedGlyph {
  GlyphSource* source = nullptr;
  std::uint32_t id = 0;
  int pen_x = 0;            // pen position along the line, pixels from the line start
  int advance = 0;          // pixels
  int x_offset = 0;         // drawing offset from the pen, pixels
  int y_offset = 0;         // pixels, positive up
  std::size_t cluster = 0;  // UTF-16 index (in the shaped text) of the first unit of the cluster
};

// One line of text shaped with a font: glyphs in visual order with their pen positions.
struct ShapedLine {
  std::vector<ShapedGlyph> glyphs;  // visual order, left to right
  int width = 0;                    // pixels
};

class TextFont {
 public:
  explicit TextFont(FontRequest request) : request_(std::move(request)) {}
  virtual ~TextFont() = default;

  const FontRequest& Request() const { return request_; }
  virtual const FontMetrics& Metrics() const = 0;
  // The face name GetTextFace reports.
  virtual std::u16string FaceName() const = 0;
  // Shapes text[begin, end) as one run of one direction and appends its glyphs in visual order
  // (left to right), with pen positions starting at `pen_x`; returns the pen after the run.
  virtual int ShapeRun(std::u16string_view text, std::size_t begin, std::size_t end, bool rtl,
                       std::vector<ShapedGlyph>& out, int pen_x) = 0;
  // The advance of a single character, unshaped.
  virtual int CharAdvance(char32_t cp) = 0;

  // Lines shaped before, by text and direction (see shaped_line.h); bounded in size.
  std::unordered_map<std::u16string, ShapedLine>& ShapedCache(bool rtl) {
    return rtl ? shaped_rtl_ : shaped_ltr_;
  }

 private:
  FontRequest request_;
  std::unordered_map<std::u16string, ShapedLine> shaped_ltr_;
  std::unordered_map<std::u16string, ShapedLine> shaped_rtl_;
};

}  // namespace win::detail::text
