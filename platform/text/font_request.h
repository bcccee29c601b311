// What a caller asks of a font: the fields of a logical font that decide which glyphs are drawn.
#pragma once

#include <cstdint>
#include <string>

namespace win::detail::text {

struct FontRequest {
  std::int32_t height = 0;      // < 0: character (em) height; > 0: cell height; 0: default size
  std::int32_t width = 0;       // average character width; 0: the face's natural width
  std::int32_t escapement = 0;  // tenths of a degree, counter-clockwise
  std::int32_t weight = 400;
  bool italic = false;
  bool underline = false;
  bool strike_out = false;
  std::uint8_t charset = 0;
  bool antialiased = true;  // false for NONANTIALIASED_QUALITY: glyphs are drawn in two levels
  std::u16string face_name;

  friend bool operator==(const FontRequest&, const FontRequest&) = default;
};

// Pixel em size used when a request leaves the height at 0.
inline constexpr int kDefaultEmPixels = 12;

}  // namespace win::detail::text
