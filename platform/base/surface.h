// A 32-bit BGRA pixel surface: what windows, bitmaps and DIB sections draw into.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/base/win_types.h"

namespace win::detail {

// Pixels are stored top-down, one 32-bit value per pixel: 0xAARRGGBB in memory order B, G, R, A
// (the layout of a 32-bit DIB). Alpha is only meaningful for per-pixel-alpha work (AlphaBlend,
// layered windows); ordinary GDI drawing leaves it 0 as Windows does.
struct Surface {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;

  Surface() = default;
  Surface(int w, int h, std::uint32_t fill = 0)
      : width(w), height(h), pixels(static_cast<std::size_t>(w > 0 && h > 0 ? w * h : 0), fill) {}

  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  std::uint32_t* Row(int y) { return pixels.data() + static_cast<std::size_t>(y) * width; }
  const std::uint32_t* Row(int y) const {
    return pixels.data() + static_cast<std::size_t>(y) * width;
  }
  std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
  void Set(int x, int y, std::uint32_t v) { pixels[static_cast<std::size_t>(y) * width + x] = v; }
};

// COLORREF (0x00BBGGRR) <-> surface pixel (0xAARRGGBB).
constexpr std::uint32_t PixelFromColor(COLORREF c, std::uint8_t alpha = 0) {
  return (static_cast<std::uint32_t>(alpha) << 24) | (static_cast<std::uint32_t>(GetRValue(c)) << 16) |
         (static_cast<std::uint32_t>(GetGValue(c)) << 8) | GetBValue(c);
}
constexpr COLORREF ColorFromPixel(std::uint32_t p) {
  return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

}  // namespace win::detail
