/*
 * Chooses a decoder by a picture's leading bytes and keeps the pixel count that decodings draw on.
 * DecodeImage passes the caller's budget to the chosen decoder and takes nothing from it itself.
 * Without a caller's budget, each call starts a fresh one of kMaxImagePixels.
 */
#include "platform/web/image_decode.h"

#include <algorithm>

namespace win::detail::web {

ImageFormat SniffImageFormat(std::span<const std::uint8_t> bytes) {
  static constexpr std::uint8_t kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  auto starts_with = [&](std::span<const std::uint8_t> magic) {
    return bytes.size() >= magic.size() && std::equal(magic.begin(), magic.end(), bytes.begin());
  };
  if (starts_with(kPng))
    return ImageFormat::kPng;
  if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF)
    return ImageFormat::kJpeg;
  static constexpr std::uint8_t kGif87[] = {'G', 'I', 'F', '8', '7', 'a'};
  static constexpr std::uint8_t kGif89[] = {'G', 'I', 'F', '8', '9', 'a'};
  if (starts_with(kGif87) || starts_with(kGif89))
    return ImageFormat::kGif;
  return ImageFormat::kUnknown;
}

std::optional<DecodedImage> DecodeImage(std::span<const std::uint8_t> bytes, PixelBudget& budget) {
  switch (SniffImageFormat(bytes)) {
    case ImageFormat::kPng:
      return DecodePng(bytes, budget);
    case ImageFormat::kJpeg:
      return DecodeJpeg(bytes, budget);
    case ImageFormat::kGif:
      return DecodeGif(bytes, budget);
    case ImageFormat::kUnknown:
      break;
  }
  return std::nullopt;
}

std::optional<DecodedImage> DecodeImage(std::span<const std::uint8_t> bytes) {
  PixelBudget budget(kMaxImagePixels);
  return DecodeImage(bytes, budget);
}

// The size check must come first: it bounds both sides, so the product is positive and fits in
// size_t.
bool PixelBudget::Take(long long width, long long height) {
  return ImageSizeAllowed(width, height) && TakePixels(static_cast<std::size_t>(width * height));
}

bool PixelBudget::TakePixels(std::size_t pixels) {
  // A failed exchange reloads `left`, so the test runs again before the next subtraction; threads
  // taking at once cannot wrap the count below zero.
  std::size_t left = left_;
  do {
    if (pixels > left)
      return false;
  } while (!left_.compare_exchange_weak(left, left - pixels));
  return true;
}

bool ImageSizeAllowed(long long width, long long height) {
  // The sides are tested before they are multiplied. 8192 x 1024 is exactly the pixel limit and
  // passes; 8192 x 1025 fails.
  return width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide &&
         static_cast<unsigned long long>(width * height) <= kMaxImagePixels;
}

}  // namespace win::detail::web
