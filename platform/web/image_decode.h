// Decoding the images of pages: PNG, JPEG and GIF (its first frame) into premultiplied 32-bit
// pixels, with limits that keep a hostile file from taking the memory or the time of the
// program. A file that cannot be decoded, or is too large, gives nothing.
//
// The work of a decoding follows the picture's size, whatever the file's bytes: PNG reading stops
// at the last row (image data past it is never inflated), a progressive JPEG may have a few dozen
// scans, and the LZW data of a GIF may clear its code table only so often for its pixels.
#pragma once

#include <atomic>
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

// The pixels that decodings may still take. A decoding takes its picture's pixels once it has
// read the picture's size, before it decodes them, and keeps them taken whether or not the rest
// decodes: pictures that each fail late cannot make the window decode without end. What is left
// may be read on any thread (a download weighs a picture's size against it while the window
// decodes others).
class PixelBudget {
 public:
  explicit PixelBudget(std::size_t pixels) : left_(pixels) {}
  PixelBudget(const PixelBudget&) = delete;
  PixelBudget& operator=(const PixelBudget&) = delete;
  // Takes the pixels of a picture of that size. False, taking nothing, when the size is past
  // the limits of one picture (ImageSizeAllowed) or past what is left.
  bool Take(long long width, long long height);
  // Takes that many pixels more (for decoding work beyond a picture's own pixels); false, taking
  // nothing, when they are past what is left.
  bool TakePixels(std::size_t pixels);
  std::size_t Left() const { return left_; }

 private:
  std::atomic<std::size_t> left_;
};

enum class ImageFormat { kUnknown, kPng, kJpeg, kGif };

// Tells the format from the file's first bytes.
ImageFormat SniffImageFormat(std::span<const std::uint8_t> bytes);

// Decodes a picture whose pixels fit in what is left of `budget`.
std::optional<DecodedImage> DecodeImage(std::span<const std::uint8_t> bytes, PixelBudget& budget);
// Decodes a picture within the limits of one.
std::optional<DecodedImage> DecodeImage(std::span<const std::uint8_t> bytes);

// The decoders of each format, for DecodeImage.
std::optional<DecodedImage> DecodePng(std::span<const std::uint8_t> bytes, PixelBudget& budget);
std::optional<DecodedImage> DecodeJpeg(std::span<const std::uint8_t> bytes, PixelBudget& budget);
std::optional<DecodedImage> DecodeGif(std::span<const std::uint8_t> bytes, PixelBudget& budget);

// True when an image of that size is within the limits.
bool ImageSizeAllowed(long long width, long long height);

}  // namespace win::detail::web
