#include "platform/text/glyph_source.h"

namespace win::detail::text {

GlyphImage SolidImage(int left, int top, int width, int height) {
  GlyphImage image;
  image.left = left;
  image.top = top;
  image.width = width > 0 ? width : 0;
  image.height = height > 0 ? height : 0;
  image.coverage.assign(static_cast<std::size_t>(image.width) * image.height, 255);
  return image;
}

}  // namespace win::detail::text
