// JPEG through the TurboJPEG interface of libjpeg-turbo. A file that ends early or has small
// faults decodes with a warning and is shown as far as it goes.
#include <turbojpeg.h>

#include "platform/web/image_decode.h"

namespace win::detail::web {

namespace {

struct Decompressor {
  tjhandle handle = tjInitDecompress();
  ~Decompressor() {
    if (handle)
      tjDestroy(handle);
  }
};

}  // namespace

std::optional<DecodedImage> DecodeJpeg(std::span<const std::uint8_t> bytes) {
  Decompressor decompressor;
  if (!decompressor.handle || bytes.size() > 0xFFFFFFFFu)
    return std::nullopt;
  const auto size = static_cast<unsigned long>(bytes.size());
  int width = 0;
  int height = 0;
  int subsampling = 0;
  int colour_space = 0;
  if (tjDecompressHeader3(decompressor.handle, bytes.data(), size, &width, &height, &subsampling,
                          &colour_space) != 0)
    return std::nullopt;
  if (!ImageSizeAllowed(width, height))
    return std::nullopt;
  DecodedImage decoded;
  decoded.width = width;
  decoded.height = height;
  decoded.pixels.resize(static_cast<std::size_t>(width) * height);
  // Progressive files with an absurd number of scans are refused instead of decoded for minutes.
  const int result = tjDecompress2(decompressor.handle, bytes.data(), size,
                                   reinterpret_cast<unsigned char*>(decoded.pixels.data()), width,
                                   width * 4, height, TJPF_BGRA, TJFLAG_LIMITSCANS);
  if (result != 0 && tjGetErrorCode(decompressor.handle) != TJERR_WARNING)
    return std::nullopt;
  return decoded;
}

}  // namespace win::detail::web
