// The derived icon images of the command bar image lists: disabled silhouettes, soft images and
// hot images, computed from an icon's colour and mask or from a drawing on a key colour, written
// as premultiplied blue, green, red, alpha pixels.
#pragma once
#include <cstdint>
#include <vector>
#include "platform/gdi/gdi.h"

namespace commandbar {

enum EImageDrawStyle {
  eImageNormal = 0,
  eImageDisabled = 1,
  eImageSoft = 2,
  eImageHot = 3,
};

// The colour that marks undrawn pixels of a drawing: red 1, green 2, blue 1.
inline constexpr win::COLORREF kDrawnKeyColour = win::RGB(1, 2, 1);

// Pixels as 32-bit values (blue in the low byte, alpha in the high byte), rows in memory order.
struct SourceImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> colour;
  // The icon's mask (black where opaque); empty for a drawing on the key colour.
  std::vector<std::uint32_t> mask;

  bool IsDrawing() const { return mask.empty(); }
};

// Where a derived image goes: `width` x `height` pixels starting at `first`, rows `stride`
// pixels apart, in the same row order as the source.
struct PixelSlot {
  std::uint32_t* first = nullptr;
  int stride = 0;
  int width = 0;
  int height = 0;
};

// Writes the derived image of the given style (1 disabled, 2 soft, 3 hot) into the slot.
// `disabled` and `highlight` are COLORREFs.
void DeriveImage(const SourceImage& source, int style, win::COLORREF disabled,
                 win::COLORREF highlight, const PixelSlot& slot);

// The perceived lightness of a colour, 0 to 255.
int PixelLightness(int red, int green, int blue);

}  // namespace commandbar
