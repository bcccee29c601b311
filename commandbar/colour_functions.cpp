/*
 * Translates OLE colours to plain RGB values and does the arithmetic on their channels. BlendColor
 * translates both inputs before mixing them. RGBToHLS and HLSToRGB are inverses up to rounding and
 * share one hue scale, with red at 0, green at 2 and blue at 4.
 */
#include "commandbar/colour_functions.h"

#include <algorithm>
#include <cmath>

namespace commandbar {
namespace {

// Rounds to the nearest whole number with halves to the even neighbour.
int RoundHalfEven(double value) {
  // Relies on the default floating-point rounding mode: 126.5 gives 126 and 127.5 gives 128.
  return static_cast<int>(std::nearbyint(value));
}

int ToByte(float channel) {
  return std::clamp(RoundHalfEven(channel * 255.0f), 0, 255);
}

}  // namespace

Colour TranslateColor(Colour ole_colour, win::HPALETTE palette) {
  win::COLORREF result = 0;
  if (win::OleTranslateColor(static_cast<win::OLE_COLOR>(ole_colour), palette, &result) != 0) {
    return kNoColour;
  }
  return static_cast<Colour>(result);
}

Colour BlendColor(Colour a, Colour b, int alpha) {
  const Colour from = TranslateColor(a);
  const Colour to = TranslateColor(b);
  auto mix = [alpha](int channel_a, int channel_b) {
    // With alpha 77, a = 255 and b = 0 the result is 77. A colour that failed to translate is -1,
    // whose channels all read 255, so it mixes as white.
    return RoundHalfEven((255.0 - alpha) * channel_b / 255.0 + alpha * channel_a / 255.0);
  };
  return MakeColour(mix(RedOf(from), RedOf(to)), mix(GreenOf(from), GreenOf(to)),
                    mix(BlueOf(from), BlueOf(to)));
}

float Max3(float a, float b, float c) {
  if (a > b && a > c)
    return a;
  return b > c ? b : c;
}

float Min3(float a, float b, float c) {
  if (a < b && a < c)
    return a;
  return b < c ? b : c;
}

Hls RGBToHLS(int red, int green, int blue) {
  const float r = red / 255.0f;
  const float g = green / 255.0f;
  const float b = blue / 255.0f;
  const float max = Max3(r, g, b);
  const float min = Min3(r, g, b);
  Hls hls;
  hls.luminance = (max + min) / 2;
  // A grey keeps hue and saturation 0; returning here also avoids dividing by a zero d below.
  if (max == min)
    return hls;
  const float d = max - min;
  hls.saturation = hls.luminance <= 0.5f ? d / (max + min) : d / (2 - max - min);
  if (r == max) {
    // Negative when blue exceeds green, which is how hues between magenta and red fall in -1..0.
    // Orange (255, 128, 0) gives 128 / 255, about 0.5.
    hls.hue = (g - b) / d;
  } else if (g == max) {
    hls.hue = 2 + (b - r) / d;
  } else {
    hls.hue = 4 + (r - g) / d;
  }
  return hls;
}

Rgb HLSToRGB(float hue, float saturation, float luminance) {
  float r = luminance;
  float g = luminance;
  float b = luminance;
  if (saturation != 0) {
    // m1 is the smallest channel and m2 the largest; the hue picks which is which and places the
    // third between them. Hue 0.5, saturation 1, luminance 0.5 give m1 = 0, m2 = 1 and the bytes
    // 255, 128, 0.
    const float m1 =
        luminance <= 0.5f ? luminance * (1 - saturation) : luminance - (1 - luminance) * saturation;
    const float m2 = 2 * luminance - m1;
    const float span = m2 - m1;
    if (hue < 0) {
      r = m2, g = m1, b = m1 - hue * span;
    } else if (hue < 1) {
      r = m2, b = m1, g = m1 + hue * span;
    } else if (hue < 2) {
      g = m2, b = m1, r = m1 - (hue - 2) * span;
    } else if (hue < 3) {
      g = m2, r = m1, b = m1 + (hue - 2) * span;
    } else if (hue < 4) {
      b = m2, r = m1, g = m1 - (hue - 4) * span;
    } else {
      b = m2, g = m1, r = m1 + (hue - 4) * span;
    }
  }
  return Rgb{ToByte(r), ToByte(g), ToByte(b)};
}

void ColorToGradientVertex(win::TRIVERTEX& vertex, Colour colour) {
  vertex.Red = static_cast<win::COLOR16>(RedOf(colour) << 8);
  vertex.Green = static_cast<win::COLOR16>(GreenOf(colour) << 8);
  vertex.Blue = static_cast<win::COLOR16>(BlueOf(colour) << 8);
  vertex.Alpha = 0;
}

}  // namespace commandbar
