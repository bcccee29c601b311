// The images of a page within the page's budget of pixels: an image whose pixels are past what
// is left is broken, an image that fails after its size is read still counts, and one address
// used at several places of a page is decoded and counted once; two images of the largest size
// fit.
#include "platform/web/page_images.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

}  // namespace
}  // namespace win::testing
