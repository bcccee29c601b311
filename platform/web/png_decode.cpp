// PNG through libpng's simplified reading interface, which reports errors by its return values.
#include <png.h>

#include <cstring>

#include "platform/web/image_decode.h"

namespace win::detail::web {

namespace {

// libpng's reading state of one image, given back however the reading ends (the pixels' memory
// may run out).
struct PngReading {
  png_image image;
  PngReading() {
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
  }
  ~PngReading() { png_image_free(&image); }
  PngReading(const PngReading&) = delete;
  PngReading& operator=(const PngReading&) = delete;
};

}  // namespace

std::optional<DecodedImage> DecodePng(std::span<const std::uint8_t> bytes) {
  PngReading reading;
  png_image& image = reading.image;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
    return std::nullopt;
  if (!ImageSizeAllowed(image.width, image.height))
    return std::nullopt;
  image.format = PNG_FORMAT_BGRA | PNG_FORMAT_FLAG_ASSOCIATED_ALPHA;
  DecodedImage decoded;
  decoded.width = static_cast<int>(image.width);
  decoded.height = static_cast<int>(image.height);
  decoded.pixels.resize(static_cast<std::size_t>(decoded.width) * decoded.height);
  if (!png_image_finish_read(&image, nullptr, decoded.pixels.data(), 0, nullptr))
    return std::nullopt;
  return decoded;
}

}  // namespace win::detail::web
