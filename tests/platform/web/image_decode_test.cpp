// Images of pages: PNG, JPEG and GIF decoded into premultiplied pixels, and files that are
// broken, cut short or claim sizes too large to hold.
#include "platform/web/image_decode.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "tests/platform/web/image_files.h"
#include "tests/platform/web/inflate_meter.h"

namespace win::detail::web {
namespace {

using web_test::Fill;

std::span<const std::uint8_t> Bytes(const std::string& file) {
  return {reinterpret_cast<const std::uint8_t*>(file.data()), file.size()};
}

// The pixel as blue, green, red and alpha bytes.
std::array<int, 4> Channels(const DecodedImage& image, int x, int y) {
  const std::uint32_t p = image.pixels[static_cast<std::size_t>(y) * image.width + x];
  return {static_cast<int>(p & 0xFF), static_cast<int>((p >> 8) & 0xFF),
          static_cast<int>((p >> 16) & 0xFF), static_cast<int>(p >> 24)};
}

std::uint32_t Crc32(const std::string& bytes) {
  std::uint32_t crc = 0xFFFFFFFF;
  for (unsigned char c : bytes) {
    crc ^= c;
    for (int k = 0; k < 8; ++k)
      crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  return ~crc;
}

void PutBigEndian(std::string& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i)
    bytes[at + i] = static_cast<char>(value >> (24 - 8 * i));
}

TEST(ImageDecodeTest, PngKeepsItsColoursAndPremultipliesAlpha) {
  std::vector<web_test::Rgba> pixels = Fill(3, 2, {255, 0, 0, 255});
  pixels[5] = {0, 0, 255, 128};  // half-transparent blue at (2, 1)
  for (const bool interlaced : {false, true}) {
    const auto image = DecodeImage(Bytes(web_test::EncodePng(3, 2, pixels, interlaced)));
    ASSERT_TRUE(image) << interlaced;
    EXPECT_EQ(image->width, 3);
    EXPECT_EQ(image->height, 2);
    EXPECT_EQ(Channels(*image, 0, 0), (std::array<int, 4>{0, 0, 255, 255}));
    EXPECT_EQ(Channels(*image, 2, 1), (std::array<int, 4>{128, 0, 0, 128}));
  }
}

TEST(ImageDecodeTest, JpegComesOutOpaqueAndCloseToItsColour) {
  const auto image = DecodeImage(Bytes(web_test::EncodeJpeg(16, 8, Fill(16, 8, {0, 200, 0, 255}))));
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 16);
  EXPECT_EQ(image->height, 8);
  const auto [b, g, r, a] = Channels(*image, 8, 4);
  EXPECT_EQ(a, 255);
  EXPECT_NEAR(g, 200, 4);
  EXPECT_LT(r + b, 10);
}

TEST(ImageDecodeTest, GifGivesItsFirstFrameWithTheTransparentIndexClear) {
  const std::vector<web_test::Rgba> palette = {{255, 255, 0, 255}, {0, 0, 0, 255}};
  std::vector<std::uint8_t> indexes(8 * 9, 0);
  for (int y = 0; y < 9; ++y)
    indexes[y * 8 + 7] = 1;  // the last column uses the transparent index
  for (const bool interlaced : {false, true}) {
    const auto image =
        DecodeImage(Bytes(web_test::EncodeGif(8, 9, indexes, palette, 1, interlaced)));
    ASSERT_TRUE(image) << interlaced;
    EXPECT_EQ(Channels(*image, 0, 8), (std::array<int, 4>{0, 255, 255, 255}));
    EXPECT_EQ(Channels(*image, 7, 5), (std::array<int, 4>{0, 0, 0, 0}));
  }
}

struct BadFile {
  std::string name;
  std::string bytes;
};

void PrintTo(const BadFile& file, std::ostream* out) {
  *out << file.name;
}

std::string PngClaiming(std::uint32_t width, std::uint32_t height) {
  std::string png = web_test::EncodePng(1, 1, Fill(1, 1, {1, 2, 3, 255}));
  // The header chunk follows the 8-byte signature: length, "IHDR", width, height, ..., CRC.
  PutBigEndian(png, 16, width);
  PutBigEndian(png, 20, height);
  PutBigEndian(png, 29, Crc32(png.substr(12, 17)));
  return png;
}

std::string JpegClaiming(std::uint16_t width, std::uint16_t height) {
  std::string jpeg = web_test::EncodeJpeg(8, 8, Fill(8, 8, {9, 9, 9, 255}));
  const std::size_t frame = jpeg.find("\xFF\xC0");
  jpeg[frame + 5] = static_cast<char>(height >> 8);
  jpeg[frame + 6] = static_cast<char>(height);
  jpeg[frame + 7] = static_cast<char>(width >> 8);
  jpeg[frame + 8] = static_cast<char>(width);
  return jpeg;
}

std::string GifClaiming(std::uint16_t width, std::uint16_t height) {
  std::string gif = web_test::EncodeGif(2, 2, {0, 0, 0, 0}, {{0, 0, 0, 255}, {1, 1, 1, 255}});
  gif[6] = static_cast<char>(width);
  gif[7] = static_cast<char>(width >> 8);
  gif[8] = static_cast<char>(height);
  gif[9] = static_cast<char>(height >> 8);
  return gif;
}

class BadImageTest : public ::testing::TestWithParam<BadFile> {};

TEST_P(BadImageTest, GivesNothing) {
  EXPECT_FALSE(DecodeImage(Bytes(GetParam().bytes)));
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadImageTest,
    ::testing::Values(BadFile{"Empty", ""}, BadFile{"Text", "<html>not a picture</html>"},
                      BadFile{"PngSignatureOnly", std::string("\x89PNG\r\n\x1A\n", 8)},
                      BadFile{
                          "PngCutShort",
                          web_test::EncodePng(40, 40, Fill(40, 40, {1, 2, 3, 255})).substr(0, 60)},
                      BadFile{"PngClaimingGiantSize", PngClaiming(100000, 100000)},
                      BadFile{"PngClaimingTooManyPixels", PngClaiming(8000, 8000)},
                      BadFile{"JpegClaimingGiantSize", JpegClaiming(60000, 60000)},
                      BadFile{"JpegMarkerOnly", std::string("\xFF\xD8\xFF", 3)},
                      BadFile{"GifClaimingGiantScreen", GifClaiming(65535, 65535)},
                      BadFile{"GifHeaderOnly", "GIF89a"},
                      BadFile{"GifCutInItsPicture",
                              web_test::EncodeGif(64, 64, std::vector<std::uint8_t>(64 * 64, 1),
                                                  {{0, 0, 0, 255}, {5, 5, 5, 255}})
                                  .substr(0, 40)}),
    [](const auto& info) { return info.param.name; });

TEST(ImageDecodeTest, JpegCutShortShowsWhatItHas) {
  // Stripes give the file enough picture data that the cut falls inside it.
  std::vector<web_test::Rgba> pixels = Fill(128, 128, {200, 0, 0, 255});
  for (std::size_t i = 0; i < pixels.size(); ++i)
    if ((i / 3) % 2)
      pixels[i] = {0, 0, 200, 255};
  const std::string jpeg = web_test::EncodeJpeg(128, 128, pixels);
  const auto image = DecodeImage(Bytes(jpeg.substr(0, jpeg.size() * 2 / 3)));
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 128);
  EXPECT_EQ(Channels(*image, 4, 4)[3], 255);
}

