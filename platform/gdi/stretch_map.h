// Mapping destination pixels of a (possibly stretched or mirrored) blit to source pixels.
#pragma once

#include <algorithm>
#include <cstdlib>

#include "platform/base/region.h"

namespace win::detail {

struct StretchMap {
  RECT dest{};                                     // surface coordinates, normalised
  int src_x = 0, src_y = 0, src_w = 0, src_h = 0;  // source surface coordinates, normalised
  bool mirror_x = false;
  bool mirror_y = false;

  // A negative extent runs from the given coordinate towards smaller ones, that pixel included.
  // Extents are limited to +-2^30 first, so no sum below overflows.
  static StretchMap Make(POINT dest_at, int width, int height, POINT src_at, int src_width,
                         int src_height) {
    width = Limit(width);
    height = Limit(height);
    src_width = Limit(src_width);
    src_height = Limit(src_height);
    StretchMap m;
    m.dest = {width < 0 ? dest_at.x + width + 1 : dest_at.x,
              height < 0 ? dest_at.y + height + 1 : dest_at.y,
              width < 0 ? dest_at.x + 1 : dest_at.x + width,
              height < 0 ? dest_at.y + 1 : dest_at.y + height};
    m.mirror_x = (width < 0) != (src_width < 0);
    m.mirror_y = (height < 0) != (src_height < 0);
    m.src_x = src_width < 0 ? src_at.x + src_width + 1 : src_at.x;
    m.src_y = src_height < 0 ? src_at.y + src_height + 1 : src_at.y;
    m.src_w = std::abs(src_width);
    m.src_h = std::abs(src_height);
    return m;
  }

  int DestWidth() const { return dest.right - dest.left; }
  int DestHeight() const { return dest.bottom - dest.top; }
  bool Unscaled() const {
    return DestWidth() == src_w && DestHeight() == src_h && !mirror_x && !mirror_y;
  }
  // Nearest-neighbour source coordinates of a destination pixel.
  int SourceX(LONG x) const {
    return Map(static_cast<int>(x - dest.left), DestWidth(), src_x, src_w, mirror_x);
  }
  int SourceY(LONG y) const {
    return Map(static_cast<int>(y - dest.top), DestHeight(), src_y, src_h, mirror_y);
  }

 private:
  static int Limit(int v) { return std::clamp(v, -(1 << 30), 1 << 30); }
  static int Map(int i, int dest_len, int start, int len, bool mirror) {
    if (mirror)
      i = dest_len - 1 - i;
    if (dest_len == len)
      return start + i;
    return start + static_cast<int>(static_cast<long long>(i) * len / dest_len);
  }
};

}  // namespace win::detail
