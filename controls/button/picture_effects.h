// Per-channel arithmetic of picture drawing: the brighten and darken tables, grey values and
// blending over the background.
#pragma once

#include <array>
#include <cstdint>

namespace button {

// Picture effects.
inline constexpr int kEffectNone = 0;
inline constexpr int kEffectBrighten = 1;
inline constexpr int kEffectDarken = 2;

constexpr std::uint8_t BrightenByte(int v) {
  const int raised = v * 293 / 255;
  return static_cast<std::uint8_t>(raised > 255 ? 255 : raised);
}
constexpr std::uint8_t DarkenByte(int v) {
  return static_cast<std::uint8_t>(v * 217 / 255);
}

// Both tables are fixed, so they are computed once at compile time and shared.
struct EffectTables {
  std::array<std::uint8_t, 256> brighten{};
  std::array<std::uint8_t, 256> darken{};
};
constexpr EffectTables MakeEffectTables() {
  EffectTables tables;
  for (int v = 0; v < 256; ++v) {
    tables.brighten[static_cast<std::size_t>(v)] = BrightenByte(v);
    tables.darken[static_cast<std::size_t>(v)] = DarkenByte(v);
  }
  return tables;
}
inline constexpr EffectTables kEffectTables = MakeEffectTables();

// A channel value through an effect (none, brighten, darken; others leave it).
std::uint8_t ApplyEffect(std::uint8_t value, int effect);

// The grey of a pixel: r(r(R x 0.3) + G x 0.59 + B x 0.11), halves to even.
std::uint8_t GreyValue(std::uint8_t red, std::uint8_t green, std::uint8_t blue);

// s over d with opacity a (0-255): (s x a + d x (255 - a)) / 256, truncating.
constexpr std::uint8_t BlendChannel(int s, int d, int a) {
  return static_cast<std::uint8_t>((s * a + d * (255 - a)) / 256);
}

}  // namespace button
