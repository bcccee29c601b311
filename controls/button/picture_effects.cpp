#include "controls/button/picture_effects.h"

#include "framework/basic_numbers.h"

namespace button {

std::uint8_t ApplyEffect(std::uint8_t value, int effect) {
  switch (effect) {
    case kEffectBrighten:
      return kEffectTables.brighten[value];
    case kEffectDarken:
      return kEffectTables.darken[value];
    default:
      return value;
  }
}

std::uint8_t GreyValue(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  const double red_part = framework::RoundHalfEven(red * 0.3);
  const double grey = framework::RoundHalfEven(red_part + green * 0.59 + blue * 0.11);
  return static_cast<std::uint8_t>(grey > 255 ? 255 : grey);
}

}  // namespace button
