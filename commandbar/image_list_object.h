// An image-list object of the host, used by the command bar image lists as an icon source besides
// a plain image-list handle. Every member may raise framework::RuntimeError; the lists swallow
// those errors.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include "platform/gdi/gdi.h"

namespace commandbar {

class ImageListObject {
 public:
  virtual ~ImageListObject() = default;
  // "ImageList" for an object that can serve as a source itself.
  virtual std::u16string TypeName() const = 0;
  // ListImages(index).Draw(dc, x, y, style): image `index` counted from 1, at a point in the
  // scale of the object's parent; style 1 draws transparently.
  virtual void DrawListImage(int index, win::HDC dc, double x, double y, int style) = 0;
  // The image-list handle behind the object, as a 32-bit number.
  virtual std::int32_t hImageList() = 0;
  virtual int ImageWidth() = 0;
  virtual int ImageHeight() = 0;
  // The parent's ScaleX / ScaleY from pixels to its own scale mode.
  virtual double ScaleXFromPixels(double pixels) = 0;
  virtual double ScaleYFromPixels(double pixels) = 0;
};

// What a host may pass as an image list: nothing, a 16-bit number (not taken as a handle), a
// 32-bit image-list handle, or an image-list object.
using ImageListVariant =
    std::variant<std::monostate, std::int16_t, std::int32_t, std::shared_ptr<ImageListObject>>;

}  // namespace commandbar
