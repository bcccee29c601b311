// The header of a picture read from its first bytes as they arrive: the size a PNG, JPEG or GIF
// declares, as its decoder reads it, whatever the pieces the bytes come in; bytes that cannot
// become a picture; and the check that stops a page's picture whose size is past what is left of
// the page's pixels.
#include "platform/web/picture_header.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/platform/web/image_files.h"

namespace win::detail::web {
namespace {

using Kind = PictureHeader::Kind;

std::span<const std::uint8_t> HeaderBytes(std::string_view bytes) {
  return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
}

std::string JpegOfSize(int width, int height) {
  return web_test::EncodeJpeg(width, height, web_test::Fill(width, height, {10, 20, 30, 255}));
}

// A JPEG whose frame header comes after an application segment of `filler` bytes and comment
// segments, with fill bytes before a marker.
std::string JpegWithSegmentsFirst(int width, int height, std::size_t filler) {
  const std::string jpeg = JpegOfSize(width, height);
  const std::string app = "\xFF\xE1" + std::string(1, static_cast<char>((filler + 2) >> 8)) +
                          std::string(1, static_cast<char>((filler + 2) & 0xFF)) +
                          std::string(filler, 'a');
  const std::string comment = std::string("\xFF\xFF\xFF\xFE\x00\x05", 6) + "abc";
  return jpeg.substr(0, 2) + app + comment + jpeg.substr(2);
}

struct HeaderCase {
  const char* name;
  std::string bytes;
  PictureHeader header;
};

void PrintTo(const HeaderCase& c, std::ostream* out) {
  *out << c.name;
}

class PictureHeaderTest : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(PictureHeaderTest, ReadsTheDeclaredSizeWhateverPiecesTheBytesComeIn) {
  const std::string& bytes = GetParam().bytes;
  PictureHeader whole = PictureHeaderReader().Read(HeaderBytes(bytes));
  EXPECT_EQ(whole.kind, GetParam().header.kind);
  EXPECT_EQ(whole.width, GetParam().header.width);
  EXPECT_EQ(whole.height, GetParam().header.height);
  // A byte more each time, as a slow server sends them: the reader stops where it can tell.
  PictureHeaderReader reader;
  PictureHeader header;
  for (std::size_t length = 0; length <= bytes.size(); ++length) {
    header = reader.Read(HeaderBytes(std::string_view(bytes).substr(0, length)));
    if (header.kind != Kind::kIncomplete)
      break;
  }
  EXPECT_EQ(header.kind, GetParam().header.kind);
  EXPECT_EQ(header.width, GetParam().header.width);
  EXPECT_EQ(header.height, GetParam().header.height);
}

const std::string kHeaderTestPng =
    web_test::EncodePng(300, 200, web_test::Fill(300, 200, {0, 0, 0, 255}));

INSTANTIATE_TEST_SUITE_P(
    Files, PictureHeaderTest,
    ::testing::Values(
        HeaderCase{"Png", kHeaderTestPng, {Kind::kSize, 300, 200}},
        HeaderCase{"PngHeaderOnly", kHeaderTestPng.substr(0, 24), {Kind::kSize, 300, 200}},
        HeaderCase{"PngCutInItsHeader", kHeaderTestPng.substr(0, 23), {Kind::kIncomplete}},
        HeaderCase{"PngWithoutItsHeaderFirst",
                   kHeaderTestPng.substr(0, 12) + "IDAT" + kHeaderTestPng.substr(16),
                   {Kind::kNoPicture}},
        HeaderCase{
            "Gif",
            web_test::EncodeGif(70, 900, std::vector<std::uint8_t>(70 * 900, 0), {{0, 0, 0, 255}}),
            {Kind::kSize, 70, 900}},
        HeaderCase{"Jpeg", JpegOfSize(640, 48), {Kind::kSize, 640, 48}},
        HeaderCase{"JpegWithSegmentsBeforeItsFrame",
                   JpegWithSegmentsFirst(33, 17, 3000),
                   {Kind::kSize, 33, 17}},
        HeaderCase{"ProgressiveJpeg",
                   web_test::ProgressiveJpegOfEmptyScans(8192, 1024, 3),
                   {Kind::kSize, 8192, 1024}},
        HeaderCase{"JpegScanBeforeItsFrame",
                   std::string("\xFF\xD8\xFF\xDA\x00\x02", 6),
                   {Kind::kNoPicture}},
        HeaderCase{"JpegStartOnly", std::string("\xFF\xD8", 2), {Kind::kIncomplete}},
        HeaderCase{"Html", "<html><body>not a picture", {Kind::kNoPicture}},
        HeaderCase{"Nothing", "", {Kind::kIncomplete}}),
    [](const auto& info) { return std::string(info.param.name); });

// The size read is the one for which the decoder takes pixels.
TEST(PictureHeaderOfWholeFilesTest, IsTheSizeTheDecoderTakes) {
  const std::string files[] = {
      kHeaderTestPng, JpegOfSize(640, 48), JpegWithSegmentsFirst(33, 17, 3000),
      web_test::ProgressiveJpegOfEmptyScans(8192, 1024, 3),
      web_test::EncodeGif(70, 90, std::vector<std::uint8_t>(70 * 90, 0), {{0, 0, 0, 255}})};
  for (const std::string& file : files) {
    const PictureHeader header = PictureHeaderReader().Read(HeaderBytes(file));
    constexpr std::size_t kPlenty = 1u << 30;
    PixelBudget budget(kPlenty);
    EXPECT_TRUE(DecodeImage(HeaderBytes(file), budget));
    EXPECT_EQ(kPlenty - budget.Left(), static_cast<std::size_t>(header.width * header.height));
  }
}

std::string PngOfSize(int width, int height) {
  return web_test::PngOfOneColour(width, height, {0, 0, 0, 255});
}

// The check stops a picture at its header when its size is past what is left of the page's
// pixels or past the limits of one picture, and lets the rest of a picture that fits arrive.
TEST(PictureDownloadCheckTest, StopsAPicturePastWhatIsLeftAtItsHeader) {
  const auto pixels = std::make_shared<PixelBudget>(100 * 100);
  EXPECT_TRUE(PictureDownloadCheck(pixels)(""));
  EXPECT_TRUE(PictureDownloadCheck(pixels)(PngOfSize(100, 100)));
  EXPECT_FALSE(PictureDownloadCheck(pixels)(PngOfSize(101, 100)));
  EXPECT_FALSE(PictureDownloadCheck(pixels)(std::string("GIF89a\xC8\x00\x64\x00", 10)));
  EXPECT_FALSE(PictureDownloadCheck(std::make_shared<PixelBudget>(1u << 30))(PngOfSize(9000, 1)));
  EXPECT_FALSE(PictureDownloadCheck(pixels)("<html>"));

  ASSERT_TRUE(pixels->Take(60, 100));
  PictureDownloadCheck check(pixels);
  EXPECT_FALSE(PictureDownloadCheck(pixels)(PngOfSize(50, 100)));
  EXPECT_TRUE(check(PngOfSize(40, 100)));
  // Once its size passed, what follows is the picture's data, whatever it holds.
  EXPECT_TRUE(check(PngOfSize(40, 100) + "<html>"));
}

}  // namespace
}  // namespace win::detail::web
