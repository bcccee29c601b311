// What the first bytes of a picture's file say of it, read while the file still arrives: whether
// it is a picture the browser decodes (PNG, JPEG, GIF), and the size its header declares, by which
// its decoding takes pixels (see image_decode.h). A page's picture whose header says it is past
// what is left of the page's pixels is stopped there, before the rest of it is received.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "platform/web/image_decode.h"

namespace win::detail::web {

struct PictureHeader {
  enum class Kind {
    kIncomplete,  // the bytes so far do not tell yet
    kSize,        // a picture of that size
    kNoPicture,   // no picture the browser decodes: it cannot become one with more bytes
  };
  Kind kind = Kind::kIncomplete;
  long long width = 0;
  long long height = 0;
};

// Reads a picture's header from its first bytes, given anew (all that arrived) each time more
// arrived: a JPEG's segments before its frame header are gone over only once.
class PictureHeaderReader {
 public:
  PictureHeader Read(std::span<const std::uint8_t> bytes);

 private:
  PictureHeader ReadJpeg(std::span<const std::uint8_t> bytes);

  std::size_t jpeg_marker_ = 2;  // where the JPEG's next marker is looked for
};

// The check of a page's picture as its bytes arrive (see AsyncDownloadLimits): false, to stop it,
// once the bytes are no picture or its header declares a size that ImageSizeAllowed refuses or
// that is past what is left of `pixels`. Once the size passed, the rest of the file is taken.
class PictureDownloadCheck {
 public:
  explicit PictureDownloadCheck(std::shared_ptr<const PixelBudget> pixels)
      : pixels_(std::move(pixels)) {}
  bool operator()(std::string_view bytes);

 private:
  std::shared_ptr<const PixelBudget> pixels_;
  PictureHeaderReader reader_;
  bool size_passed_ = false;
};

}  // namespace win::detail::web
