/*
 * Checks BitBlt and StretchBlt between memory DCs: which pixels are copied, how source,
 * destination and brush are combined, and how one-bit bitmaps are converted. The fixture adds an 8
 * x 8, 32-bit source bitmap in its own DC, which tests colour with FillSource before copying to
 * the base fixture's white bitmap. Results are mostly read with Pixel, which looks at the surface
 * directly, so clipping and viewport settings cannot hide a stray write.
 */
#include <vector>

#include "tests/platform/gdi/gdi_fixture.h"

namespace win::testing_gdi {
namespace {

class BlitTest : public MemoryDcTest {
 protected:
  void SetUp() override {
    MemoryDcTest::SetUp();
    source_dc_ = CreateCompatibleDC(dc_);
    source_bitmap_ = CreateBitmap(8, 8, 1, 32, nullptr);
    old_source_ = SelectObject(source_dc_, source_bitmap_);
  }
  // Undoes SetUp in reverse: the source bitmap leaves its DC before deletion, and the base's
  // objects go last.
  void TearDown() override {
    SelectObject(source_dc_, old_source_);
    DeleteObject(source_bitmap_);
    DeleteDC(source_dc_);
    MemoryDcTest::TearDown();
  }
  void FillSource(COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    // Covers the whole 8 x 8 bitmap made in SetUp; keep the two sizes in step.
    RECT r{0, 0, 8, 8};
    FillRect(source_dc_, &r, brush);
    DeleteObject(brush);
  }

