// JPEG through libjpeg-turbo's libjpeg interface. A file that ends early or has small faults
// decodes with a warning and is shown as far as it goes; so is one that breaks off with an error
// after such a warning, once its pixels are there (as rows not decoded yet, transparent).
//
// A file of several scans (progressive) is read whole before its first row comes out, each scan
// a pass over the picture's blocks: a scan of a few bytes may pass over a million blocks, so a
// file of more than kMaxScans scans is refused. Encoders write ten or so.
#include <cstdio>  // jpeglib.h uses FILE

#include <jpeglib.h>

#include <csetjmp>

#include "platform/web/image_decode.h"

namespace win::detail::web {

namespace {

constexpr int kMaxScans = 64;

// libjpeg's error manager with the jump that its errors take out of the decoding.
struct JpegErrors {
  jpeg_error_mgr manager;  // first, so that libjpeg's pointer to it is one to the whole
  std::jmp_buf jump;
};

[[noreturn]] void StopDecoding(j_common_ptr common) {
  std::longjmp(reinterpret_cast<JpegErrors*>(common->err)->jump, 1);
}

// Warnings (a file cut short, a damaged scan) are counted, not printed; decoding goes on.
void IgnoreMessage(j_common_ptr /*common*/) {}

// libjpeg's progress monitor, which stops the decoding at the scan past kMaxScans.
struct ScanCounter {
  jpeg_progress_mgr manager;  // first, so that libjpeg's pointer to it is one to the whole
  bool too_many = false;
};

void CountScans(j_common_ptr common) {
  if (reinterpret_cast<j_decompress_ptr>(common)->input_scan_number <= kMaxScans)
    return;
  reinterpret_cast<ScanCounter*>(common->progress)->too_many = true;
  StopDecoding(common);
}

struct JpegDecoding {
  JpegDecoding() {
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = &StopDecoding;
    errors.manager.output_message = &IgnoreMessage;
    scans.manager.progress_monitor = &CountScans;
  }
  JpegDecoding(const JpegDecoding&) = delete;
  JpegDecoding& operator=(const JpegDecoding&) = delete;
  ~JpegDecoding() {
    if (created)
      jpeg_destroy_decompress(&info);
  }

  jpeg_decompress_struct info{};
  JpegErrors errors{};
  ScanCounter scans{};
  bool created = false;
};

// Decodes into `image` (as BGRA); false when the file is no JPEG, is past the budget, has too
// many scans or breaks off with an error (see above). No object with a destructor lives in this
// frame, which libjpeg's errors leave by a long jump; what the pixels' allocation throws leaves it
// as usual.
bool Decode(JpegDecoding& decoding, std::span<const std::uint8_t> bytes, PixelBudget& budget,
            DecodedImage& image) {
  jpeg_decompress_struct& info = decoding.info;
  if (setjmp(decoding.errors.jump))
    return !image.pixels.empty() && decoding.errors.manager.num_warnings > 0 &&
           !decoding.scans.too_many;
  jpeg_create_decompress(&info);
  decoding.created = true;
  info.progress = &decoding.scans.manager;
  jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
  if (!budget.Take(info.image_width, info.image_height))
    return false;
  info.out_color_space = JCS_EXT_BGRA;
  image.width = static_cast<int>(info.image_width);
  image.height = static_cast<int>(info.image_height);
  image.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
  jpeg_start_decompress(&info);
  if (info.output_width != info.image_width || info.output_height != info.image_height ||
      info.output_components != 4)
    return false;
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = reinterpret_cast<JSAMPROW>(
        image.pixels.data() + static_cast<std::size_t>(info.output_scanline) * image.width);
    jpeg_read_scanlines(&info, &row, 1);
  }
  return true;
}

}  // namespace

std::optional<DecodedImage> DecodeJpeg(std::span<const std::uint8_t> bytes, PixelBudget& budget) {
  if (bytes.size() > 0xFFFFFFFFu)
    return std::nullopt;
  JpegDecoding decoding;
  DecodedImage image;
  if (!Decode(decoding, bytes, budget, image))
    return std::nullopt;
  return image;
}

}  // namespace win::detail::web
