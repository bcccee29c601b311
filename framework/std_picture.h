// Picture objects: a bitmap or an icon that the object owns (its handle is destroyed with the
// object), with its size in HIMETRIC. LoadPicture makes one from the bytes of a .bmp or .ico
// file; the bytes a picture came from are kept so that property bags can store it again.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "framework/object.h"
#include "framework/property_value.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/owned.h"

namespace framework {

enum class PictureType { kNone = 0, kBitmap = 1, kIcon = 3 };

class StdPicture : public Object {
 public:
  // Take ownership of the handle; a null handle raises Invalid picture (481).
  static std::shared_ptr<StdPicture> FromBitmap(win::HBITMAP bitmap);
  static std::shared_ptr<StdPicture> FromIcon(win::HICON icon);

  std::u16string TypeName() const override { return u"StdPicture"; }

  PictureType Type() const { return type_; }
  // The handle as a number, as the program passes it on; the object still owns it.
  std::uint32_t Handle() const;
  win::HBITMAP Bitmap() const { return type_ == PictureType::kBitmap ? bitmap_.get() : nullptr; }
  win::HICON Icon() const { return type_ == PictureType::kIcon ? icon_.get() : nullptr; }
  // HIMETRIC (2540 to the inch).
  int Width() const;
  int Height() const;
  int PixelWidth() const { return width_; }
  int PixelHeight() const { return height_; }

  // Draws the picture at (x, y) in its own size; `transparent` (a COLORREF) leaves the pixels
  // of that colour of a bitmap undrawn; icons are drawn with their mask.
  void Render(win::HDC dc, int x, int y,
              std::optional<win::COLORREF> transparent = std::nullopt) const;

  // A .bmp (bitmaps) or .ico (icons) image of the picture: the bytes it was loaded from, or
  // a 32-bit image made from its pixels.
  Bytes SaveToBytes() const;

 private:
  friend std::shared_ptr<StdPicture> LoadPicture(std::span<const std::uint8_t> data);
  StdPicture() = default;
  void ReadSize();

  PictureType type_ = PictureType::kNone;
  win::OwnedBitmap bitmap_;
  win::OwnedIcon icon_;
  int width_ = 0;
  int height_ = 0;
  Bytes source_;
};

// A picture from the bytes of a .bmp (uncompressed 24 or 32 bits) or .ico (24 or 32 bits, the
// largest image) file; no bytes give no picture (null). Anything else raises Invalid picture.
std::shared_ptr<StdPicture> LoadPicture(std::span<const std::uint8_t> data);

}  // namespace framework
