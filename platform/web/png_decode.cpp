// PNG through libpng's progressive reader, which inflates the image data one row at a time and
// hands each row over as it is complete. Reading stops at the picture's last row: image data
// past what the rows need (a few kilobytes may inflate to gigabytes) is never inflated.
//
// The pixels come out as libpng's simplified reading would give them for BGRA with associated
// alpha: sRGB colour (16-bit files without gamma taken as linear), opaque where the file has no
// alpha, and the colour of translucent pixels premultiplied.
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <exception>

#include "platform/web/image_decode.h"

namespace win::detail::web {

namespace {

// Bytes handed to libpng at first; each later step hands over as many as went before, so that a
// chunk libpng must gather whole is copied a few times at most.
constexpr std::size_t kFirstStep = 64u << 10;

// The chunks whose content changes the pixels; libpng skips every other one unread (text,
// times, unknown chunks), except those the image cannot do without.
constexpr png_byte kChunksThatChangePixels[] = "bKGD\0cHRM\0gAMA\0iCCP\0sBIT\0sRGB";

// The state of one reading, which libpng's callbacks fill in.
struct PngReading {
  explicit PngReading(PixelBudget& pixel_budget) : budget(pixel_budget) {}
  PngReading(const PngReading&) = delete;
  PngReading& operator=(const PngReading&) = delete;
  ~PngReading() { png_destroy_read_struct(&png, &info, nullptr); }

  PixelBudget& budget;
  png_structp png = nullptr;
  png_infop info = nullptr;
  DecodedImage image;
  int last_pass = 0;  // the pass whose last row completes the picture (6 when interlaced)
  bool complete = false;
  // What a callback threw (the pixels' memory may run out), thrown again once libpng is left.
  std::exception_ptr failure;
};

[[noreturn]] void StopReading(png_structp png, png_const_charp /*message*/) {
  png_longjmp(png, 1);
}

void IgnoreWarning(png_structp /*png*/, png_const_charp /*message*/) {}

// The transformations that give 8-bit BGRA in sRGB with the colour of translucent pixels
// premultiplied, whatever the file's colour type and depth.
void SetTransformations(png_structp png, png_infop info) {
  const png_byte colour_type = png_get_color_type(png, info);
  const bool sixteen_bits = png_get_bit_depth(png, info) == 16;
  const bool has_alpha =
      (colour_type & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  png_set_expand(png);
  if ((colour_type & PNG_COLOR_MASK_COLOR) == 0)
    png_set_gray_to_rgb(png);
  // The gamma a file without gamma is taken to have: linear for 16 bits, sRGB otherwise.
  png_set_alpha_mode_fixed(png, PNG_ALPHA_PNG, sixteen_bits ? PNG_GAMMA_LINEAR : PNG_DEFAULT_sRGB);
  if (sixteen_bits)
    png_set_scale_16(png);
  if (!has_alpha)
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  png_set_alpha_mode_fixed(png, PNG_ALPHA_OPTIMIZED, PNG_DEFAULT_sRGB);
  png_set_bgr(png);
}

void HeaderRead(png_structp png, png_infop info) {
  auto& reading = *static_cast<PngReading*>(png_get_progressive_ptr(png));
  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  if (!reading.budget.Take(width, height))
    png_error(png, "picture past the limits");
  SetTransformations(png, info);
  reading.last_pass = png_set_interlace_handling(png) - 1;
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != static_cast<std::size_t>(width) * 4)
    png_error(png, "unexpected row layout");
  reading.image.width = static_cast<int>(width);
  reading.image.height = static_cast<int>(height);
  try {
    reading.image.pixels.assign(static_cast<std::size_t>(width) * height, 0);
  } catch (...) {
    reading.failure = std::current_exception();
  }
  if (reading.failure)
    png_error(png, "no memory for the pixels");
}

// Called for every row of every pass, `row` being null where the pass has no pixels in the row.
void RowRead(png_structp png, png_bytep row, png_uint_32 row_number, int pass) {
  auto& reading = *static_cast<PngReading*>(png_get_progressive_ptr(png));
  DecodedImage& image = reading.image;
  if (row_number >= static_cast<png_uint_32>(image.height))
    return;
  if (row) {
    auto* target = reinterpret_cast<png_bytep>(image.pixels.data() +
                                               static_cast<std::size_t>(row_number) * image.width);
    png_progressive_combine_row(png, target, row);
  }
  if (pass == reading.last_pass && row_number + 1 == static_cast<png_uint_32>(image.height))
    reading.complete = true;
}

// Hands the file to libpng step by step until the picture is complete or the file ends. No
// object with a destructor lives in this frame, which libpng's errors leave by a long jump.
bool ReadUntilComplete(PngReading& reading, std::span<const std::uint8_t> bytes) {
  if (setjmp(png_jmpbuf(reading.png)))
    return false;
  png_set_benign_errors(reading.png, 1);
  png_set_keep_unknown_chunks(reading.png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
  png_set_keep_unknown_chunks(reading.png, PNG_HANDLE_CHUNK_AS_DEFAULT, kChunksThatChangePixels,
                              sizeof(kChunksThatChangePixels) / 5);  // five bytes a name
  png_set_progressive_read_fn(reading.png, &reading, &HeaderRead, &RowRead, nullptr);
  for (std::size_t at = 0; at < bytes.size() && !reading.complete;) {
    const std::size_t step = std::min(bytes.size() - at, std::max(kFirstStep, at));
    png_process_data(reading.png, reading.info, const_cast<png_bytep>(bytes.data() + at), step);
    at += step;
  }
  return reading.complete;
}

}  // namespace

std::optional<DecodedImage> DecodePng(std::span<const std::uint8_t> bytes, PixelBudget& budget) {
  PngReading reading(budget);
  reading.png =
      png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, &StopReading, &IgnoreWarning);
  if (!reading.png)
    return std::nullopt;
  reading.info = png_create_info_struct(reading.png);
  if (!reading.info)
    return std::nullopt;
  const bool complete = ReadUntilComplete(reading, bytes);
  if (reading.failure)
    std::rethrow_exception(reading.failure);
  if (!complete)
    return std::nullopt;
  return std::move(reading.image);
}

}  // namespace win::detail::web
