// GIF through giflib, record by record: only the first frame is decoded, onto a transparent
// canvas of the file's logical screen size.
//
// giflib empties its whole code table (4096 entries) at every clear code of the LZW data, so
// data of nothing but clear codes would cost seconds without giving a pixel. The frame's data is
// first read as bare codes, which costs little, and refused when it clears the table far more
// often than its pixels need.
#include <gif_lib.h>

#include <algorithm>
#include <cstring>

#include "platform/web/image_decode.h"

namespace win::detail::web {

namespace {

// Clear codes the LZW data of a frame of that many pixels may hold before the frame is complete.
// Encoders clear when the table is full, every few thousand codes; one that writes its data
// uncompressed clears every 254 codes at eight bits a pixel. Each costs about as much as decoding
// a hundred pixels.
std::size_t MaxClearCodes(std::size_t pixels) {
  return 4096 + pixels / 64;
}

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

// Reads the records before the first frame and the frame's descriptor, noting the transparent
// colour of the last graphic-control extension. False when the file breaks or ends first.
bool SeekFirstFrame(GifFileType* gif, int& transparent) {
  GifRecordType record = UNDEFINED_RECORD_TYPE;
  do {
    if (DGifGetRecordType(gif, &record) == GIF_ERROR)
      return false;
    if (record == EXTENSION_RECORD_TYPE) {
      bool ok = true;
      transparent = ReadExtensions(gif, transparent, ok);
      if (!ok)
        return false;
    } else if (record == IMAGE_DESC_RECORD_TYPE) {
      return DGifGetImageDesc(gif) != GIF_ERROR;
    }
  } while (record != TERMINATE_RECORD_TYPE);
  return false;
}

// True when the first frame's LZW data clears its code table at most MaxClearCodes times before
// the frame is complete (each other code gives at least one pixel).
bool ClearsFewEnough(std::span<const std::uint8_t> bytes, std::size_t pixels) {
  Reader reader{bytes};
  int error = 0;
  GifFile file{DGifOpen(&reader, &ReadBytes, &error)};
  int transparent = NO_TRANSPARENT_COLOR;
  if (!file.gif || !SeekFirstFrame(file.gif, transparent))
    return false;
  // The last byte giflib read for the descriptor is the data's code size (below 12), which
  // gives the clear code.
  const int clear_code = 1 << bytes[reader.at - 1];
  std::size_t pixel_codes = 0;
  std::size_t clear_codes = 0;
  const std::size_t max_clear_codes = MaxClearCodes(pixels);
  while (pixel_codes < pixels) {
    int code = 0;
    if (DGifGetLZCodes(file.gif, &code) == GIF_ERROR || code < 0)
      return true;  // the data ends here: decoding the frame tells whether it is complete
    if (code != clear_code)
      ++pixel_codes;
    else if (++clear_codes > max_clear_codes)
      return false;
  }
  return true;
}

}  // namespace

std::optional<DecodedImage> DecodeGif(std::span<const std::uint8_t> bytes, PixelBudget& budget) {
  Reader reader{bytes};
  int error = 0;
  GifFile file{DGifOpen(&reader, &ReadBytes, &error)};
  GifFileType* gif = file.gif;
  if (!gif || !budget.Take(gif->SWidth, gif->SHeight))
    return std::nullopt;
  int transparent = NO_TRANSPARENT_COLOR;
  if (!SeekFirstFrame(gif, transparent))
    return std::nullopt;
  const int width = gif->Image.Width;
  const int height = gif->Image.Height;
  if (!ImageSizeAllowed(width, height))
    return std::nullopt;
  // Decoding a frame larger than the screen is work beyond the picture's own pixels.
  const auto frame_pixels = static_cast<std::size_t>(width) * height;
  const auto screen_pixels = static_cast<std::size_t>(gif->SWidth) * gif->SHeight;
  if (frame_pixels > screen_pixels && !budget.TakePixels(frame_pixels - screen_pixels))
    return std::nullopt;
  if (!ClearsFewEnough(bytes, frame_pixels))
    return std::nullopt;
  std::vector<GifPixelType> indexes;
  if (!ReadRows(gif, width, height, indexes))
    return std::nullopt;
  DecodedImage image;
  image.width = gif->SWidth;
  image.height = gif->SHeight;
  image.pixels.assign(screen_pixels, 0);
  Paint(gif, indexes, transparent, image);
  return image;
}

}  // namespace win::detail::web
