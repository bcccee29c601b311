// Colour arithmetic of the command bar: OLE colour translation, blending, and conversion
// between RGB and hue / lightness / saturation.
#pragma once
#include <cstdint>
#include "platform/gdi/gdi.h"

namespace commandbar {

// A COLORREF (0x00BBGGRR), an OLE system colour (0x80000000 | index), or kNoColour.
using Colour = std::int32_t;
inline constexpr Colour kNoColour = -1;

// The COLORREF of an OLE colour (system colours read now); kNoColour when it does not translate.
Colour TranslateColor(Colour ole_colour, win::HPALETTE palette = nullptr);

// Channel by channel (255 - alpha) * b / 255 + alpha * a / 255, rounded half to even, so alpha
// 255 gives a and 0 gives b. Both colours may be system colours.
Colour BlendColor(Colour a, Colour b, int alpha);

struct Hls {
  float hue = 0;  // sixths of the colour circle, -1 to under 5
  float saturation = 0;
  float luminance = 0;
};
struct Rgb {
  int red = 0;
  int green = 0;
  int blue = 0;
};

Hls RGBToHLS(int red, int green, int blue);
Rgb HLSToRGB(float hue, float saturation, float luminance);

float Max3(float a, float b, float c);
float Min3(float a, float b, float c);

// Puts the colour's 8-bit channels into the vertex's 16-bit channels (times 256), alpha 0.
void ColorToGradientVertex(win::TRIVERTEX& vertex, Colour colour);

inline int RedOf(Colour c) {
  return c & 0xFF;
}
inline int GreenOf(Colour c) {
  return (c >> 8) & 0xFF;
}
inline int BlueOf(Colour c) {
  return (c >> 16) & 0xFF;
}
inline Colour MakeColour(int red, int green, int blue) {
  return static_cast<Colour>(win::RGB(red, green, blue));
}

}  // namespace commandbar
