/*
 * Loads, creates, adjusts and gives away small 32-bit images with cAlphaDIBSection and reads the
 * results back from raw memory. The fixture turns top-based image coordinates into bottom-up
 * memory rows, and a 10 x 3 picture with one plain colour per row feeds the loading and colour
 * tests. The remaining tests pin ownership: which bitmaps the caller must free, which copies stay
 * independent, and what an emptied object reports.
 */
#include "commandbar/alpha_dib_section.h"

#include <gtest/gtest.h>

#include "icon_strip.h"
#include "memory_canvas.h"
#include "platform/testing/layer_test.h"

namespace commandbar {
namespace {

using testing::MakeBitmap;
using testing::MemoryCanvas;

class AlphaDibSectionTest : public win::testing::LayerTest {
 protected:
  // Pixel (x, y) of the image (row 0 at the top) as red, green, blue.
  static win::COLORREF PixelOf(const cAlphaDIBSection& dib, int x, int y) {
    // GDI may batch its drawing, so pending calls are flushed before the bits are read directly;
    // without this the memory could still hold old pixels.
    win::GdiFlush();
    // Rows lie bottom up: for (4, 0) in a 10 x 3 image the memory row is 3 - 1 - 0 = 2, so the
    // offset is 2 * 40 + 4 * 4 = 96.
    const std::uint8_t* p =
        dib.DIBSectionBitsPtr() + (dib.Height() - 1 - y) * dib.BytesPerScanLine() + x * 4;
    // Each pixel is stored as blue, green, red, alpha, so the first three bytes are swapped.
    return win::RGB(p[2], p[1], p[0]);
  }
  // Uses the same row flip as PixelOf, plus 3 for the alpha byte. It does not flush GDI; the test
  // that uses it calls PixelOf first.
  static std::uint8_t AlphaOf(const cAlphaDIBSection& dib, int x, int y) {
    return dib.DIBSectionBitsPtr()[(dib.Height() - 1 - y) * dib.BytesPerScanLine() + x * 4 + 3];
  }
  // A 10 x 3 picture: row 0 red (200, 40, 40), row 1 dark grey (30, 30, 30), row 2 white.
  static win::HBITMAP SampleBitmap() {
    // The colour depends on the row alone, so tests may sample whichever column they like.
    return MakeBitmap(10, 3, [](int, int y) {
      return y == 0   ? win::RGB(200, 40, 40)
             : y == 1 ? win::RGB(30, 30, 30)
                      : win::RGB(255, 255, 255);
    });
  }
};

TEST_F(AlphaDibSectionTest, ABitmapLoadsWithItsSizeAndPixelsBottomUp) {
  win::HBITMAP bitmap = SampleBitmap();
  cAlphaDIBSection dib;
  dib.CreateFromHBitmap(bitmap);
  EXPECT_EQ(dib.Width(), 10);
  EXPECT_EQ(dib.Height(), 3);
  // Ten pixels of four bytes; 32-bit rows need no padding.
  EXPECT_EQ(dib.BytesPerScanLine(), 40);
  ASSERT_NE(dib.hdc(), nullptr);
  EXPECT_EQ(PixelOf(dib, 4, 0), win::RGB(200, 40, 40));
  // Memory row 0 is the bottom row of the image.
  const std::uint8_t* first = dib.DIBSectionBitsPtr();
  EXPECT_EQ(win::RGB(first[2], first[1], first[0]), win::RGB(255, 255, 255));
  // The middle of three rows has the same index from either end, so this checks the device
  // context's content and not the row order.
  EXPECT_EQ(win::GetPixel(dib.hdc(), 0, 1), win::RGB(30, 30, 30));
  EXPECT_NE(win::GetObjectType(bitmap), 0u);  // the caller keeps its bitmap
  win::DeleteObject(bitmap);
}

TEST_F(AlphaDibSectionTest, CreateMakesAnEmptyImageAndFailsForNoSize) {
  cAlphaDIBSection dib;
  ASSERT_TRUE(dib.Create(4, 2));
  EXPECT_EQ(PixelOf(dib, 3, 1), 0u);
  EXPECT_EQ(AlphaOf(dib, 3, 1), 0);
  // A refused size also drops the 4 x 2 image made before it: context, bits and picture are all
  // gone afterwards.
  EXPECT_FALSE(dib.Create(0, 0));
  EXPECT_EQ(dib.hdc(), nullptr);
  EXPECT_EQ(dib.DIBSectionBitsPtr(), nullptr);
  EXPECT_EQ(dib.Picture(), nullptr);
}

// The same object then loads a bitmap picture, which shows that a refused icon does not block
// later loads. CreateIconIndirect copies both bitmaps, so the test still has to delete its own.
TEST_F(AlphaDibSectionTest, AnIconPictureLeavesTheDibEmpty) {
  win::HBITMAP colour = SampleBitmap();
  win::HBITMAP mask = MakeBitmap(10, 3, [](int, int) { return win::RGB(0, 0, 0); });
  win::ICONINFO info{};
  info.hbmColor = colour;
  info.hbmMask = mask;
  auto icon = framework::StdPicture::FromIcon(win::CreateIconIndirect(&info));
  cAlphaDIBSection dib;
  dib.CreateFromPicture(icon.get());
  EXPECT_EQ(dib.hdc(), nullptr);
  EXPECT_EQ(dib.Picture(), nullptr);
  auto bitmap_picture = framework::StdPicture::FromBitmap(SampleBitmap());
  dib.CreateFromPicture(bitmap_picture.get());
  EXPECT_EQ(dib.Width(), 10);
  EXPECT_NE(dib.hdc(), nullptr);
  win::DeleteObject(colour);
  win::DeleteObject(mask);
}

TEST_F(AlphaDibSectionTest, PicturesAreIndependentCopies) {
  win::HBITMAP bitmap = SampleBitmap();
  cAlphaDIBSection dib;
  dib.CreateFromHBitmap(bitmap);
  auto first = dib.Picture();
  auto second = dib.Picture();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first->Bitmap(), second->Bitmap());
  dib.AdjustHLS(-1, 0, -1);  // everything black
  // Both pictures are drawn only after the image has turned black, so one sharing its pixels would
  // show black here.
  for (const auto& picture : {first, second}) {
    MemoryCanvas canvas(10, 3);
    picture->Render(canvas.dc(), 0, 0);
    EXPECT_EQ(canvas.At(2, 0), win::RGB(200, 40, 40));
  }
  // Confirms that the adjustment really happened; otherwise the unchanged pictures would prove
  // nothing.
  EXPECT_EQ(PixelOf(dib, 2, 0), 0u);
  EXPECT_NE(dib.hdc(), nullptr);  // still full
  win::DeleteObject(bitmap);
}

// After the handover the width is still reported but the context is null. ClearUp must leave the
// bitmap alone, which GetObjectW confirms by still describing it, and the receiver has to delete
// it.
TEST_F(AlphaDibSectionTest, ExtractDibHandsTheBitmapOver) {
  cAlphaDIBSection dib;
  ASSERT_TRUE(dib.Create(5, 4));
  win::HBITMAP bitmap = dib.ExtractDib();
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(dib.hdc(), nullptr);
  EXPECT_EQ(dib.Width(), 5);
  dib.ClearUp();
  win::BITMAP description{};
  EXPECT_NE(win::GetObjectW(bitmap, sizeof(description), &description), 0);
  EXPECT_EQ(description.bmWidth, 5);
  win::DeleteObject(bitmap);
}

// One call of AdjustHLS with the colours expected afterwards. A hue or saturation of -1 keeps the
// pixel's own, and luminance is multiplied by 1 + factor, so -1 gives black and 0 changes nothing.
struct AdjustCase {
  std::string name;
  int hue;
  int saturation;
  float factor;
  win::COLORREF red_row;   // row 0 was (200, 40, 40)
  win::COLORREF dark_row;  // row 1 was (30, 30, 30)
};

// Lets GoogleTest print the case name in failure messages instead of the raw bytes of the struct.
void PrintTo(const AdjustCase& c, std::ostream* os) {
  *os << c.name;
}

class AdjustHlsTest : public AlphaDibSectionTest,
                      public ::testing::WithParamInterface<AdjustCase> {};

TEST_P(AdjustHlsTest, Adjusts) {
  const auto& c = GetParam();
  win::HBITMAP bitmap = SampleBitmap();
  cAlphaDIBSection dib;
  dib.CreateFromHBitmap(bitmap);
  // Deleted before the adjustment, so the section has to work on its own copy of the pixels.
  win::DeleteObject(bitmap);
  // 77 is neither 0 nor 255, so clearing the byte or making it opaque would be noticed.
  dib.DIBSectionBitsPtr()[3] = 77;  // an alpha byte of the bottom row
  dib.AdjustHLS(c.hue, c.saturation, c.factor);
  EXPECT_EQ(PixelOf(dib, 0, 0), c.red_row);
  EXPECT_EQ(PixelOf(dib, 0, 1), c.dark_row);
  EXPECT_EQ(dib.DIBSectionBitsPtr()[3], 77);  // the fourth byte is never touched
}

// Grey comes from (200 + 40) / 2 = 120, and 30 / 255 * 6 * 255 gives the 180 of the cut case. A
// new hue leaves the dark row alone because grey has no saturation.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdjustHlsTest,
    ::testing::Values(
        AdjustCase{"NothingWithoutHueAndSaturation", -1, -1, 0.5f, win::RGB(200, 40, 40),
                   win::RGB(30, 30, 30)},
        AdjustCase{"GreyOfItsOwnLuminance", -1, 0, 0, win::RGB(120, 120, 120),
                   win::RGB(30, 30, 30)},
        AdjustCase{"Black", -1, 0, -1, win::RGB(0, 0, 0), win::RGB(0, 0, 0)},
        // Luminance is cut at 1: the red row (0.47) turns white, the dark row (0.12) grey.
        AdjustCase{"CutAtWhite", -1, 0, 5, win::RGB(255, 255, 255), win::RGB(180, 180, 180)},
        // Hue 170 of 255 is 3 on the -1..5 scale: the red turns cyan-blue.
        AdjustCase{"NewHue", 170, -1, 0, win::RGB(40, 200, 200), win::RGB(30, 30, 30)}),
    [](const ::testing::TestParamInfo<AdjustCase>& info) { return info.param.name; });

TEST_F(AlphaDibSectionTest, AdjustingAnEmptyDibChangesNothing) {
  cAlphaDIBSection dib;
  dib.AdjustHLS(10, 10, 0.5f);
  EXPECT_EQ(dib.DIBSectionBitsPtr(), nullptr);
}

TEST_F(AlphaDibSectionTest, LoadPictureBltCopiesFromADeviceContext) {
  MemoryCanvas source(6, 6, win::RGB(9, 99, 199));
  cAlphaDIBSection dib;
  ASSERT_TRUE(dib.Create(3, 3));
  // Width 2 limits the copy to two columns, while height -1 takes the full height: the pixel
  // checked next lies in the bottom row.
  dib.LoadPictureBlt(source.dc(), 0, 0, 2, -1);
  EXPECT_EQ(PixelOf(dib, 1, 2), win::RGB(9, 99, 199));
  EXPECT_EQ(PixelOf(dib, 2, 2), 0u);  // only two columns were copied
}

}  // namespace
}  // namespace commandbar
