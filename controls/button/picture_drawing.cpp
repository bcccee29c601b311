/*
 * Draws button pictures by blending in memory. The picture and the surface area beneath it are
 * read as DIBs of the same size and depth, the picture is mixed into the background pixel by
 * pixel, and the result is written back in one call. Bitmaps of 32 bits use their alpha byte;
 * other bitmaps and icons are cut out by a mask colour. Opacity, greying and hover or pressed
 * effects come from the look, and a silhouette colour replaces the picture's own colours for
 * shadows.
 */
#include "controls/button/picture_drawing.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "controls/button/color_math.h"
#include "controls/button/picture_effects.h"
#include "framework/basic_numbers.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/owned.h"

namespace button {
namespace {

constexpr win::COLORREF kIconMaskColor = win::RGB(192, 192, 192);
constexpr int kFadedOpacity = 52;

// Positive height means bottom-up. Picture and background both use this header, so the same byte
// offset means the same pixel in each.
win::BITMAPINFO DibHeader(int width, int height, int bits) {
  win::BITMAPINFO info{};
  info.bmiHeader.biSize = 40;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = static_cast<win::WORD>(bits);
  info.bmiHeader.biCompression = win::BI_RGB;
  return info;
}

// DIB rows are padded to a multiple of four bytes: 5 pixels at 24 bits are 15 bytes, and (120 +
// 31) / 32 * 4 gives 16.
int Stride(int width, int bits) {
  return ((width * bits + 31) / 32) * 4;
}

// The surface's pixels under (x, y, width, height) as a bottom-up DIB of `bits` bits a pixel.
std::vector<std::uint8_t> ReadBackground(win::HDC dc, int x, int y, int width, int height,
                                         int bits) {
  // Starts as zeros, so if the section cannot be created the caller blends against black.
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(Stride(width, bits)) * height);
  win::BITMAPINFO info = DibHeader(width, height, bits);
  void* section_bits = nullptr;
  win::OwnedDC memory(win::CreateCompatibleDC(dc));
  win::OwnedBitmap section(
      win::CreateDIBSection(memory.get(), &info, win::DIB_RGB_COLORS, &section_bits, nullptr, 0));
  if (section && section_bits) {
    win::SelectedObject chosen(memory.get(), section.get());
    win::BitBlt(memory.get(), 0, 0, width, height, dc, x, y, win::SRCCOPY);
    // GDI may batch drawing calls, so the copy must be flushed before the section's memory is read
    // directly.
    win::GdiFlush();
    std::copy_n(static_cast<const std::uint8_t*>(section_bits), pixels.size(), pixels.begin());
  }
  return pixels;
}

// GetDIBits converts the bitmap to the requested depth, so the caller need not know how it is
// stored. False means that no scan line was read.
bool ReadBitmap(win::HDC dc, win::HBITMAP bitmap, int width, int height, int bits,
                std::vector<std::uint8_t>& pixels) {
  pixels.assign(static_cast<std::size_t>(Stride(width, bits)) * height, 0);
  win::BITMAPINFO info = DibHeader(width, height, bits);
  return win::GetDIBits(dc, bitmap, 0, static_cast<win::UINT>(height), pixels.data(), &info,
                        win::DIB_RGB_COLORS) > 0;
}

// An icon drawn over the mask colour, read back as 24-bit pixels.
bool ReadIcon(win::HDC dc, win::HICON icon, int width, int height, win::COLORREF mask_color,
              std::vector<std::uint8_t>& pixels) {
  win::OwnedDC memory(win::CreateCompatibleDC(dc));
  win::OwnedBitmap canvas(win::CreateCompatibleBitmap(dc, width, height));
  {
    // The inner block ends the selection before the canvas is read back, because GetDIBits
    // requires a bitmap that is not selected into a device context.
    win::SelectedObject chosen(memory.get(), canvas.get());
    const win::RECT all{0, 0, width, height};
    win::FillRect(memory.get(), &all, win::OwnedBrush(win::CreateSolidBrush(mask_color)).get());
    // Where the icon is transparent the mask colour stays, which lets TransBlt recognise those
    // pixels later.
    win::DrawIconEx(memory.get(), 0, 0, icon, width, height, 0, nullptr, win::DI_NORMAL);
  }
  return ReadBitmap(memory.get(), canvas.get(), width, height, 24, pixels);
}

void WriteBack(win::HDC dc, int x, int y, int width, int height, int bits,
               const std::vector<std::uint8_t>& pixels) {
  win::BITMAPINFO info = DibHeader(width, height, bits);
  win::SetDIBitsToDevice(dc, x, y, static_cast<win::DWORD>(width), static_cast<win::DWORD>(height),
                         0, 0, 0, static_cast<win::UINT>(height), pixels.data(), &info,
                         win::DIB_RGB_COLORS);
}

int Effect(const ButtonLook& look) {
  if (look.button_state == kStateHot)
    return look.picture_effect_on_over;
  if (look.button_state == kStatePressed)
    return look.picture_effect_on_down;
  return kEffectNone;
}

bool DrawsGrey(const ButtonLook& look) {
  return !look.enabled && look.disabled_picture_mode == 1;
}

// Mode 0 fades to a fixed 52, mode 1 takes three quarters of the normal opacity (255 gives 191.25,
// so 191), and any other mode gives 0, which draws nothing.
int DisabledOpacity(const ButtonLook& look) {
  switch (look.disabled_picture_mode) {
    case 0:
      return kFadedOpacity;
    case 1:
      return static_cast<int>(framework::RoundHalfEven(look.picture_opacity * 0.75));
    default:
      return 0;
  }
}

// The hot state is asked before Enabled here, as a still-hot disabled button keeps its hover
// opacity in the mask-colour blitter.
int OpacityHotFirst(const ButtonLook& look) {
  if (look.button_state == kStateHot)
    return look.picture_opacity_on_over;
  return look.enabled ? look.picture_opacity : DisabledOpacity(look);
}

// Used for alpha bitmaps, where disabled wins over hot. A disabled button still in the hot state
// with mode 0 gets 52 here, but its hover opacity from OpacityHotFirst.
int OpacityEnabledFirst(const ButtonLook& look) {
  if (!look.enabled)
    return DisabledOpacity(look);
  return look.button_state == kStateHot ? look.picture_opacity_on_over : look.picture_opacity;
}

// A COLORREF has red lowest while DIB pixels start with blue, so index 0 shifts by 16 bits and
// index 2 by none.
int ChannelOf(win::COLORREF color, int blue_green_red_index) {
  return static_cast<int>((color >> (8 * (2 - blue_green_red_index))) & 0xFF);
}

// The value a picture pixel puts into channel `k` (0 blue, 1 green, 2 red) before blending.
std::uint8_t SourceValue(const std::uint8_t* picture_pixel, int k, win::COLORREF silhouette,
                         bool grey, int effect) {
  // The order sets the priority: a silhouette ignores the picture's colours altogether, and grey
  // rules out the hover or pressed effect.
  if (silhouette != kNoColor)
    return static_cast<std::uint8_t>(ChannelOf(silhouette, k));
  if (grey)
    return GreyValue(picture_pixel[2], picture_pixel[1], picture_pixel[0]);
  return ApplyEffect(picture_pixel[k], effect);
}

}  // namespace

