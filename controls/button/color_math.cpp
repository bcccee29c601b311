/*
 * Does colour arithmetic one channel at a time: split into red, green and blue, compute, and pack
 * again with red in the low byte. The high byte is dropped on the way, so system colour numbers
 * must go through TranslateColor first. A failed translation has all bits set and therefore reads
 * as white here.
 */
#include "controls/button/color_math.h"

#include "framework/basic_numbers.h"
#include "platform/gdi/ole_color.h"

namespace button {
namespace {

int Channel(win::COLORREF color, int index) {
  return static_cast<int>((color >> (8 * index)) & 0xFF);
}

win::COLORREF FromChannels(int red, int green, int blue) {
  return static_cast<win::COLORREF>(red + green * 256 + blue * 65536);
}

// Only the bound in the direction of the shift needs a test, as value starts within 0 to 255. For
// example, 200 with 0.14 gives 235.7 and so 236, while 20 with -0.1 gives about -5.5 and ends at
// 0.
int ShiftChannel(int value, float factor) {
  const double shifted =
      framework::RoundHalfEven(static_cast<double>(value) + static_cast<double>(factor) * 255.0);
  const int whole = static_cast<int>(shifted);
  return factor > 0 ? (whole > 255 ? 255 : whole) : (whole < 0 ? 0 : whole);
}

}  // namespace

win::COLORREF TranslateColor(std::uint32_t color) {
  win::COLORREF result = 0;
  if (win::OleTranslateColor(color, nullptr, &result) != win::S_OK)
    return static_cast<win::COLORREF>(-1);
  return result;
}

win::COLORREF ShiftColor(win::COLORREF color, float factor) {
  return FromChannels(ShiftChannel(Channel(color, 0), factor),
                      ShiftChannel(Channel(color, 1), factor),
                      ShiftChannel(Channel(color, 2), factor));
}

win::COLORREF MixColors(win::COLORREF a, win::COLORREF b) {
  int mixed[3];
  for (int i = 0; i < 3; ++i)
    mixed[i] = static_cast<int>(framework::RoundHalfEven((Channel(a, i) + Channel(b, i)) / 2.0));
  return FromChannels(mixed[0], mixed[1], mixed[2]);
}

std::vector<win::COLORREF> GradientRamp(win::COLORREF from, win::COLORREF to, int n) {
  std::vector<win::COLORREF> ramp;
  if (n < 1)
    return ramp;
  ramp.reserve(static_cast<std::size_t>(n));
  // The general formula would divide by zero here. Each half is truncated before adding: 5 and 7
  // give 2 + 3 = 5.
  if (n == 1) {
    ramp.push_back(FromChannels(Channel(from, 0) / 2 + Channel(to, 0) / 2,
                                Channel(from, 1) / 2 + Channel(to, 1) / 2,
                                Channel(from, 2) / 2 + Channel(to, 2) / 2));
    return ramp;
  }
  for (int i = 0; i < n; ++i) {
    int c[3];
    for (int k = 0; k < 3; ++k) {
      const int a = Channel(from, k);
      const int b = Channel(to, k);
      // Multiplying before dividing makes the last entry hit `to` exactly. From 0 to 255 with n =
      // 3 gives 0, 127, 255; the other way gives 255, 128, 0.
      c[k] = a + (b - a) * i / (n - 1);
    }
    ramp.push_back(FromChannels(c[0], c[1], c[2]));
  }
  return ramp;
}

}  // namespace button
