// GIF through giflib, record by record: only the first frame is decoded, onto a transparent
// canvas of the file's logical screen size.
#include <gif_lib.h>

#include <algorithm>
#include <cstring>

#include "platform/web/image_decode.h"

namespace win::detail::web {

namespace {

struct Reader {
  std::span<const std::uint8_t> bytes;
  std::size_t at = 0;
};

int ReadBytes(GifFileType* gif, GifByteType* out, int count) {
  auto* reader = static_cast<Reader*>(gif->UserData);
  const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(std::max(count, 0)),
                                              reader->bytes.size() - reader->at);
  std::memcpy(out, reader->bytes.data() + reader->at, n);
  reader->at += n;
  return static_cast<int>(n);
}

struct GifFile {
  GifFileType* gif = nullptr;
  ~GifFile() {
    if (gif) {
      int error = 0;
      DGifCloseFile(gif, &error);
    }
  }
};

// The transparent colour index of a graphic-control extension, or NO_TRANSPARENT_COLOR.
int ReadExtensions(GifFileType* gif, int transparent, bool& ok) {
  int code = 0;
  GifByteType* block = nullptr;
  if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) {
    ok = false;
    return transparent;
  }
  while (block) {
    if (code == GRAPHICS_EXT_FUNC_CODE && block[0] >= 4) {
      GraphicsControlBlock control;
      if (DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK)
        transparent = control.TransparentColor;
    }
    if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) {
      ok = false;
      return transparent;
    }
  }
  return transparent;
}

// Reads the frame's rows (in interlaced order where the frame is interlaced) into `indexes`.
bool ReadRows(GifFileType* gif, int width, int height, std::vector<GifPixelType>& indexes) {
  indexes.assign(static_cast<std::size_t>(width) * height, 0);
  auto row = [&](int y) { return indexes.data() + static_cast<std::size_t>(y) * width; };
  if (gif->Image.Interlace) {
    static constexpr int kStart[] = {0, 4, 2, 1};
    static constexpr int kStep[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
      for (int y = kStart[pass]; y < height; y += kStep[pass])
        if (DGifGetLine(gif, row(y), width) == GIF_ERROR)
          return false;
    return true;
  }
  for (int y = 0; y < height; ++y)
    if (DGifGetLine(gif, row(y), width) == GIF_ERROR)
      return false;
  return true;
}

void Paint(const GifFileType* gif, const std::vector<GifPixelType>& indexes, int transparent,
           DecodedImage& image) {
  const ColorMapObject* map = gif->Image.ColorMap ? gif->Image.ColorMap : gif->SColorMap;
  const GifImageDesc& frame = gif->Image;
  for (int y = 0; y < frame.Height; ++y) {
    const int canvas_y = frame.Top + y;
    if (canvas_y < 0 || canvas_y >= image.height)
      continue;
    for (int x = 0; x < frame.Width; ++x) {
      const int canvas_x = frame.Left + x;
      if (canvas_x < 0 || canvas_x >= image.width)
        continue;
      const int index = indexes[static_cast<std::size_t>(y) * frame.Width + x];
      if (index == transparent || !map || index >= map->ColorCount)
        continue;
      const GifColorType& c = map->Colors[index];
      image.pixels[static_cast<std::size_t>(canvas_y) * image.width + canvas_x] =
          0xFF000000u | (static_cast<std::uint32_t>(c.Red) << 16) |
          (static_cast<std::uint32_t>(c.Green) << 8) | c.Blue;
    }
  }
}

}  // namespace

std::optional<DecodedImage> DecodeGif(std::span<const std::uint8_t> bytes) {
  Reader reader{bytes};
  int error = 0;
  GifFile file{DGifOpen(&reader, &ReadBytes, &error)};
  GifFileType* gif = file.gif;
  if (!gif || !ImageSizeAllowed(gif->SWidth, gif->SHeight))
    return std::nullopt;
  int transparent = NO_TRANSPARENT_COLOR;
  GifRecordType record = UNDEFINED_RECORD_TYPE;
  do {
    if (DGifGetRecordType(gif, &record) == GIF_ERROR)
      return std::nullopt;
    if (record == EXTENSION_RECORD_TYPE) {
      bool ok = true;
      transparent = ReadExtensions(gif, transparent, ok);
      if (!ok)
        return std::nullopt;
    } else if (record == IMAGE_DESC_RECORD_TYPE) {
      if (DGifGetImageDesc(gif) == GIF_ERROR)
        return std::nullopt;
      const int width = gif->Image.Width;
      const int height = gif->Image.Height;
      if (!ImageSizeAllowed(width, height))
        return std::nullopt;
      std::vector<GifPixelType> indexes;
      if (!ReadRows(gif, width, height, indexes))
        return std::nullopt;
      DecodedImage image;
      image.width = gif->SWidth;
      image.height = gif->SHeight;
      image.pixels.assign(static_cast<std::size_t>(image.width) * image.height, 0);
      Paint(gif, indexes, transparent, image);
      return image;
    }
  } while (record != TERMINATE_RECORD_TYPE);
  return std::nullopt;
}

}  // namespace win::detail::web