// Pictures whose files hold far more work than their pictures need: the decoding does what the
// picture's size needs and no more.

struct SurplusPng {
  const char* name;
  int width;
  int height;
  bool interlaced;
};

void PrintTo(const SurplusPng& png, std::ostream* out) {
  *out << png.name;
}

class SurplusPngTest : public ::testing::TestWithParam<SurplusPng> {};

// Each image data holds 64 MiB of zeros, a few kilobytes of which make the picture.
TEST_P(SurplusPngTest, InflatesOnlyWhatItsRowsNeed) {
  const SurplusPng& png = GetParam();
  const std::string file = web_test::PngOfSurplusZeros(png.width, png.height, 64, png.interlaced);
  const std::uint64_t inflated_before = web_test::InflatedBytes();
  const auto image = DecodeImage(Bytes(file));
  const std::uint64_t inflated = web_test::InflatedBytes() - inflated_before;
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, png.width);
  EXPECT_EQ(image->height, png.height);
  EXPECT_EQ(Channels(*image, png.width - 1, png.height - 1), (std::array<int, 4>{0, 0, 0, 0}));
  // A row is a filter byte and four bytes a pixel; the seven passes of an interlaced picture
  // take fewer than twice its rows' filter bytes more; one row more may be inflated to see that
  // the data goes on.
  const std::uint64_t row = 1 + 4ull * png.width;
  EXPECT_LE(inflated, 2 * (png.height + 1ull) * row);
}

