// The window-symbol font: caption-button glyphs, triangles, check mark, bullet and cross, drawn
// by the layer itself at the font's size. The characters are listed with kSymbolFontFaceName in
// text.h; every other character is an empty cell.
#pragma once

#include <memory>

#include "platform/text/text_font.h"

namespace win::detail::text {

std::unique_ptr<TextFont> CreateSymbolFont(const FontRequest& request);

// The symbol's image in an em square of `em` pixels (row 0 at the top of the square).
GlyphImage DrawSymbolGlyph(char32_t symbol, int em);

}  // namespace win::detail::text
