#include "tests/platform/web/image_files.h"

#include <gif_lib.h>
#include <png.h>
#include <turbojpeg.h>
#include <zlib.h>

#include <algorithm>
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

namespace {

void PutBigEndian32(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8)
    out += static_cast<char>(value >> shift);
}

void PutBigEndian16(std::string& out, int value) {
  out += static_cast<char>(value >> 8);
  out += static_cast<char>(value);
}

void PutLittleEndian16(std::string& out, int value) {
  out += static_cast<char>(value);
  out += static_cast<char>(value >> 8);
}

std::string PngChunk(const char* type, const std::string& data) {
  std::string chunk;
  PutBigEndian32(chunk, static_cast<std::uint32_t>(data.size()));
  chunk += type;
  chunk += data;
  const auto* typed = reinterpret_cast<const Bytef*>(chunk.data() + 4);
  PutBigEndian32(chunk,
                 static_cast<std::uint32_t>(crc32(0, typed, static_cast<uInt>(chunk.size() - 4))));
  return chunk;
}

// A zlib stream of `mebibytes` MiB of zeros. After a full flush the compressor starts afresh, so
// every further MiB compresses to the same bytes, which are repeated instead of compressed again.
std::string ZlibOfZeros(int mebibytes) {
  z_stream z{};
  deflateInit(&z, Z_BEST_COMPRESSION);
  std::vector<Bytef> zeros(1u << 20, 0);
  auto compress_mebibyte = [&] {
    std::string out;
    z.next_in = zeros.data();
    z.avail_in = static_cast<uInt>(zeros.size());
    do {
      Bytef buffer[16384];
      z.next_out = buffer;
      z.avail_out = sizeof(buffer);
      deflate(&z, Z_FULL_FLUSH);
      out.append(reinterpret_cast<char*>(buffer), sizeof(buffer) - z.avail_out);
    } while (z.avail_out == 0);
    return out;
  };
  std::string stream = compress_mebibyte();  // the header and the first MiB
  const std::string each_further = compress_mebibyte();
  deflateEnd(&z);
  for (int i = 1; i < mebibytes; ++i)
    stream += each_further;
  stream += std::string("\x03\x00", 2);  // an empty final block of fixed codes
  // The Adler-32 of n zeros: its low sum stays 1 and its high sum is n.
  const auto count = static_cast<std::uint64_t>(mebibytes) << 20;
  PutBigEndian32(stream, static_cast<std::uint32_t>(((count % 65521) << 16) | 1));
  return stream;
}

// A PNG of 8-bit samples of that colour type whose image data is `zero_mebibytes` MiB of zeros,
// with `chunks` before it.
std::string PngOfZeros(int width, int height, int colour_type, bool interlaced,
                       const std::string& chunks, int zero_mebibytes) {
  std::string header;
  PutBigEndian32(header, static_cast<std::uint32_t>(width));
  PutBigEndian32(header, static_cast<std::uint32_t>(height));
  header += '\x08';
  header += static_cast<char>(colour_type);
  header += std::string("\x00\x00", 2);  // deflate, adaptive filters
  header += static_cast<char>(interlaced ? 1 : 0);
  return std::string("\x89PNG\r\n\x1A\n", 8) + PngChunk("IHDR", header) + chunks +
         PngChunk("IDAT", ZlibOfZeros(zero_mebibytes)) + PngChunk("IEND", "");
}

// Bits written from the most significant down, with a zero byte after each 0xFF byte (the
// entropy-coded data of a JPEG).
class JpegBits {
 public:
  void Put(std::uint32_t value, int count) {
    for (int bit = count - 1; bit >= 0; --bit) {
      byte_ = static_cast<std::uint8_t>((byte_ << 1) | ((value >> bit) & 1));
      if (++filled_ == 8)
        Flush();
    }
  }
  // Pads the last byte with ones and gives the bytes.
  std::string Finish() {
    while (filled_ != 0)
      Put(1, 1);
    return std::move(out_);
  }

 private:
  void Flush() {
    out_ += static_cast<char>(byte_);
    if (byte_ == 0xFF)
      out_ += '\0';
    byte_ = 0;
    filled_ = 0;
  }
  std::string out_;
  std::uint8_t byte_ = 0;
  int filled_ = 0;
};

void PutJpegSegment(std::string& out, int marker, const std::string& body) {
  out += '\xFF';
  out += static_cast<char>(marker);
  PutBigEndian16(out, static_cast<int>(body.size()) + 2);
  out += body;
}

// A Huffman table of one symbol, coded by the one-bit code 0.
std::string OneSymbolHuffmanTable(int table_class, int symbol) {
  std::string body(1, static_cast<char>(table_class << 4));
  body += '\x01';
  body += std::string(15, '\0');
  body += static_cast<char>(symbol);
  return body;
}

// A scan header: the components (each with Huffman tables 0), spectral band first..last, and the
// successive approximation byte.
std::string JpegScanHeader(int components, int first, int last, int approximation) {
  std::string header(1, static_cast<char>(components));
  for (int c = 1; c <= components; ++c)
    header += std::string{static_cast<char>(c), '\0'};
  return header + static_cast<char>(first) + static_cast<char>(last) +
         static_cast<char>(approximation);
}