INSTANTIATE_TEST_SUITE_P(Pictures, SurplusPngTest,
                         ::testing::Values(SurplusPng{"Small", 16, 16, false},
                                           SurplusPng{"SmallInterlaced", 16, 16, true},
                                           SurplusPng{"OnePixel", 1, 1, false},
                                           SurplusPng{"OnePixelInterlaced", 1, 1, true},
                                           SurplusPng{"Wide", 300, 7, false},
                                           SurplusPng{"TallInterlaced", 7, 300, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Every picture size up to 17 x 17, interlaced, comes out whole: reading stops at the last row
// of the last pass, whichever passes the size leaves empty.
TEST(ImageDecodeTest, InterlacedPngOfEverySmallSizeIsWhole) {
  for (int width = 1; width <= 17; ++width) {
    for (int height = 1; height <= 17; ++height) {
      // Blue, with a red last pixel.
      std::vector<web_test::Rgba> pixels = Fill(width, height, {0, 0, 255, 255});
      pixels.back() = {255, 0, 0, 255};
      const auto image = DecodeImage(Bytes(web_test::EncodePng(width, height, pixels, true)));
      ASSERT_TRUE(image) << width << " x " << height;
      EXPECT_EQ(Channels(*image, width - 1, height - 1), (std::array<int, 4>{0, 0, 255, 255}))
          << width << " x " << height;
      if (width * height > 1) {
        EXPECT_EQ(Channels(*image, 0, 0), (std::array<int, 4>{255, 0, 0, 255}));
      }
    }
  }
}

struct CostlyFile {
  const char* name;
  std::string bytes;
  bool decodes;
};

void PrintTo(const CostlyFile& file, std::ostream* out) {
  *out << file.name;
}

class CostlyFileTest : public ::testing::TestWithParam<CostlyFile> {};

// A JPEG may have 64 scans, each a pass over its blocks; the LZW data of a GIF may clear its code
// table 4096 times and once for every 64 pixels (each clear empties the whole table).
TEST_P(CostlyFileTest, DecodesWithinItsBound) {
  const auto image = DecodeImage(Bytes(GetParam().bytes));
  ASSERT_EQ(image.has_value(), GetParam().decodes);
  if (image) {
    EXPECT_EQ(Channels(*image, image->width - 1, image->height - 1)[3], 255);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, CostlyFileTest,
    ::testing::Values(
        CostlyFile{"JpegOfTenScans", web_test::ProgressiveJpegOfEmptyScans(64, 64, 9), true},
        CostlyFile{"JpegOf64Scans", web_test::ProgressiveJpegOfEmptyScans(64, 64, 63), true},
        CostlyFile{"JpegOf65Scans", web_test::ProgressiveJpegOfEmptyScans(64, 64, 64), false},
        CostlyFile{"JpegOf500Scans", web_test::ProgressiveJpegOfEmptyScans(64, 64, 499), false},
        CostlyFile{"JpegOf500InterleavedScans",
                   web_test::ProgressiveJpegOfDcRefinements(64, 64, 499), false},
        CostlyFile{"GifClearingEveryTwoPixels", web_test::GifOfClearCodes(16, 16, 0, true), true},
        CostlyFile{"GifOf3900ClearCodesBeforeItsPixels",
                   web_test::GifOfClearCodes(16, 16, 3900, true), true},
        CostlyFile{"GifOf100000ClearCodesBeforeItsPixels",
                   web_test::GifOfClearCodes(16, 16, 100000, true), false},
        CostlyFile{"GifOfNothingButClearCodes", web_test::GifOfClearCodes(16, 16, 100000), false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace win::detail::web
