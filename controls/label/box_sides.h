// The four sides of the label's margin or padding box and their CSS-like shorthand text
// ("4px 0px 2px 10px": top, right, bottom, left).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace label {

struct BoxSides {
  std::uint8_t top = 0;
  std::uint8_t right = 0;
  std::uint8_t bottom = 0;
  std::uint8_t left = 0;
  bool operator==(const BoxSides&) const = default;
};

// "Tpx Rpx Bpx Lpx".
std::u16string FormatShorthand(const BoxSides& sides);

// Reads a shorthand into `sides`. The text is trimmed and lower-cased; empty sets every side to
// 0. Otherwise it is split at every "px" (so a trailing "px" makes an empty last part); only the
// first four parts count, and fewer are completed by repeating the parts from the front. Each
// part is read leniently and rounded half to even; the sides are assigned top, right, bottom,
// left as they are read, and a value outside 0-255 raises Overflow (6), leaving the sides read
// before it changed and the others as they were.
void ApplyShorthand(std::u16string_view text, BoxSides& sides);

}  // namespace label
