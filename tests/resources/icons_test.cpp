// The drawn images as the program links and uses them: the program icon "IDR_MAINFRAME" in four
// sizes, and the menu image strip cut into the menus' image list with magenta left out.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "commandbar/simple_image_list.h"
#include "framework/resources.h"
#include "framework/std_picture.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/icon.h"
#include "platform/gdi/image_list.h"
#include "platform/testing/layer_test.h"
#include "tests/support/controls/memory_canvas.h"

namespace resources_test {
namespace {

using test_support::MemoryCanvas;

constexpr win::COLORREF kWhite = win::RGB(255, 255, 255);
constexpr win::COLORREF kMagenta = win::RGB(255, 0, 255);

std::uint32_t ReadU32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  return bytes.at(at) | (bytes.at(at + 1) << 8) | (bytes.at(at + 2) << 16) |
         (static_cast<std::uint32_t>(bytes.at(at + 3)) << 24);
}

std::uint16_t ReadU16(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  return static_cast<std::uint16_t>(bytes.at(at) | (bytes.at(at + 1) << 8));
}

bool IsBlue(win::COLORREF c) {
  return win::GetBValue(c) > win::GetRValue(c) + 80;
}

bool IsOrange(win::COLORREF c) {
  return win::GetRValue(c) > 200 && win::GetRValue(c) > win::GetBValue(c) + 100;
}

class ProgramIconTest : public win::testing::LayerTest {};

// The translator's program icon and the updater's window icon are made the same way.
class DrawnIconTest : public win::testing::LayerTest,
                      public ::testing::WithParamInterface<const char16_t*> {};

TEST_P(DrawnIconTest, FourSizesOfAlphaImagesWhoseMaskMatchesTheirAlpha) {
  const std::vector<std::uint8_t> ico = framework::LoadResData(GetParam(), u"ICON");
  ASSERT_EQ(ReadU16(ico, 2), 1) << "an icon file";
  const int count = ReadU16(ico, 4);
  std::set<int> sizes;
  for (int i = 0; i < count; ++i) {
    const std::size_t entry = 6 + 16 * static_cast<std::size_t>(i);
    const int size = ico.at(entry);
    sizes.insert(size);
    EXPECT_EQ(ReadU16(ico, entry + 6), 32) << size;
    const std::size_t image = ReadU32(ico, entry + 12);
    ASSERT_EQ(ReadU32(ico, image), 40u) << size;
    EXPECT_EQ(ReadU32(ico, image + 4), static_cast<std::uint32_t>(size));
    EXPECT_EQ(ReadU32(ico, image + 8), static_cast<std::uint32_t>(2 * size));
    // Colour rows (bottom-up, 4 bytes a pixel) and then the AND mask, 32-bit aligned rows.
    const std::size_t colour = image + 40;
    const std::size_t mask = colour + static_cast<std::size_t>(size) * size * 4;
    const std::size_t maskStride = (static_cast<std::size_t>(size) + 31) / 32 * 4;
    int transparent = 0;
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        const std::uint8_t alpha =
            ico.at(colour + (static_cast<std::size_t>(y) * size + x) * 4 + 3);
        const bool masked = ico.at(mask + y * maskStride + x / 8) & (0x80 >> (x % 8));
        EXPECT_EQ(masked, alpha == 0) << size << " at " << x << "," << y;
        transparent += alpha == 0;
      }
    }
    EXPECT_GT(transparent, size * size / 8) << size << ": the picture leaves the corners free";
    EXPECT_LT(transparent, size * size / 2) << size;
  }
  EXPECT_EQ(sizes, (std::set<int>{16, 24, 32, 48}));
}

INSTANTIATE_TEST_SUITE_P(BothPrograms, DrawnIconTest,
                         ::testing::Values(u"IDR_MAINFRAME", u"RENOVIX_ICON"),
                         [](const auto& info) {
                           const std::u16string name(info.param);
                           return std::string(name.begin(), name.end());
                         });

// The updater's icon is its own: a white arrow turning round a blue disc, an orange arrow down
// in the middle, nothing of the translator's bubbles.
TEST_F(ProgramIconTest, TheUpdatersIconDrawsItsTurningArrow) {
  const auto picture = framework::LoadPicture(framework::LoadResData(u"RENOVIX_ICON", u"ICON"));
  ASSERT_NE(picture, nullptr);
  ASSERT_EQ(picture->Type(), framework::PictureType::kIcon);
  ASSERT_EQ(picture->PixelWidth(), 48);

  MemoryCanvas canvas(48, 48, kWhite);
  ASSERT_TRUE(
      win::DrawIconEx(canvas.dc(), 0, 0, picture->Icon(), 48, 48, 0, nullptr, win::DI_NORMAL));
  EXPECT_TRUE(IsOrange(canvas.Pixel(24, 20)));  // the arrow down, in the middle
  EXPECT_TRUE(IsBlue(canvas.Pixel(24, 4)));     // the disc above the gap of the turning arrow
  EXPECT_EQ(canvas.Pixel(38, 24), kWhite);      // the turning arrow, right of the middle
  EXPECT_TRUE(IsBlue(canvas.Pixel(43, 24)));    // the disc outside it
  EXPECT_EQ(canvas.Pixel(0, 0), kWhite);        // corners show what lies below
  EXPECT_EQ(canvas.Pixel(47, 47), kWhite);
}

