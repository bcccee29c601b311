/*
 * Checks the pixels that AlphaBlend, TransparentBlt and GradientFill leave in a memory bitmap. The
 * fixture adds a second DC holding a 4 x 4, 32-bit DIB section whose memory the tests write
 * directly, so source pixels can carry an alpha byte that a COLORREF has no room for. The blend
 * and transparency tests fill the source, make a call and read the destination surface back. The
 * gradient tests leave the source unused and draw straight into the base fixture's DC.
 */
#include <cstdlib>

#include "platform/gdi/dc_internal.h"
#include "tests/platform/gdi/gdi_fixture.h"

namespace win::testing_gdi {
namespace {

class BlendTest : public MemoryDcTest {
 protected:
  void SetUp() override {
    // The base must run first: it creates dc_, which the source DC and the DIB section are made
    // from.
    MemoryDcTest::SetUp();
    source_dc_ = CreateCompatibleDC(dc_);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = 4;
    // A negative height makes the rows top-down, so pixel (x, y) is at index y * 4 + x of bits_.
    info.bmiHeader.biHeight = -4;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    source_bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits_, nullptr, 0);
    old_ = SelectObject(source_dc_, source_bitmap_);
  }
  void TearDown() override {
    // The bitmap is deselected before it is deleted, because GDI does not delete a bitmap that a
    // DC still holds. The base goes last, as it destroys dc_.
    SelectObject(source_dc_, old_);
    DeleteObject(source_bitmap_);
    DeleteDC(source_dc_);
    MemoryDcTest::TearDown();
  }
  void SetSource(std::uint32_t argb) {
    auto* p = static_cast<std::uint32_t*>(bits_);
    // 16 is the 4 x 4 size set in SetUp; a change to either must be made in both.
    for (int i = 0; i < 16; ++i)
      p[i] = argb;
  }
  // Returns the stored 0xAARRGGBB value. Pixel() gives a COLORREF, which would hide the alpha byte
  // that AlphaBlendMaths checks.
  std::uint32_t Raw(int x, int y) { return detail::GetDeviceContext(dc_)->surface->At(x, y); }
  // Writes the surface's pixels directly, since a brush fill through Clear could not choose the
  // alpha byte.
  void SetRaw(std::uint32_t argb) {
    auto& pixels = detail::GetDeviceContext(dc_)->surface->pixels;
    std::fill(pixels.begin(), pixels.end(), argb);
  }

  HDC source_dc_ = nullptr;
  HBITMAP source_bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
  void* bits_ = nullptr;
};

// Compares the four bytes separately and allows a difference of 1 in each, which leaves room for
// different rounding of the division by 255.
bool Near(std::uint32_t a, std::uint32_t b) {
  for (int shift = 0; shift < 32; shift += 8) {
    // The casts to int come before the subtraction; unsigned values would wrap when b's byte is
    // the larger.
    if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) >
        1) {
      return false;
    }
  }
  return true;
}

