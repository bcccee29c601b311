// A 32-bit BGRA pixel surface: what windows, bitmaps and DIB sections draw into.
#pragma once

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

#include "platform/base/win_types.h"

namespace win::detail {

// Allocates pixel memory already zeroed (calloc takes fresh pages from the system without writing
// them) and skips writing zeros into it: a surface that is never drawn on whole, such as the
// screen's, then takes memory only for what is drawn. Storage that no element holds is kept
// zero: destroying an element clears it, so storage a vector reuses after shrinking reads zero.
template <typename T>
struct ZeroedAllocator {
  using value_type = T;
  ZeroedAllocator() = default;
  template <typename U>
  ZeroedAllocator(const ZeroedAllocator<U>&) {}
  T* allocate(std::size_t n) {
    if (void* memory = std::calloc(n, sizeof(T)))
      return static_cast<T*>(memory);
    throw std::bad_alloc();
  }
  void deallocate(T* p, std::size_t) { std::free(p); }
  template <typename U>
  void construct(U* p) {
    (void)p;  // the memory is zero already
  }
  template <typename U>
  void construct(U* p, const U& value) {
    if (value != U{})
      *p = value;
  }
  template <typename U>
  void destroy(U* p) {
    if (*p != U{})
      *p = U{};
  }
  template <typename U>
  bool operator==(const ZeroedAllocator<U>&) const {
    return true;
  }
};

// Pixels are stored top-down, one 32-bit value per pixel: 0xAARRGGBB in memory order B, G, R, A
// (the layout of a 32-bit DIB). Alpha is only meaningful for per-pixel-alpha work (AlphaBlend,
// layered windows); ordinary GDI drawing leaves it 0 as Windows does.
//
// A surface's size in bytes fits in an int, as the byte counts and strides of bitmap headers do:
// at most kMaxSurfacePixels pixels. A larger size is refused before any memory is taken, with
// std::bad_array_new_length (an allocation failure); functions that make surfaces from sizes
// they were given check SizeAllowed first and fail instead.
inline constexpr long long kMaxSurfacePixels = INT_MAX / 4;

struct Surface {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t, ZeroedAllocator<std::uint32_t>> pixels;

  // True for sizes a surface can have; a side of 0 or less makes an empty surface.
  static bool SizeAllowed(long long w, long long h) {
    return w <= 0 || h <= 0 || (w <= kMaxSurfacePixels && h <= kMaxSurfacePixels / w);
  }

  Surface() = default;
  Surface(int w, int h, std::uint32_t fill = 0)
      : width(w), height(h), pixels(PixelCount(w, h), fill) {}

  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  std::uint32_t* Row(int y) { return pixels.data() + static_cast<std::size_t>(y) * width; }
  const std::uint32_t* Row(int y) const {
    return pixels.data() + static_cast<std::size_t>(y) * width;
  }
  std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
  void Set(int x, int y, std::uint32_t v) { pixels[static_cast<std::size_t>(y) * width + x] = v; }

 private:
  static std::size_t PixelCount(int w, int h) {
    if (w <= 0 || h <= 0)
      return 0;
    if (!SizeAllowed(w, h))
      throw std::bad_array_new_length();
    return static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
  }
};

// COLORREF (0x00BBGGRR) <-> surface pixel (0xAARRGGBB).
constexpr std::uint32_t PixelFromColor(COLORREF c, std::uint8_t alpha = 0) {
  return (static_cast<std::uint32_t>(alpha) << 24) |
         (static_cast<std::uint32_t>(GetRValue(c)) << 16) |
         (static_cast<std::uint32_t>(GetGValue(c)) << 8) | GetBValue(c);
}
constexpr COLORREF ColorFromPixel(std::uint32_t p) {
  return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

}  // namespace win::detail