win::SIZE PicturePixelSize(const ButtonPicture& picture) {
  if (!picture.IsSet())
    return {0, 0};
  // HIMETRIC is 2540 units to the inch, converted at a fixed 96 pixels per inch: 847 units give
  // 32.01, so 32 pixels.
  auto to_pixels = [](int himetric) {
    return static_cast<int>(framework::RoundHalfEven(himetric * 96.0 / 2540.0));
  };
  return {to_pixels(picture.himetric_width), to_pixels(picture.himetric_height)};
}

bool IsAlphaBitmap(const ButtonPicture& picture) {
  if (picture.type != kPictureBitmap || !picture.handle)
    return false;
  win::BITMAP record{};
  if (win::GetObjectA(picture.handle, sizeof(record), &record) == 0)
    return false;
  // Depth alone decides; the alpha bytes themselves are not examined.
  return record.bmBitsPixel == 32;
}

void TransBlt(win::HDC dc, int x, int y, int width, int height, const ButtonPicture& picture,
              win::COLORREF mask_color, win::COLORREF silhouette, const ButtonLook& look) {
  if (width <= 0 || height <= 0 || !picture.IsSet())
    return;
  std::vector<std::uint8_t> source;
  const bool read =
      picture.type == kPictureBitmap
          ? ReadBitmap(dc, static_cast<win::HBITMAP>(picture.handle), width, height, 24, source)
          : ReadIcon(dc, static_cast<win::HICON>(picture.handle), width, height, mask_color,
                     source);
  // A failed read leaves the surface as it was, since nothing is written before the end.
  if (!read)
    return;
  // Pixels skipped in the loop keep the values read here and are written back unchanged.
  std::vector<std::uint8_t> background = ReadBackground(dc, x, y, width, height, 24);
  const int opacity = OpacityHotFirst(look);
  const bool grey = DrawsGrey(look);
  const int effect = Effect(look);
  const int stride = Stride(width, 24);
  for (int row = 0; row < height; ++row) {
    for (int column = 0; column < width; ++column) {
      // Rows advance by the padded stride, not by width * 3: at width 5, row 1 starts at byte 16.
      const std::size_t at = static_cast<std::size_t>(row) * stride + column * 3;
      const std::uint8_t* p = &source[at];
      // The mask test uses the picture's original colour, before any silhouette, grey or effect is
      // applied, so the cut-out shape is the same in every look.
      if (look.use_mask_color &&
          win::GetNearestColor(dc, win::RGB(p[2], p[1], p[0])) == mask_color) {
        continue;
      }
      if (opacity <= 0)
        continue;
      for (int k = 0; k < 3; ++k) {
        const std::uint8_t value = SourceValue(p, k, silhouette, grey, effect);
        background[at + k] =
            opacity >= 255 ? value : BlendChannel(value, background[at + k], opacity);
      }
    }
  }
  WriteBack(dc, x, y, width, height, 24, background);
}

