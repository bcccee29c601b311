// Twips: the framework's unit of position and size, 1/1440 inch, 15 to a pixel at 96 pixels per
// inch. Pixel values made from twips round half to even, as every whole number made from a real.
#pragma once

#include <cmath>

namespace framework {

inline constexpr int kTwipsPerPixel = 15;

inline int PixelsFromTwips(double twips) {
  return static_cast<int>(std::nearbyint(twips / kTwipsPerPixel));
}

inline double TwipsFromPixels(int pixels) {
  return static_cast<double>(pixels) * kTwipsPerPixel;
}

// HIMETRIC (1/100 mm), the unit of picture sizes: 2540 per inch.
inline constexpr int kHimetricPerInch = 2540;
inline constexpr int kPixelsPerInch = 96;

inline int HimetricFromPixels(int pixels) {
  return static_cast<int>(
      std::nearbyint(static_cast<double>(pixels) * kHimetricPerInch / kPixelsPerInch));
}

inline int PixelsFromHimetric(int himetric) {
  return static_cast<int>(
      std::nearbyint(static_cast<double>(himetric) * kPixelsPerInch / kHimetricPerInch));
}

}  // namespace framework
