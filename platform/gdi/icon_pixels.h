// Reading an icon's pixels at any size, shared by DrawIconEx and the image lists.
#pragma once

#include <cstdint>

#include "platform/gdi/user_objects.h"

namespace win::detail {

struct IconPixel {
  std::uint32_t and_mask;  // 0x00FFFFFF where the destination shows through, else 0
  std::uint32_t image;     // the XOR image (with its alpha for alpha icons)
};

// The icon pixel that destination offset (i, j) of a cx x cy rendering shows.
inline IconPixel SampleIcon(const IconObject& icon, int i, int j, int cx, int cy) {
  int x = static_cast<int>(static_cast<long long>(i) * icon.width / cx);
  int y = static_cast<int>(static_cast<long long>(j) * icon.height / cy);
  IconPixel p;
  p.and_mask = icon.mask->At(x, y) & 0x00FFFFFF ? 0x00FFFFFF : 0;
  p.image = icon.color ? icon.color->At(x, y) : (icon.mask->At(x, y + icon.height) & 0x00FFFFFF);
  return p;
}

// Straight (not premultiplied) alpha of src over dst; the result keeps dst's alpha byte.
inline std::uint32_t BlendStraight(std::uint32_t src, std::uint32_t dst) {
  std::uint32_t a = src >> 24;
  if (a == 255)
    return (src & 0x00FFFFFF) | (dst & 0xFF000000);
  if (a == 0)
    return dst;
  std::uint32_t out = dst & 0xFF000000;
  for (int shift = 0; shift < 24; shift += 8) {
    std::uint32_t s = (src >> shift) & 0xFF;
    std::uint32_t d = (dst >> shift) & 0xFF;
    out |= ((s * a + d * (255 - a) + 127) / 255) << shift;
  }
  return out;
}

}  // namespace win::detail
