// Decoding the images of pages: PNG, JPEG and GIF (its first frame) into premultiplied 32-bit
// pixels, with limits that keep a hostile file from taking the memory or the time of the
// program. A file that cannot be decoded, or is too large, gives nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace win::detail::web {

inline constexpr int kMaxImageSide = 8192;
inline constexpr std::size_t kMaxImagePixels = 8u << 20;  // 32 MiB of pixels

// Top-down rows; each pixel as the bytes blue, green, red, alpha (a little-endian 0xAARRGGBB),
// the colour premultiplied by alpha.
struct DecodedImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
};

enum class ImageFormat { kUnknown, kPng, kJpeg, kGif };

// Tells the format from the file's first bytes.
ImageFormat SniffImageFormat(std::span<const std::uint8_t> bytes);

std::optional<DecodedImage> DecodeImage(std::span<const std::uint8_t> bytes);

// The decoders of each format, for DecodeImage.
std::optional<DecodedImage> DecodePng(std::span<const std::uint8_t> bytes);
std::optional<DecodedImage> DecodeJpeg(std::span<const std::uint8_t> bytes);
std::optional<DecodedImage> DecodeGif(std::span<const std::uint8_t> bytes);

// True when an image of that size is within the limits.
bool ImageSizeAllowed(long long width, long long height);

}  // namespace win::detail::web