TEST_F(BlendTest, AlphaBlendMaths) {
  struct Case {
    const char* name;
    std::uint32_t source;  // 0xAARRGGBB
    std::uint32_t dest;
    BYTE constant;
    BYTE format;
    std::uint32_t expected;
  };
  // Half premultiplied, traced: the source alpha is 128, so blue becomes 0 + 255 * 127 / 255 = 127
  // (0x7F), while red and alpha stay 0x80. With a constant of 128 the source is scaled first:
  // alpha and blue drop from 255 to 128, and the destination's red keeps 127.
  const Case cases[] = {
      // Premultiplied: dst = src + dst * (255 - srcA) / 255.
      {"opaque source", 0xFF102030, 0x00FFFFFF, 255, AC_SRC_ALPHA, 0xFF102030},
      {"transparent source", 0x00000000, 0x00405060, 255, AC_SRC_ALPHA, 0x00405060},
      {"half premultiplied", 0x80800000, 0x000000FF, 255, AC_SRC_ALPHA, 0x8080007F},
      {"premultiplied and constant", 0xFF0000FF, 0x00FF0000, 128, AC_SRC_ALPHA, 0x807F0080},
      // Constant only: dst = src * a + dst * (1 - a).
      {"constant half", 0x00FF0000, 0x000000FF, 128, 0, 0x0080007F},
      {"constant full", 0x00123456, 0x00FFFFFF, 255, 0, 0x00123456},
      {"constant zero", 0x00123456, 0x00FFFFFF, 0, 0, 0x00FFFFFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetSource(c.source);
    SetRaw(c.dest);
    BLENDFUNCTION blend{AC_SRC_OVER, 0, c.constant, c.format};
    ASSERT_TRUE(AlphaBlend(dc_, 1, 1, 2, 2, source_dc_, 0, 0, 2, 2, blend));
    EXPECT_PRED2(Near, Raw(1, 1), c.expected) << std::hex << Raw(1, 1);
    // (0, 0) and (3, 3) touch the corners of the 2 x 2 target at (1, 1), so a blend that is one
    // pixel too large shows up here.
    EXPECT_EQ(Raw(0, 0), c.dest);
    EXPECT_EQ(Raw(3, 3), c.dest);
  }
}

TEST_F(BlendTest, AlphaBlendStretchesAndRejectsBadRectangles) {
  SetSource(0xFF00FF00);
  BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  ASSERT_TRUE(AlphaBlend(dc_, 0, 0, 8, 8, source_dc_, 0, 0, 4, 4, blend));
  EXPECT_EQ(Pixel(7, 7), kGreen);
  EXPECT_EQ(Pixel(8, 8), kWhite);
  // Columns 1 to 4 are asked for, but the source ends at column 3. The call must fail, not clip as
  // BitBlt does.
  EXPECT_FALSE(AlphaBlend(dc_, 0, 0, 4, 4, source_dc_, 1, 0, 4, 4, blend));  // past the source
  EXPECT_FALSE(AlphaBlend(dc_, 0, 0, -4, 4, source_dc_, 0, 0, 4, 4, blend));
  // 1 is not AC_SRC_OVER, the operation used by the successful calls.
  blend.BlendOp = 1;
  EXPECT_FALSE(AlphaBlend(dc_, 0, 0, 4, 4, source_dc_, 0, 0, 4, 4, blend));
}

TEST_F(BlendTest, TransparentBltSkipsTheKeyColour) {
  SetSource(0x00FF00FF);                               // magenta
  static_cast<std::uint32_t*>(bits_)[5] = 0x000000FF;  // (1,1) blue
  ASSERT_TRUE(TransparentBlt(dc_, 0, 0, 4, 4, source_dc_, 0, 0, 4, 4, RGB(255, 0, 255)));
  EXPECT_EQ(Count(kBlue), 1);
  EXPECT_EQ(Pixel(1, 1), kBlue);
  EXPECT_EQ(Count(kWhite), kWidth * kHeight - 1);
  // Doubling the size turns the one blue source pixel into a 2 x 2 block, hence 4 more. The target
  // starts at column 10, clear of the first copy.
  ASSERT_TRUE(TransparentBlt(dc_, 10, 0, 8, 8, source_dc_, 0, 0, 4, 4, RGB(255, 0, 255)));
  EXPECT_EQ(Count(kBlue), 1 + 4);
}

TEST_F(BlendTest, GradientRectangles) {
  struct Case {
    const char* name;
    ULONG mode;
    TRIVERTEX a;
    TRIVERTEX b;
    POINT first;  // pixel with the start colour (red)
    POINT last;   // pixel with the end colour (blue)
  };
  // TRIVERTEX colours have 16 bits per channel, so 0xFF00 is full intensity, 255 in a COLORREF. In
  // the reversed case the colours stay with their vertices: red belongs to x = 10 and so ends up
  // in column 9.
  const Case cases[] = {
      {"horizontal",
       GRADIENT_FILL_RECT_H,
       {0, 0, 0xFF00, 0, 0, 0},
       {10, 4, 0, 0, 0xFF00, 0},
       {0, 2},
       {9, 2}},
      {"vertical",
       GRADIENT_FILL_RECT_V,
       {0, 0, 0xFF00, 0, 0, 0},
       {4, 10, 0, 0, 0xFF00, 0},
       {2, 0},
       {2, 9}},
      {"reversed vertices",
       GRADIENT_FILL_RECT_H,
       {10, 4, 0xFF00, 0, 0, 0},
       {0, 0, 0, 0, 0xFF00, 0},
       {9, 2},
       {0, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Clear(kWhite);
    TRIVERTEX v[2] = {c.a, c.b};
    GRADIENT_RECT r{0, 1};
    ASSERT_TRUE(GradientFill(dc_, v, 2, &r, 1, c.mode));
    EXPECT_EQ(Pixel(c.first.x, c.first.y), kRed);
    EXPECT_EQ(Pixel(c.last.x, c.last.y), kBlue);
    // Halfway between columns 0 and 9 is column 4, where red and blue should both be near half.
    // The bound of 100 leaves room for rounding.
    COLORREF middle = Pixel((c.first.x + c.last.x) / 2, (c.first.y + c.last.y) / 2);
    EXPECT_GT(GetRValue(middle), 100);
    EXPECT_GT(GetBValue(middle), 100);
    // The first column past the right edge: 4 for the vertical case, which is 4 wide, and 10 for
    // the two horizontal ones.
    EXPECT_EQ(Pixel(c.mode == GRADIENT_FILL_RECT_V ? 4 : 10, 2), kWhite);
  }
}

TEST_F(BlendTest, GradientIsMonotonic) {
  TRIVERTEX v[2] = {{0, 0, 0, 0, 0, 0}, {30, 1, 0xFF00, 0xFF00, 0xFF00, 0}};
  GRADIENT_RECT r{0, 1};
  ASSERT_TRUE(GradientFill(dc_, v, 2, &r, 1, GRADIENT_FILL_RECT_H));
  // Starts at 1 because each pixel is compared with its left neighbour. Equal values pass, so only
  // a step back towards black fails.
  for (int x = 1; x < 30; ++x)
    EXPECT_GE(GetRValue(Pixel(x, 0)), GetRValue(Pixel(x - 1, 0)));
}

TEST_F(BlendTest, GradientTriangleTakesVertexColours) {
  TRIVERTEX v[3] = {{0, 0, 0xFF00, 0, 0, 0}, {20, 0, 0, 0xFF00, 0, 0}, {0, 20, 0, 0, 0xFF00, 0}};
  GRADIENT_TRIANGLE t{0, 1, 2};
  ASSERT_TRUE(GradientFill(dc_, v, 3, &t, 1, GRADIENT_FILL_TRIANGLE));
  EXPECT_EQ(Pixel(0, 0), kRed);
  // Column 18 of 20 lies about nine tenths of the way to the green vertex, so green should be near
  // 230.
  COLORREF near_b = Pixel(18, 0);
  EXPECT_GT(GetGValue(near_b), 200);
  COLORREF near_c = Pixel(0, 18);
  EXPECT_GT(GetBValue(near_c), 200);
  EXPECT_EQ(Pixel(15, 15), kWhite);  // outside the triangle
  // Index 7 is past the three vertices supplied, so the call must fail instead of reading beyond
  // the array.
  GRADIENT_TRIANGLE bad{0, 1, 7};
  EXPECT_FALSE(GradientFill(dc_, v, 3, &bad, 1, GRADIENT_FILL_TRIANGLE));
}

}  // namespace
}  // namespace win::testing_gdi