  HDC source_dc_ = nullptr;
  HBITMAP source_bitmap_ = nullptr;
  HGDIOBJ old_source_ = nullptr;
};

TEST_F(BlitTest, SrcCopyCopiesTheRectangleOnly) {
  FillSource(kRed);
  SetPixel(source_dc_, 1, 1, kBlue);
  // The target covers columns 10 to 13 and rows 10 to 12, so source (1, 1) lands on (11, 11),
  // while column 14 and row 13 are outside. The 12 pixels are 11 red and 1 blue.
  ASSERT_TRUE(BitBlt(dc_, 10, 10, 4, 3, source_dc_, 0, 0, SRCCOPY));
  EXPECT_EQ(Pixel(10, 10), kRed);
  EXPECT_EQ(Pixel(11, 11), kBlue);
  EXPECT_EQ(Pixel(13, 12), kRed);
  EXPECT_EQ(Pixel(14, 12), kWhite);
  EXPECT_EQ(Pixel(13, 13), kWhite);
  EXPECT_EQ(Count(kRed) + Count(kBlue), 12);
}

TEST_F(BlitTest, SourceOutsideItsBitmapLeavesDestinationAlone) {
  FillSource(kRed);
  // Destination (x, y) reads source (x + 4, y - 2). Only columns 0 to 3 and rows 2 to 5 therefore
  // have a source pixel, and the call still succeeds.
  ASSERT_TRUE(BitBlt(dc_, 0, 0, 6, 6, source_dc_, 4, -2, SRCCOPY));
  EXPECT_EQ(Pixel(0, 2), kRed);
  EXPECT_EQ(Pixel(3, 5), kRed);
  EXPECT_EQ(Pixel(0, 1), kWhite);  // source row -1
  EXPECT_EQ(Pixel(4, 3), kWhite);  // source column 8
}

TEST_F(BlitTest, OverlappingCopyWithinOneBitmap) {
  for (int x = 0; x < 8; ++x)
    SetPixel(dc_, x, 0, RGB(x * 10, 0, 0));
  // Source and destination share a bitmap and overlap by six pixels. A plain left-to-right copy
  // would fail: pixel 4 would read pixel 2 after it had been overwritten with the colour of pixel
  // 0.
  ASSERT_TRUE(BitBlt(dc_, 2, 0, 8, 1, dc_, 0, 0, SRCCOPY));
  for (int x = 0; x < 8; ++x)
    EXPECT_EQ(Pixel(x + 2, 0), RGB(x * 10, 0, 0)) << x;
}

// Source 0xF0 (red 0xF0), destination 0xCC, pattern 0xAA in every channel's low byte.
TEST_F(BlitTest, RasterOperations) {
  struct Case {
    const char* name;
    DWORD rop;
    int expected;  // value of every channel
  };
  // In binary these are 11110000, 11001100 and 10101010, so the eight bit positions cover every
  // combination of source, destination and pattern bits. One copy thus tests an operation's full
  // truth table.
  const int s = 0xF0, d = 0xCC, p = 0xAA;
  // The masks with 0xFF drop the high bits that ~ sets in an int. SRCERASE, for instance, gives
  // 0xF0 & 0x33 = 0x30, and MERGEPAINT gives 0x0F | 0xCC = 0xCF.
  const Case cases[] = {
      {"SRCCOPY", SRCCOPY, s},
      {"SRCAND", SRCAND, s & d},
      {"SRCPAINT", SRCPAINT, s | d},
      {"SRCINVERT", SRCINVERT, s ^ d},
      {"SRCERASE", SRCERASE, s & ~d & 0xFF},
      {"NOTSRCCOPY", NOTSRCCOPY, ~s & 0xFF},
      {"NOTSRCERASE", NOTSRCERASE, ~(s | d) & 0xFF},
      {"MERGECOPY", MERGECOPY, s & p},
      {"MERGEPAINT", MERGEPAINT, (~s & 0xFF) | d},
      {"PATCOPY", PATCOPY, p},
      {"PATINVERT", PATINVERT, p ^ d},
      {"DSTINVERT", DSTINVERT, ~d & 0xFF},
      {"BLACKNESS", BLACKNESS, 0},
      {"WHITENESS", WHITENESS, 0xFF},
  };
  HBRUSH pattern = CreateSolidBrush(RGB(p, p, p));
  HGDIOBJ old = SelectObject(dc_, pattern);
  FillSource(RGB(s, s, s));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Operations that read the destination need 0xCC back in place, as the previous case has
    // overwritten it.
    Clear(RGB(d, d, d));
    ASSERT_TRUE(BitBlt(dc_, 1, 1, 2, 2, source_dc_, 0, 0, c.rop));
    EXPECT_EQ(Pixel(1, 1), RGB(c.expected, c.expected, c.expected));
    EXPECT_EQ(Pixel(3, 3), RGB(d, d, d));
  }
  // The brush must leave the DC before it is deleted.
  SelectObject(dc_, old);
  DeleteObject(pattern);
}

TEST_F(BlitTest, MonochromeSourceTakesDestinationTextAndBackground) {
  // Rows of a CreateBitmap mask are padded to 2 bytes, so the second and fourth bytes are padding.
  const unsigned char bits[4] = {0x40, 0, 0x80, 0};  // row 0: 0 1, row 1: 1 0
  HBITMAP mask = CreateBitmap(2, 2, 1, 1, bits);
  HDC mono = CreateCompatibleDC(dc_);
  HGDIOBJ old = SelectObject(mono, mask);
  SetTextColor(dc_, kRed);
  SetBkColor(dc_, kGreen);
  // A 0 bit takes the destination's text colour and a 1 bit its background colour, hence red for 0
  // and green for 1.
  ASSERT_TRUE(BitBlt(dc_, 0, 0, 2, 2, mono, 0, 0, SRCCOPY));
  EXPECT_EQ(Pixel(0, 0), kRed);
  EXPECT_EQ(Pixel(1, 0), kGreen);
  EXPECT_EQ(Pixel(0, 1), kGreen);
  EXPECT_EQ(Pixel(1, 1), kRed);
  SelectObject(mono, old);
  DeleteDC(mono);
  DeleteObject(mask);
}

TEST_F(BlitTest, ColourToMonochromeMakesTheSourceBackgroundWhite) {
  FillSource(kRed);
  SetPixel(source_dc_, 1, 0, kBlue);
  HBITMAP mask = CreateBitmap(2, 1, 1, 1, nullptr);
  HDC mono = CreateCompatibleDC(dc_);
  HGDIOBJ old = SelectObject(mono, mask);
  // The background colour is set on the colour source, not on the monochrome target. Source pixels
  // equal to it become white and the others black.
  SetBkColor(source_dc_, kRed);
  ASSERT_TRUE(BitBlt(mono, 0, 0, 2, 1, source_dc_, 0, 0, SRCCOPY));
  EXPECT_EQ(GetPixel(mono, 0, 0), kWhite);
  EXPECT_EQ(GetPixel(mono, 1, 0), kBlack);
  SelectObject(mono, old);
  DeleteDC(mono);
  DeleteObject(mask);
}

TEST_F(BlitTest, StretchBltScalesAndMirrors) {
  FillSource(kRed);
  RECT left_half{0, 0, 4, 8};
  HBRUSH blue = CreateSolidBrush(kBlue);
  FillRect(source_dc_, &left_half, blue);
  DeleteObject(blue);
  // Doubles the width and halves the height. Source columns 0 to 3 are blue, so they fill columns
  // 0 to 7, and red fills 8 to 15.
  ASSERT_TRUE(StretchBlt(dc_, 0, 0, 16, 4, source_dc_, 0, 0, 8, 8, SRCCOPY));
  EXPECT_EQ(Pixel(0, 0), kBlue);
  EXPECT_EQ(Pixel(7, 3), kBlue);
  EXPECT_EQ(Pixel(8, 0), kRed);
  EXPECT_EQ(Pixel(15, 3), kRed);
  EXPECT_EQ(Pixel(16, 0), kWhite);
  // A width of -8 from column 7 reads the source from right to left, so the red half comes first.
  ASSERT_TRUE(StretchBlt(dc_, 0, 10, 8, 2, source_dc_, 7, 0, -8, 8, SRCCOPY));
  EXPECT_EQ(Pixel(0, 10), kRed);
  EXPECT_EQ(Pixel(7, 10), kBlue);
}

TEST_F(BlitTest, ClipRegionLimitsTheCopy) {
  FillSource(kRed);
  HRGN clip = CreateRectRgn(2, 2, 4, 4);
  ASSERT_EQ(SelectClipRgn(dc_, clip), SIMPLEREGION);
  DeleteObject(clip);  // the DC keeps its own copy
  BitBlt(dc_, 0, 0, 8, 8, source_dc_, 0, 0, SRCCOPY);
  // The clip covers columns and rows 2 and 3, four pixels, out of the 64 that the copy asks for.
  EXPECT_EQ(Count(kRed), 4);
  EXPECT_EQ(Pixel(2, 2), kRed);
  EXPECT_EQ(Pixel(4, 4), kWhite);
}

TEST_F(BlitTest, BadHandlesFail) {
  EXPECT_FALSE(BitBlt(dc_, 0, 0, 2, 2, nullptr, 0, 0, SRCCOPY));
  EXPECT_TRUE(BitBlt(dc_, 0, 0, 2, 2, nullptr, 0, 0, BLACKNESS));  // needs no source
  HDC stale = CreateCompatibleDC(nullptr);
  DeleteDC(stale);
  // A deleted DC must be refused in both roles, as destination here and as source in the next
  // call.
  EXPECT_FALSE(BitBlt(stale, 0, 0, 2, 2, dc_, 0, 0, SRCCOPY));
  EXPECT_FALSE(BitBlt(dc_, 0, 0, 2, 2, stale, 0, 0, SRCCOPY));
}

}  // namespace
}  // namespace win::testing_gdi
