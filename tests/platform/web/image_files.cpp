#include "tests/platform/web/image_files.h"

#include <gif_lib.h>
#include <png.h>
#include <turbojpeg.h>

#include <cstring>

namespace web_test {

std::vector<Rgba> Fill(int width, int height, Rgba colour) {
  return std::vector<Rgba>(static_cast<std::size_t>(width) * height, colour);
}

std::string EncodePng(int width, int height, const std::vector<Rgba>& pixels, bool interlaced) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  std::string out;
  png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep data, png_size_t size) {
        static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<char*>(data), size);
      },
      nullptr);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGBA,
               interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<png_bytep> rows(height);
  for (int y = 0; y < height; ++y)
    rows[y] = reinterpret_cast<png_bytep>(
        const_cast<Rgba*>(&pixels[static_cast<std::size_t>(y) * width]));
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

std::string EncodeJpeg(int width, int height, const std::vector<Rgba>& pixels, int quality) {
  tjhandle handle = tjInitCompress();
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  std::string out;
  if (tjCompress2(handle, reinterpret_cast<const unsigned char*>(pixels.data()), width, width * 4,
                  height, TJPF_RGBA, &buffer, &size, TJSAMP_444, quality, 0) == 0)
    out.assign(reinterpret_cast<char*>(buffer), size);
  tjFree(buffer);
  tjDestroy(handle);
  return out;
}

std::string EncodeGif(int width, int height, const std::vector<std::uint8_t>& indexes,
                      const std::vector<Rgba>& palette, int transparent, bool interlaced) {
  std::string out;
  int error = 0;
  GifFileType* gif = EGifOpen(
      &out,
      [](GifFileType* file, const GifByteType* data, int size) {
        static_cast<std::string*>(file->UserData)
            ->append(reinterpret_cast<const char*>(data), size);
        return size;
      },
      &error);
  int colours = 2;
  while (colours < static_cast<int>(palette.size()))
    colours *= 2;
  ColorMapObject* map = GifMakeMapObject(colours, nullptr);
  for (std::size_t i = 0; i < palette.size(); ++i)
    map->Colors[i] = {palette[i].r, palette[i].g, palette[i].b};
  EGifSetGifVersion(gif, true);
  EGifPutScreenDesc(gif, width, height, 8, 0, map);
  if (transparent >= 0) {
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSAL_UNSPECIFIED;
    control.TransparentColor = transparent;
    GifByteType extension[4];
    const size_t length = EGifGCBToExtension(&control, extension);
    EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension);
  }
  EGifPutImageDesc(gif, 0, 0, width, height, interlaced, nullptr);
  auto put_row = [&](int y) {
    std::vector<GifPixelType> row(indexes.begin() + static_cast<std::ptrdiff_t>(y) * width,
                                  indexes.begin() + static_cast<std::ptrdiff_t>(y + 1) * width);
    EGifPutLine(gif, row.data(), width);
  };
  if (interlaced) {
    static constexpr int kStart[] = {0, 4, 2, 1};
    static constexpr int kStep[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
      for (int y = kStart[pass]; y < height; y += kStep[pass])
        put_row(y);
  } else {
    for (int y = 0; y < height; ++y)
      put_row(y);
  }
  EGifCloseFile(gif, &error);
  GifFreeMapObject(map);
  return out;
}

}  // namespace web_test
