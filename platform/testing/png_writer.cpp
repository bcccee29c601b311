// PNG files of surfaces, through libpng.
#include <png.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "platform/testing/testing.h"

namespace win::testing {

// An empty surface is refused before the file is opened, so an existing file stays as it was; a
// failure further down can leave a partly written one.
bool SavePng(const detail::Surface& surface, const std::string& path) {
  if (surface.width <= 0 || surface.height <= 0)
    return false;
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
  if (!file)
    return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png)
    return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  std::vector<png_byte> row(static_cast<std::size_t>(surface.width) * 3);
  // With no error handlers given, libpng reports an error by jumping back to this point. The row
  // buffer is built before it, so that no jump skips its destructor.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, static_cast<png_uint_32>(surface.width),
               static_cast<png_uint_32>(surface.height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < surface.height; ++y) {
    const std::uint32_t* pixels = surface.Row(y);
    for (int x = 0; x < surface.width; ++x) {
      // The top byte of a pixel is dropped: 0xFF123456 is written as the bytes 12, 34, 56 in
      // hexadecimal, red first.
      row[x * 3] = static_cast<png_byte>((pixels[x] >> 16) & 0xFF);
      row[x * 3 + 1] = static_cast<png_byte>((pixels[x] >> 8) & 0xFF);
      row[x * 3 + 2] = static_cast<png_byte>(pixels[x] & 0xFF);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace win::testing
