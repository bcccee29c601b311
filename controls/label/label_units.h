// Numbers of the label that do not depend on drawing: opacity clamping, the container's scale
// unit and the conversion of mouse positions from pixels into it.
#pragma once

#include <optional>
#include <string_view>

namespace label {

// Scale units of a container, by the codes it reports them with.
enum ScaleCode : int {
  kScaleUser = 0,
  kScaleTwip = 1,
  kScalePoint = 2,
  kScalePixel = 3,
  kScaleCharacter = 4,
  kScaleInch = 5,
  kScaleMillimeter = 6,
  kScaleCentimeter = 7,
};

// Opacity kept in 0-1: not a number or below 0 gives 0, above 1 gives 1.
float ClampOpacity(float opacity);

// The code of an ambient "ScaleUnits" text ("Twip", "Pixel", "User"...); none for other texts,
// which leave the kept code unchanged.
std::optional<int> ScaleCodeOfUnits(std::u16string_view units);

// A distance in pixels in a fixed unit (codes 1-7) on a screen of `pixelsPerInch`; horizontal
// and vertical differ only for characters (120 twips wide, 240 high). Code 0 and unknown codes
// return the pixels unchanged: a user scale is converted by the container.
double PixelsToScale(int code, double pixels, bool horizontal, int pixelsPerInch = 96);

}  // namespace label
