// Reading source pixels for blits between DCs, with the colour conversions between monochrome
// and colour bitmaps.
#pragma once

#include <cstdint>

#include "platform/base/surface.h"
#include "platform/gdi/dc_internal.h"

namespace win::detail {

struct BlitSource {
  enum class Convert { kNone, kMonoToColor, kColorToMono };
  const Surface* surface = nullptr;
  Convert convert = Convert::kNone;
  std::uint32_t zero = 0;       // mono -> colour: the destination's text colour
  std::uint32_t one = 0;        // mono -> colour: the destination's background colour
  std::uint32_t source_bk = 0;  // colour -> mono: the source background colour becomes white

  std::uint32_t Convert(std::uint32_t p) const {
    switch (convert) {
      case Convert::kMonoToColor:
        return (p & 0xFFFFFF) ? one : zero;
      case Convert::kColorToMono:
        return (p & 0xFFFFFF) == source_bk ? 0x00FFFFFF : 0;
      default:
        return p;
    }
  }
  std::uint32_t At(int x, int y) const { return Convert(surface->At(x, y)); }
};

// How pixels of `source` reach `dest`.
BlitSource MakeBlitSource(const DeviceContext& dest, const DeviceContext& source);

}  // namespace win::detail