TEST_F(ProgramIconTest, LoadsAsAnIconAndDrawsTheTwoBubbles) {
  const std::vector<std::uint8_t> ico = framework::LoadResData(u"IDR_MAINFRAME", u"ICON");
  const auto picture = framework::LoadPicture(ico);
  ASSERT_NE(picture, nullptr);
  ASSERT_EQ(picture->Type(), framework::PictureType::kIcon);
  ASSERT_EQ(picture->PixelWidth(), 48);
  ASSERT_EQ(picture->PixelHeight(), 48);

  MemoryCanvas canvas(48, 48, kWhite);
  ASSERT_TRUE(
      win::DrawIconEx(canvas.dc(), 0, 0, picture->Icon(), 48, 48, 0, nullptr, win::DI_NORMAL));
  EXPECT_TRUE(IsBlue(canvas.Pixel(7, 11)));     // the blue bubble, left of the letter
  EXPECT_TRUE(IsOrange(canvas.Pixel(43, 24)));  // the orange bubble, right of the character
  EXPECT_EQ(canvas.Pixel(47, 0), kWhite);       // corners show what lies below
  EXPECT_EQ(canvas.Pixel(0, 47), kWhite);
}

// The strip's pixels as stored: a 24-bit bottom-up bitmap.
class MenuStrip {
 public:
  MenuStrip() : bytes_(framework::LoadResData(u"MENU_IMAGES", u"BITMAP")) {}

  int Width() const { return static_cast<int>(ReadU32(bytes_, 18)); }
  int Height() const { return static_cast<int>(ReadU32(bytes_, 22)); }
  int Bits() const { return ReadU16(bytes_, 28); }
  win::COLORREF Pixel(int x, int y) const {
    const std::size_t stride = (static_cast<std::size_t>(Width()) * 3 + 3) / 4 * 4;
    const std::size_t at = ReadU32(bytes_, 10) + stride * (Height() - 1 - y) + 3 * x;
    return win::RGB(bytes_.at(at + 2), bytes_.at(at + 1), bytes_.at(at));
  }
  const std::vector<std::uint8_t>& Bytes() const { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
};

class MenuImagesTest : public win::testing::LayerTest {};

TEST_F(MenuImagesTest, TwelveImagesOfSixteenPixels) {
  const MenuStrip strip;
  EXPECT_EQ(strip.Width(), 192);
  EXPECT_EQ(strip.Height(), 16);
  EXPECT_EQ(strip.Bits(), 24);
}

TEST_F(MenuImagesTest, EveryImageHasItsOwnPictureOnATransparentGround) {
  const MenuStrip strip;
  std::set<std::vector<win::COLORREF>> pictures;
  for (int image = 0; image < 12; ++image) {
    std::vector<win::COLORREF> pixels;
    int transparent = 0;
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x) {
        pixels.push_back(strip.Pixel(image * 16 + x, y));
        transparent += pixels.back() == kMagenta;
      }
    }
    EXPECT_GE(transparent, 16) << image;
    EXPECT_LE(transparent, 256 - 64) << image;
    EXPECT_TRUE(pictures.insert(pixels).second) << image << " repeats another image";
  }
}

// The menus' image list (16 x 16 images, magenta transparent) drawn over white: the magenta
// pixels let the white through, every other pixel shows its own colour.
TEST_F(MenuImagesTest, TheMenusImageListLeavesMagentaOut) {
  const MenuStrip strip;
  const auto picture = framework::LoadPicture(strip.Bytes());
  ASSERT_NE(picture, nullptr);
  ASSERT_EQ(picture->Type(), framework::PictureType::kBitmap);
  commandbar::cImageList list;
  ASSERT_TRUE(list.CreateFromHandle(8, 16, 16, picture->Bitmap(), kMagenta));
  ASSERT_EQ(win::ImageList_GetImageCount(list.himl()), 12);
  for (int image = 0; image < 12; ++image) {
    MemoryCanvas canvas(16, 16, kWhite);
    ASSERT_TRUE(win::ImageList_Draw(list.himl(), image, canvas.dc(), 0, 0, win::ILD_TRANSPARENT));
    int mismatches = 0;
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x) {
        const win::COLORREF source = strip.Pixel(image * 16 + x, y);
        mismatches += canvas.Pixel(x, y) != (source == kMagenta ? kWhite : source);
      }
    }
    EXPECT_EQ(mismatches, 0) << image;
  }
}

class ThemeIconTest : public ::testing::TestWithParam<int> {};

// The desktop's icon theme gets the program icon at every size the program draws.
TEST_P(ThemeIconTest, IsAPngOfItsSizeWithAlpha) {
  const int size = GetParam();
  std::ifstream in(
      std::string(PROGRAM_RESOURCE_DIR) + "/icons/lingvaro-" + std::to_string(size) + ".png",
      std::ios::binary);
  const std::vector<std::uint8_t> png(std::istreambuf_iterator<char>(in), {});
  ASSERT_GE(png.size(), 33u);
  EXPECT_EQ(std::vector<std::uint8_t>(png.begin(), png.begin() + 8),
            (std::vector<std::uint8_t>{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}));
  EXPECT_EQ(std::string(png.begin() + 12, png.begin() + 16), "IHDR");
  auto bigEndian = [&](std::size_t at) {
    return (png[at] << 24) | (png[at + 1] << 16) | (png[at + 2] << 8) | png[at + 3];
  };
  EXPECT_EQ(bigEndian(16), size);
  EXPECT_EQ(bigEndian(20), size);
  EXPECT_EQ(png[24], 8);  // bits per channel
  EXPECT_EQ(png[25], 6);  // red, green, blue and alpha
}

INSTANTIATE_TEST_SUITE_P(Sizes, ThemeIconTest, ::testing::Values(16, 24, 32, 48, 256));

}  // namespace
}  // namespace resources_test
