// The images of a page within the page's budget of pixels: an image whose pixels are past what
// is left is broken, an image that fails after its size is read still counts, and one address
// used at several places of a page is decoded and counted once; two images of the largest size
// fit.
#include "platform/web/page_images.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/net/async_download.h"
#include "tests/platform/web/image_files.h"
#include "tests/platform/web/web_fixture.h"
#include "tests/support/colours.h"

namespace win::detail::web {
namespace {

// The largest image allowed: two of them take a page's whole budget.
constexpr int kLargestWidth = 4096;
constexpr int kLargestHeight = 2048;
static_assert(static_cast<std::size_t>(kLargestWidth) * kLargestHeight == kMaxImagePixels);
static_assert(2 * kMaxImagePixels == kPagePixelBudget);

std::span<const std::uint8_t> AsBytes(const std::string& file) {
  return {reinterpret_cast<const std::uint8_t*>(file.data()), file.size()};
}

const std::string& LargestPng() {
  static const std::string png =
      web_test::PngOfOneColour(kLargestWidth, kLargestHeight, {255, 0, 0, 255});
  return png;
}

struct ArrivingImage {
  std::string address;
  std::string bytes;
  bool ready;  // shown, rather than broken
};

struct BudgetPage {
  const char* name;
  std::vector<ArrivingImage> images;  // in the order they arrive
};

void PrintTo(const BudgetPage& page, std::ostream* out) {
  *out << page.name;
}

class PageImagesBudgetTest : public ::testing::TestWithParam<BudgetPage> {};

TEST_P(PageImagesBudgetTest, ImagesPastTheBudgetAreBroken) {
  PageImages images;
  for (const ArrivingImage& image : GetParam().images) {
    ASSERT_TRUE(images.Want(image.address));
    images.Arrived(image.address, AsBytes(image.bytes));
  }
  std::size_t pixels_held = 0;
  for (const ArrivingImage& image : GetParam().images) {
    EXPECT_EQ(images.IsReady(image.address), image.ready) << image.address;
    const SIZE size = images.Size(image.address);
    pixels_held += static_cast<std::size_t>(size.cx) * size.cy;
  }
  EXPECT_LE(pixels_held, kPagePixelBudget);
}

const std::string& SmallPng() {
  static const std::string png = web_test::PngOfOneColour(100, 100, {0, 0, 255, 255});
  return png;
}

// A file of the largest image whose data breaks off after the image's size: it takes the budget
// of the largest image without the time of decoding one.
std::string CutLargestPng() {
  return LargestPng().substr(0, 200);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, PageImagesBudgetTest,
    ::testing::Values(
        // Two failing images take the whole budget.
        BudgetPage{"ImagesFailingAfterTheirSizeStillCount",
                   {{"cut", CutLargestPng(), false},
                    {"cut 2", CutLargestPng(), false},
                    {"small", SmallPng(), false}}},
        // What the small one takes leaves too little for a large one, but enough for further
        // small ones; something that is no image takes nothing.
        BudgetPage{"SmallImagesFitWhereALargeOneDoesNot",
                   {{"text", "<html>not an image</html>", false},
                    {"cut", CutLargestPng(), false},
                    {"small", SmallPng(), true},
                    {"large", LargestPng(), false},
                    {"small 2", SmallPng(), true}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace win::detail::web

namespace win::testing {
namespace {

using test_support::CannedReply;

// A page from the network of three images of the largest size, red, green and blue, the red
// one at three places, each image an 8 x 8 block under the one before: two of the images are
// shown, wherever they are used, and the third is broken.
class PageImagesOfANetworkPageTest : public WebTest {};

TEST_F(PageImagesOfANetworkPageTest, ShowsWhatTheBudgetHolds) {
  const char* const colours[] = {"red", "green", "blue"};
  const web_test::Rgba rgba[] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}};
  for (int i = 0; i < 3; ++i)
    server_.SetReply(
        "/" + std::string(colours[i]) + ".png",
        CannedReply::Text(200, web_test::PngOfOneColour(detail::web::kMaxImageSide, 1024, rgba[i]),
                          "image/png"));
  std::string html = "<body style='margin:0'>";
  for (const char* name : {"red", "green", "red", "blue", "red"})
    html += "<img src='" + std::string(name) + ".png' width=8 height=8 style='display:block'>";
  server_.SetReply("/page.html", CannedReply::Text(200, html, "text/html"));
  const HWND browser = CreateBrowser({0, 0, 20, 40});
  ASSERT_TRUE(Show(browser, Url("/page.html")));
  EXPECT_EQ(server_.RequestCount(), 4u);
  std::vector<COLORREF> shown;
  for (int place = 0; place < 5; ++place)
    shown.push_back(WindowPixel(browser, 4, place * 8 + 4));
  EXPECT_EQ(shown[0], shown[2]);
  EXPECT_EQ(shown[0], shown[4]);
  const int shown_colours = (shown[0] == test_support::kRed) + (shown[1] == test_support::kGreen) +
                            (shown[3] == test_support::kBlue);
  EXPECT_EQ(shown_colours, 2);
}

// Pictures as a hostile server sends them to the page of the advertisement panel or the popup:
// the transfers stop each picture at its limit of bytes, the page's picture downloads hold at most
// 64 MiB together, and a picture whose header already says it is past the page's pixels stops
// there. What they hold is given back when the page goes.
class HostilePicturesTest : public WebTest {
 protected:
  static constexpr std::size_t kPictures = 64;
  static constexpr std::uint64_t kPageShare = 64u << 20;

  // The first bytes of a PNG of that size: its signature and its header chunk.
  static std::string PngHeader(int width, int height) {
    return web_test::PngOfOneColour(width, height, {0, 0, 0, 255}).substr(0, 33);
  }
  // A page of kPictures pictures, each from its own address, all answered with `picture`.
  std::u16string PageOfPictures(const CannedReply& picture) {
    std::string html = "<body style='margin:0'>";
    for (std::size_t i = 0; i < kPictures; ++i) {
      const std::string path = "/p" + std::to_string(i) + ".png";
      server_.SetReply(path, picture);
      html += "<img src='" + path + "' width=8 height=8>";
    }
    server_.SetReply("/page.html", CannedReply::Text(200, html, "text/html"));
    return Url("/page.html");
  }
};

TEST_F(HostilePicturesTest, PicturesWithoutEndHoldAtMostThePagesShare) {
  CannedReply endless = CannedReply::Text(200, PngHeader(16, 16), "image/png");
  endless.generated_body_bytes = std::numeric_limits<std::size_t>::max();
  endless.unannounced_length = true;
  const HWND browser = CreateBrowser({0, 0, 100, 100});

  ASSERT_TRUE(Show(browser, PageOfPictures(endless)));

  EXPECT_EQ(server_.RequestCount(), kPictures + 1);
  EXPECT_LE(MostAsyncDownloadBytesHeld(), kPageShare);
  EXPECT_EQ(AsyncDownloadBytesHeld(), 0u);
}

TEST_F(HostilePicturesTest, PicturesPastThePixelsStopAtTheirHeader) {
  CannedReply large = CannedReply::Text(200, PngHeader(4096, 4096), "image/png");
  large.generated_body_bytes = 8u << 20;
  const HWND browser = CreateBrowser({0, 0, 100, 100});

  ASSERT_TRUE(Show(browser, PageOfPictures(large)));

  EXPECT_EQ(server_.RequestCount(), kPictures + 1);
  // A piece of each reply at most, of the eight at a time.
  EXPECT_LE(MostAsyncDownloadBytesHeld(), 1u << 20);
}

TEST_F(HostilePicturesTest, WhatThePicturesHoldIsGivenBackWhenThePageGoes) {
  CannedReply picture = CannedReply::Text(200, PngHeader(16, 16), "image/png");
  picture.generated_body_bytes = 1u << 20;
  const HWND browser = CreateBrowser({0, 0, 100, 100});
  ASSERT_TRUE(WebBrowser_Navigate(browser, PageOfPictures(picture).c_str()));
  // Until the page is shown and its pictures are on their way, and then until they have all
  // arrived, without the window taking them.
  while (BrowserNavigations().back().result == BrowserNavigation::Result::kLoading) {
    MSG msg{};
    ASSERT_GT(GetMessageW(&msg, nullptr, 0, 0), 0);
    DispatchMessageW(&msg);
  }
  while (RunningAsyncDownloads() > 0)
    WaitMessage();
  EXPECT_GT(AsyncDownloadBytesHeld(), 0u);

  DestroyWindow(browser);

  EXPECT_EQ(AsyncDownloadBytesHeld(), 0u);
}

}  // namespace
}  // namespace win::testing
