// Colour arithmetic of the button's looks: colour values to RGB, lightening and darkening,
// mixing, and the colour ramp of a gradient.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/base/win_types.h"

namespace button {

// A colour value (RGB, or the high bit and a system colour number) as RGB; -1 when it cannot be
// translated.
win::COLORREF TranslateColor(std::uint32_t color);

// Adds factor x 255 to each channel (rounded half to even); a positive factor clamps at 255, any
// other at 0.
win::COLORREF ShiftColor(win::COLORREF color, float factor);

// The channel-wise average, rounded half to even.
win::COLORREF MixColors(win::COLORREF a, win::COLORREF b);

// n colours from `from` to `to` (each masked to 24 bits): entry i is from + (to - from) x i /
// (n - 1) per channel with truncating division; a single entry is from / 2 + to / 2.
std::vector<win::COLORREF> GradientRamp(win::COLORREF from, win::COLORREF to, int n);

}  // namespace button
