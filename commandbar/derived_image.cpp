/*
 * Turns an icon or a key-colour drawing into one of the derived images, pixel by pixel.
 * DeriveImage first scans the whole source, because two facts about the image as a whole (an alpha
 * channel in use, nothing but light opaque pixels) decide how single pixels are treated. It then
 * walks the slot: a see-through pixel becomes 0, an opaque one is unpacked, recoloured for the
 * style and packed again with premultiplied colours. No state outlives a call.
 */
#include "commandbar/derived_image.h"

#include <cmath>

namespace commandbar {
namespace {

struct Pixel {
  int red;
  int green;
  int blue;
  int alpha;
};

Pixel Unpack(std::uint32_t value) {
  return Pixel{static_cast<int>((value >> 16) & 0xFF), static_cast<int>((value >> 8) & 0xFF),
               static_cast<int>(value & 0xFF), static_cast<int>(value >> 24)};
}

// nearbyint follows the current rounding mode; in the default one a tie goes to the even
// neighbour, so 2.5 gives 2 and 3.5 gives 4.
int RoundHalfEven(double value) {
  return static_cast<int>(std::nearbyint(value));
}

bool IsGrey(const Pixel& p, int level) {
  return p.red == level && p.green == level && p.blue == level;
}
bool IsSoftGrey(const Pixel& p) {
  return IsGrey(p, 227) || IsGrey(p, 221);
}
bool IsLightPixel(const Pixel& p) {
  return IsGrey(p, 255) || IsSoftGrey(p);
}

class SourceReader {
 public:
  explicit SourceReader(const SourceImage& source) : source_(source) {}

  bool Inside(int row, int column) const { return row < source_.height && column < source_.width; }
  std::uint32_t ColourAt(int row, int column) const {
    return source_.colour[static_cast<std::size_t>(row) * source_.width + column];
  }
  // A pixel beyond the source's right or bottom edge counts as see-through, so a slot larger than
  // the image is filled up with 0. Negative positions are not tested.
  bool IsOpaque(int row, int column) const {
    if (!Inside(row, column))
      return false;
    if (source_.IsDrawing())
      return (ColourAt(row, column) & 0xFFFFFF) != kDrawnKeyColourPixel;
    const std::uint32_t mask = source_.mask[static_cast<std::size_t>(row) * source_.width + column];
    return (mask & 0xFFFFFF) == 0;
  }

 private:
  // The key colour as a pixel value (blue in the low byte).
  static constexpr std::uint32_t kDrawnKeyColourPixel = 0x010201;
  const SourceImage& source_;
};

struct ImageTraits {
  bool has_alpha = false;  // an icon with an alpha channel of its own
  bool light = true;       // every opaque pixel is white or one of the two greys
};

ImageTraits Examine(const SourceImage& source, const SourceReader& reader) {
  ImageTraits traits;
  for (int row = 0; row < source.height; ++row) {
    for (int column = 0; column < source.width; ++column) {
      const Pixel p = Unpack(reader.ColourAt(row, column));
      // One nonzero alpha byte is enough, even on a pixel the mask hides. Without any, DeriveImage
      // takes 255 for the opaque pixels, which would otherwise vanish.
      if (!source.IsDrawing() && p.alpha != 0)
        traits.has_alpha = true;
      if (reader.IsOpaque(row, column) && !IsLightPixel(p))
        traits.light = false;
    }
  }
  return traits;
}

struct Derived {
  int red;
  int green;
  int blue;
  int alpha;
};

// A COLORREF holds red in its low byte, the reverse of the pixel values used here.
Derived WithColour(win::COLORREF colour, int alpha) {
  return Derived{static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                 static_cast<int>((colour >> 16) & 0xFF), alpha};
}

Derived DerivePixel(const Pixel& p, int base_alpha, bool drawing, bool light, int style,
                    win::COLORREF disabled, win::COLORREF highlight) {
  const Derived own{p.red, p.green, p.blue, base_alpha};
  switch (style) {
    case 1: {
      // In an all-light icon white is part of the shape; judged by its lightness it would get
      // alpha 0 and disappear.
      if (light && IsGrey(p, 255))
        return WithColour(disabled, 255);
      // The darker the pixel, the stronger the silhouette: grey 227 gives 28, pure red (lightness
      // 57) gives 198.
      const int transparency = 255 - PixelLightness(p.red, p.green, p.blue);
      return WithColour(disabled,
                        drawing ? transparency : RoundHalfEven(transparency * base_alpha / 255.0));
    }
    case 2:
      if (!IsSoftGrey(p))
        return own;
      return Derived{p.red, p.green, p.blue, drawing ? 50 : RoundHalfEven(base_alpha * 50 / 255.0)};
    case 3:
      if (!IsSoftGrey(p))
        return own;
      // Integer division drops the fraction: a base alpha of 200 gives 70.
      return WithColour(highlight, drawing ? 90 : base_alpha * 90 / 255);
    default:
      return own;
  }
}

// Scaling keeps each channel at or below the alpha, so the shifted bytes cannot overlap: red 200
// at alpha 128 becomes 100.
std::uint32_t Premultiplied(const Derived& d) {
  const auto scale = [&](int channel) {
    return static_cast<std::uint32_t>(channel * d.alpha / 255);
  };
  return scale(d.blue) | (scale(d.green) << 8) | (scale(d.red) << 16) |
         (static_cast<std::uint32_t>(d.alpha) << 24);
}

}  // namespace

// The weights add up to 1000, so a grey keeps its own level and white gives exactly 255.
int PixelLightness(int red, int green, int blue) {
  return RoundHalfEven((222.0 * red + 707.0 * green + 71.0 * blue) / 1000.0);
}

void DeriveImage(const SourceImage& source, int style, win::COLORREF disabled,
                 win::COLORREF highlight, const PixelSlot& slot) {
  const SourceReader reader(source);
  const ImageTraits traits = Examine(source, reader);
  for (int row = 0; row < slot.height; ++row) {
    std::uint32_t* out = slot.first + static_cast<std::ptrdiff_t>(row) * slot.stride;
    for (int column = 0; column < slot.width; ++column) {
      if (!reader.IsOpaque(row, column)) {
        out[column] = 0;
        continue;
      }
      const Pixel p = Unpack(reader.ColourAt(row, column));
      const int base_alpha = source.IsDrawing() || !traits.has_alpha ? 255 : p.alpha;
      out[column] = Premultiplied(
          DerivePixel(p, base_alpha, source.IsDrawing(), traits.light, style, disabled, highlight));
    }
  }
}

}  // namespace commandbar
