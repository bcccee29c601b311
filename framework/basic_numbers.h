// Whole numbers with the program's rules: a real becomes a whole number by rounding to the
// nearest, halves to the even neighbour, and fails with Overflow (6) outside the target range;
// division of whole numbers truncates towards zero. Twips and pixels: 15 twips a pixel.
#pragma once

#include <cstdint>

namespace framework {

// Nearest whole value, halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
double RoundHalfEven(double value);

// 16-bit, 32-bit and byte whole numbers from a real; Overflow (6) when the rounded value does not
// fit (or is not a number).
std::int16_t CInt(double value);
std::int32_t CLng(double value);
std::uint8_t CByte(double value);

// Whole-number division, truncated towards zero; Division by zero (11), Overflow (6) for the one
// quotient that does not fit. Real operands are first made whole with CLng.
std::int32_t IntDiv(std::int32_t dividend, std::int32_t divisor);
std::int32_t IntDiv(double dividend, double divisor);

inline constexpr int kTwipsPerPixel = 15;

constexpr double TwipsToPixels(double twips) {
  return twips / kTwipsPerPixel;
}
constexpr double PixelsToTwips(double pixels) {
  return pixels * kTwipsPerPixel;
}

}  // namespace framework
