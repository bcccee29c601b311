// Glyph images: 8-bit coverage bitmaps placed relative to the pen position on the baseline.
#pragma once

#include <cstdint>
#include <vector>

namespace win::detail::text {

struct GlyphImage {
  int left = 0;  // bitmap column 0 is `left` pixels right of the pen
  int top = 0;   // bitmap row 0 is `top` pixels above the baseline
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> coverage;  // width * height, row by row; 0 transparent, 255 opaque

  bool IsEmpty() const { return width <= 0 || height <= 0; }
  std::uint8_t At(int x, int y) const { return coverage[static_cast<std::size_t>(y) * width + x]; }
};

// Something that renders glyph ids into images (a FreeType face, the test font, the symbols).
// A returned reference stays valid until the next call of Glyph or until the caches are cleared.
class GlyphSource {
 public:
  virtual ~GlyphSource() = default;
  virtual const GlyphImage& Glyph(std::uint32_t glyph_id) = 0;
};

// A solid rectangle image (underlines, strike-outs, opaque backgrounds).
GlyphImage SolidImage(int left, int top, int width, int height);

}  // namespace win::detail::text