// The start of a progressive JPEG of black pixels up to its first scan: quantisation, the frame
// (components not subsampled) and Huffman tables 0 of one symbol each.
std::string ProgressiveJpegStart(int width, int height, int components, int ac_symbol) {
  std::string out("\xFF\xD8", 2);
  PutJpegSegment(out, 0xDB, '\0' + std::string(64, '\x01'));
  std::string frame("\x08", 1);
  PutBigEndian16(frame, height);
  PutBigEndian16(frame, width);
  frame += static_cast<char>(components);
  for (int c = 1; c <= components; ++c)
    frame += std::string{static_cast<char>(c), '\x11', '\0'};
  PutJpegSegment(out, 0xC2, frame);
  PutJpegSegment(out, 0xC4, OneSymbolHuffmanTable(0, 0x00));  // DC: no difference
  PutJpegSegment(out, 0xC4, OneSymbolHuffmanTable(1, ac_symbol));
  return out;
}

// `count` zero bits.
std::string JpegZeroBits(long long count) {
  JpegBits bits;
  for (long long i = 0; i < count; ++i)
    bits.Put(0, 1);
  return bits.Finish();
}

long long JpegBlocks(int width, int height) {
  return ((width + 7LL) / 8) * ((height + 7LL) / 8);
}

}  // namespace

std::string PngOfSurplusZeros(int width, int height, int zero_mebibytes, bool interlaced) {
  return PngOfZeros(width, height, 6, interlaced, "", zero_mebibytes);
}

std::string PngOfOneColour(int width, int height, Rgba colour) {
  const std::string palette{static_cast<char>(colour.r), static_cast<char>(colour.g),
                            static_cast<char>(colour.b)};
  const std::string alpha(1, static_cast<char>(colour.a));
  // A row is its filter byte and a palette index a pixel.
  const long long data = static_cast<long long>(height) * (1 + width);
  return PngOfZeros(width, height, 3, false, PngChunk("PLTE", palette) + PngChunk("tRNS", alpha),
                    static_cast<int>((data + (1 << 20) - 1) >> 20));
}

std::string ProgressiveJpegOfEmptyScans(int width, int height, int ac_scans, int restart_interval) {
  // The AC symbol starts a run of 2^14 empty blocks and more.
  std::string out = ProgressiveJpegStart(width, height, 1, 0xE0);
  if (restart_interval > 0) {
    std::string interval;
    PutBigEndian16(interval, restart_interval);
    PutJpegSegment(out, 0xDD, interval);
  }
  const long long blocks = JpegBlocks(width, height);
  PutJpegSegment(out, 0xDA, JpegScanHeader(1, 0, 0, 0));
  out += JpegZeroBits(blocks);
  // Each run covers 32767 blocks; a run past the scan's last block ends with the scan.
  JpegBits runs;
  for (long long done = 0; done < blocks; done += 32767) {
    runs.Put(0, 1);
    runs.Put(0x3FFF, 14);
  }
  const std::string ac = runs.Finish();
  for (int scan = 0; scan < ac_scans; ++scan) {
    PutJpegSegment(out, 0xDA, JpegScanHeader(1, 1, 63, 0));
    out += ac;
  }
  return out + std::string("\xFF\xD9", 2);
}

std::string ProgressiveJpegOfDcRefinements(int width, int height, int refinements) {
  std::string out = ProgressiveJpegStart(width, height, 3, 0x00);
  const std::string bits = JpegZeroBits(3 * JpegBlocks(width, height));
  PutJpegSegment(out, 0xDA, JpegScanHeader(3, 0, 0, 0x01));
  out += bits;
  for (int scan = 0; scan < refinements; ++scan) {
    PutJpegSegment(out, 0xDA, JpegScanHeader(3, 0, 0, 0x10));
    out += bits;
  }
  return out + std::string("\xFF\xD9", 2);
}

std::string GifOfClearCodes(int width, int height, int clear_codes, bool with_pixels) {
  std::string out = "GIF89a";
  PutLittleEndian16(out, width);
  PutLittleEndian16(out, height);
  out += std::string("\x80\x00\x00", 3);  // a global table of two colours
  out += std::string("\x00\x00\x00\xFF\xFF\xFF", 6);
  out += ',';
  PutLittleEndian16(out, 0);
  PutLittleEndian16(out, 0);
  PutLittleEndian16(out, width);
  PutLittleEndian16(out, height);
  out += '\0';
  out += '\x02';  // the least code size: codes 0 to 3 are colours, 4 clears, 5 ends
  // Codes stay three bits long: two codes after a clear code add only table entries 6 and 7.
  std::vector<std::uint8_t> codes(static_cast<std::size_t>(clear_codes), 4);
  if (with_pixels) {
    for (long long pixel = 0; pixel < static_cast<long long>(width) * height; pixel += 2) {
      codes.push_back(4);
      codes.push_back(0);
      if (pixel + 1 < static_cast<long long>(width) * height)
        codes.push_back(0);
    }
    codes.push_back(5);
  }
  std::string data;
  std::uint32_t bits = 0;
  int filled = 0;
  for (const std::uint8_t code : codes) {
    bits |= static_cast<std::uint32_t>(code) << filled;
    filled += 3;
    while (filled >= 8) {
      data += static_cast<char>(bits & 0xFF);
      bits >>= 8;
      filled -= 8;
    }
  }
  if (filled > 0)
    data += static_cast<char>(bits);
  for (std::size_t at = 0; at < data.size(); at += 255) {
    const std::size_t size = std::min<std::size_t>(255, data.size() - at);
    out += static_cast<char>(size);
    out += data.substr(at, size);
  }
  out += '\0';
  return out + ';';
}

}  // namespace web_test
