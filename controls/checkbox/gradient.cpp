#include "controls/checkbox/gradient.h"

#include <cmath>

#include "framework/basic_numbers.h"

namespace checkbox {

namespace {

int Channel(win::COLORREF color, int shift) {
  return static_cast<int>((color >> shift) & 0xFF);
}

// The signed step from a to b over `intervals`.
double Step(int a, int b, int intervals) {
  const double step = std::abs(a - b) / static_cast<double>(intervals);
  return b < a ? -step : step;
}

win::BYTE RoundChannel(double value) {
  return static_cast<win::BYTE>(framework::RoundHalfEven(value));
}

}  // namespace

void GradientColor2(win::COLORREF color1, win::COLORREF color2, int depth,
                    std::vector<win::COLORREF>& result) {
  if (depth <= 0)
    return;
  if (depth == 1) {
    result.assign(1, color1);
    return;
  }
  const int r1 = Channel(color1, 0), g1 = Channel(color1, 8), b1 = Channel(color1, 16);
  const double red_step = Step(r1, Channel(color2, 0), depth - 1);
  const double green_step = Step(g1, Channel(color2, 8), depth - 1);
  // The blue step is kept in single precision, as the ramp has always been computed.
  const float blue_step = static_cast<float>(Step(b1, Channel(color2, 16), depth - 1));
  result.resize(static_cast<std::size_t>(depth));
  for (int i = 0; i < depth; ++i) {
    const float blue = static_cast<float>(b1) + static_cast<float>(i) * blue_step;
    result[static_cast<std::size_t>(i)] = win::RGB(
        RoundChannel(r1 + i * red_step), RoundChannel(g1 + i * green_step), RoundChannel(blue));
  }
}

}  // namespace checkbox