void TransBlt32(win::HDC dc, int x, int y, int width, int height, const ButtonPicture& picture,
                win::COLORREF silhouette, const ButtonLook& look) {
  if (width <= 0 || height <= 0 || !picture.IsSet())
    return;
  std::vector<std::uint8_t> source;
  if (!ReadBitmap(dc, static_cast<win::HBITMAP>(picture.handle), width, height, 32, source))
    return;
  std::vector<std::uint8_t> background = ReadBackground(dc, x, y, width, height, 32);
  const int opacity = OpacityEnabledFirst(look);
  const bool grey = DrawsGrey(look);
  const int effect = Effect(look);
  // Rows of 32-bit pixels have no padding, so one flat walk over the buffer visits them all.
  for (std::size_t at = 0; at + 3 < source.size(); at += 4) {
    const std::uint8_t* p = &source[at];
    // Scales the pixel's alpha by the button's opacity, rounding down: alpha 128 at opacity 191
    // gives 95. Alpha 1 at the same opacity gives 0, and the pixel is skipped.
    const int o = p[3] * opacity / 255;
    if (o < 1)
      continue;
    // An opaque pixel with nothing to change is copied whole, including its fourth byte. The loop
    // below changes the three colour bytes and leaves the background's fourth byte alone.
    if (o == 255 && silhouette == kNoColor && !grey && effect == kEffectNone) {
      std::copy_n(p, 4, &background[at]);
      continue;
    }
    for (int k = 0; k < 3; ++k) {
      const std::uint8_t value = SourceValue(p, k, silhouette, grey, effect);
      background[at + k] = o == 255 ? value : BlendChannel(value, background[at + k], o);
    }
  }
  WriteBack(dc, x, y, width, height, 32, background);
}

// Uses just the top-left corner of `at`; the size comes from the picture, so the rectangle does
// not stretch it.
void DrawPicture(win::HDC dc, const ButtonLook& look, const ButtonPicture& picture,
                 const win::RECT& at, win::COLORREF silhouette) {
  const win::SIZE size = PicturePixelSize(picture);
  if (IsAlphaBitmap(picture)) {
    TransBlt32(dc, at.left, at.top, size.cx, size.cy, picture, silhouette, look);
    return;
  }
  // For icons this must be the colour ReadIcon paints behind them, so the constant is used in
  // place of the look's mask colour.
  const win::COLORREF mask =
      picture.type == kPictureIcon ? kIconMaskColor : TranslateColor(look.mask_color);
  TransBlt(dc, at.left, at.top, size.cx, size.cy, picture, mask, silhouette, look);
}

void DrawPictureShadow(win::HDC dc, const ButtonLook& look, const ButtonPicture& picture,
                       const win::RECT& at) {
  const win::COLORREF base = MixColors(win::RGB(128, 128, 128), TranslateColor(look.back_color));
  auto moved = [&](int d) {
    return win::RECT{at.left + d, at.top + d, at.right + d, at.bottom + d};
  };
  // Painted back to front, each pass blending over the one before. For a picture at (10, 10) the
  // silhouettes land at (12, 12) and (11, 11), and the real picture then covers all but their
  // lower right rim.
  DrawPicture(dc, look, picture, moved(2), ShiftColor(base, 0.05f));
  DrawPicture(dc, look, picture, moved(1), ShiftColor(base, -0.1f));
  DrawPicture(dc, look, picture, at, kNoColor);
}

}  // namespace button
