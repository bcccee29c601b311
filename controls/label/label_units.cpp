/*
 * Pure helpers without state: a lookup from unit name to scale code, a conversion that switches on
 * such a code, and an opacity clamp.
 */
#include "controls/label/label_units.h"

#include <cmath>
#include <string>

namespace label {

float ClampOpacity(float opacity) {
  // NaN compares false with everything, so without its own test it would pass both range checks
  // and be returned.
  if (std::isnan(opacity) || opacity < 0.0f)
    return 0.0f;
  return opacity > 1.0f ? 1.0f : opacity;
}

std::optional<int> ScaleCodeOfUnits(std::u16string_view units) {
  struct Entry {
    std::u16string_view text;
    int code;
  };
  static constexpr Entry kUnits[] = {
      {u"User", kScaleUser},
      {u"Twip", kScaleTwip},
      {u"Point", kScalePoint},
      {u"Pixel", kScalePixel},
      {u"Character", kScaleCharacter},
      {u"Inch", kScaleInch},
      {u"Millimeter", kScaleMillimeter},
      {u"Centimeter", kScaleCentimeter},
  };
  for (const Entry& entry : kUnits) {
    if (entry.text == units)
      return entry.code;
  }
  return std::nullopt;
}

double PixelsToScale(int code, double pixels, bool horizontal, int pixelsPerInch) {
  const double inches = pixels / pixelsPerInch;
  switch (code) {
    case kScaleTwip:
      return inches * 1440.0;
    case kScalePoint:
      return inches * 72.0;
    case kScalePixel:
      return pixels;
    case kScaleCharacter:
      // At 96 pixels per inch, 96 pixels are 1440 twips, which makes 12 characters across but 6
      // down.
      return inches * 1440.0 / (horizontal ? 120.0 : 240.0);
    case kScaleInch:
      return inches;
    case kScaleMillimeter:
      return inches * 25.4;
    case kScaleCentimeter:
      return inches * 2.54;
    default:
      // The user scale lands here too, its factor being known only to the container.
      return pixels;
  }
}

}  // namespace label
