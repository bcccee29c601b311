/*
 * Checks device-independent bitmaps: creating DIB sections, reading bitmaps out with GetDIBits and
 * drawing from caller memory. Much of it turns on memory layout, namely row order, row padding,
 * blue-first bytes and the colour table. The tests build a header with Info, or with MonoInfo
 * where a two-entry colour table is needed, pass it to GDI and compare raw bytes with drawn
 * pixels. The drawing tests use the base fixture's DC and bitmap as their target.
 */
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gdi/image_list.h"
#include "tests/platform/gdi/gdi_fixture.h"

namespace win::testing_gdi {
namespace {

using DibTest = MemoryDcTest;

// The sign of the height is kept because it sets the row order: positive means bottom-up, negative
// top-down. Fields not set here stay zero, which for biCompression means BI_RGB.
BITMAPINFO Info(int width, int height, int bpp) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = static_cast<WORD>(bpp);
  return info;
}

// A BITMAPINFO with room for a two-entry colour table.
struct MonoInfo {
  BITMAPINFOHEADER header;
  RGBQUAD colors[2];
  // Relies on colors following header directly, as bmiColors does in BITMAPINFO. That type
  // declares one entry, so a two-colour table would run past its end.
  BITMAPINFO* get() { return reinterpret_cast<BITMAPINFO*>(this); }
};

TEST_F(DibTest, DibSectionOrientationAndDirectAccess) {
  struct Case {
    const char* name;
    int height;  // negative: top-down
    int bpp;
    std::size_t first_row_offset;  // byte offset of the top row in the bits
  };
  const int w = 3, h = 2;
  // With 3 pixels at 32 bits a row is 12 bytes. In a bottom-up DIB of two rows the top row is
  // stored second, so it starts at byte 12.
  const Case cases[] = {
      {"32 top-down", -h, 32, 0},
      {"32 bottom-up", h, 32, 12},
      {"24 top-down", -h, 24, 0},
      {"24 bottom-up", h, 24, 12},  // 9 bytes padded to 12
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BITMAPINFO info = Info(w, c.height, c.bpp);
    // Filled in by CreateDIBSection. The memory belongs to the bitmap and must not be used after
    // DeleteObject.
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(dib, nullptr);
    ASSERT_NE(bits, nullptr);
    HDC mem = CreateCompatibleDC(dc_);
    HGDIOBJ old = SelectObject(mem, dib);
    // Drawing shows up in the bits...
    SetPixel(mem, 0, 0, RGB(10, 20, 30));
    auto* bytes = static_cast<std::uint8_t*>(bits);
    EXPECT_EQ(bytes[c.first_row_offset + 0], 30);  // blue first
    EXPECT_EQ(bytes[c.first_row_offset + 1], 20);
    EXPECT_EQ(bytes[c.first_row_offset + 2], 10);
    // ...and writes to the bits show up in drawing.
    int bytes_per_pixel = c.bpp / 8;
    // Pixel 2 of the top row, with red as its third byte. In the 24-bit bottom-up case that is
    // byte 12 + 6 + 2 = 20.
    bytes[c.first_row_offset + 2 * bytes_per_pixel + 2] = 0xFF;  // top-right pixel red
    EXPECT_EQ(GetPixel(mem, 2, 0), RGB(255, 0, 0));
    DIBSECTION ds{};
    ASSERT_EQ(GetObjectW(dib, sizeof(ds), &ds), static_cast<int>(sizeof(ds)));
    EXPECT_EQ(ds.dsBm.bmBits, bits);
    // The height must come back with its sign, or a caller could not tell the row order.
    EXPECT_EQ(ds.dsBmih.biHeight, c.height);
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteObject(dib);
  }
}

TEST_F(DibTest, CreateDibSectionRejectsBadFormats) {
  // Starts as a non-null value, so the check for null below proves that the failing call wrote it.
  void* bits = reinterpret_cast<void*>(1);
  BITMAPINFO sixteen = Info(4, 4, 16);
  EXPECT_EQ(CreateDIBSection(dc_, &sixteen, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
  EXPECT_EQ(bits, nullptr);
  BITMAPINFO empty = Info(0, 4, 32);
  EXPECT_EQ(CreateDIBSection(dc_, &empty, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
}

// Sides whose product overflows 32 bits (46341 squared is just past 2^31, 65536 squared is 2^32)
// or whose pixels would take more than 2 GiB: each function fails, none takes the memory.
TEST_F(DibTest, BitmapsLargerThanASurfaceMayBeAreRefused) {
  struct Size {
    int width;
    int height;
  };
  // 30000 x 20000 is 600 million pixels: no 32-bit overflow, but 2.4 billion bytes at 4 bytes
  // each. It must be refused at 24 bits too, although its rows would then take only 1.8 billion
  // bytes.
  for (const Size size :
       {Size{46341, 46341}, Size{65536, 65536}, Size{30000, 20000}, Size{INT_MAX, 1 << 16}}) {
    SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
    for (const int bpp : {24, 32}) {
      BITMAPINFO info = Info(size.width, -size.height, bpp);
      void* bits = reinterpret_cast<void*>(1);
      EXPECT_EQ(CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr) << bpp;
      EXPECT_EQ(bits, nullptr);
      // A DIB drawn from the caller's memory is not decoded either.
      const std::uint32_t pixel = 0x00FF0000;
      EXPECT_EQ(StretchDIBits(dc_, 0, 0, 4, 4, 0, 0, 1, 1, &pixel, &info, DIB_RGB_COLORS, SRCCOPY),
                0);
    }
    EXPECT_EQ(CreateBitmap(size.width, size.height, 1, 32, nullptr), nullptr);
    EXPECT_EQ(CreateCompatibleBitmap(dc_, size.width, size.height), nullptr);
    EXPECT_EQ(ImageList_Create(size.width, size.height, ILC_COLOR32, 1, 1), nullptr);
  }
  // The failed StretchDIBits calls must have left every destination pixel white.
  EXPECT_EQ(Count(RGB(255, 255, 255)), kWidth * kHeight);
}

TEST_F(DibTest, GetDIBitsOfAMonochromeMask) {
  // 10 x 2 mask: row 0 has pixels 0 and 9 set, row 1 is all clear.
  const unsigned char mask_bits[] = {0x80, 0x40, 0x00, 0x00};
  HBITMAP mask = CreateBitmap(10, 2, 1, 1, mask_bits);
  struct Case {
    const char* name;
    int bpp;
    int height;
  };
  const Case cases[] = {
      {"1 bpp bottom-up", 1, 2}, {"24 bpp top-down", 24, -2}, {"32 bpp bottom-up", 32, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MonoInfo info{};
    info.header = Info(10, c.height, c.bpp).bmiHeader;
    // Rounds a row up to whole 32-bit words. Ten pixels take 4 bytes at 1 bpp, 32 at 24 bpp (30
    // plus 2 of padding) and 40 at 32 bpp.
    int stride = ((10 * c.bpp + 31) / 32) * 4;
    // Prefilled with 0xAA so that bytes GetDIBits leaves unwritten do not pass for cleared ones.
    std::vector<std::uint8_t> out(static_cast<std::size_t>(stride) * 2, 0xAA);
    ASSERT_EQ(GetDIBits(dc_, mask, 0, 2, out.data(), info.get(), DIB_RGB_COLORS), 2);
    // Finds where the mask's top row lands: at the start for top-down output, one stride later for
    // bottom-up.
    std::size_t top = c.height < 0 ? 0 : static_cast<std::size_t>(stride);
    std::size_t bottom = c.height < 0 ? static_cast<std::size_t>(stride) : 0;
    if (c.bpp == 1) {
      EXPECT_EQ(stride, 4);  // rows padded to 4 bytes
      EXPECT_EQ(out[top], 0x80);
      EXPECT_EQ(out[top + 1], 0x40);
      EXPECT_EQ(out[top + 2], 0x00);  // padding cleared
      EXPECT_EQ(out[bottom], 0x00);
      // For 1 bpp output the call also fills the colour table, black for index 0 and white for 1.
      EXPECT_EQ(info.colors[0].rgbRed, 0);
      EXPECT_EQ(info.colors[1].rgbRed, 255);
    } else {
      int bpp = c.bpp / 8;
      EXPECT_EQ(out[top], 0xFF);  // pixel 0 white
      EXPECT_EQ(out[top + static_cast<std::size_t>(bpp)], 0x00);
      EXPECT_EQ(out[top + static_cast<std::size_t>(9 * bpp)], 0xFF);
      EXPECT_EQ(out[bottom], 0x00);
    }
  }
  DeleteObject(mask);
}

TEST_F(DibTest, GetDIBitsWithoutBitsDescribesTheBitmap) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  // With null bits and a zero biBitCount the call fills in the header and copies no pixels. The
  // size it reports is 32 * 24 * 4 = 3072 bytes.
  ASSERT_NE(GetDIBits(dc_, bitmap_, 0, 0, nullptr, &info, DIB_RGB_COLORS), 0);
  EXPECT_EQ(info.bmiHeader.biWidth, kWidth);
  EXPECT_EQ(info.bmiHeader.biHeight, kHeight);
  EXPECT_EQ(info.bmiHeader.biBitCount, 32);
  EXPECT_EQ(info.bmiHeader.biSizeImage, static_cast<DWORD>(kWidth * kHeight * 4));
  EXPECT_EQ(GetDIBits(dc_, nullptr, 0, 0, nullptr, &info, DIB_RGB_COLORS), 0);
}

TEST_F(DibTest, SetDIBitsToDeviceAndStretchDIBitsHonourOrientation) {
  // 2 x 2 pixels, bottom-up: the first row in memory is the bottom row.
  const std::uint32_t bottom_up[] = {0x000000FF, 0x000000FF,   // bottom: blue
                                     0x00FF0000, 0x00FF0000};  // top: red
  BITMAPINFO info = Info(2, 2, 32);
  ASSERT_EQ(SetDIBitsToDevice(dc_, 1, 1, 2, 2, 0, 0, 0, 2, bottom_up, &info, DIB_RGB_COLORS), 2);
  EXPECT_EQ(Pixel(1, 1), kRed);
  EXPECT_EQ(Pixel(2, 2), kBlue);
  EXPECT_EQ(Pixel(3, 3), kWhite);
  info.bmiHeader.biHeight = -2;  // the same memory read top-down
  // The return value counts source rows, so it is 2 although 4 rows are drawn. Read top-down, the
  // blue row in memory is now the top one and fills rows 0 and 1.
  ASSERT_EQ(StretchDIBits(dc_, 10, 0, 4, 4, 0, 0, 2, 2, bottom_up, &info, DIB_RGB_COLORS, SRCCOPY),
            2);
  EXPECT_EQ(Pixel(10, 0), kBlue);
  EXPECT_EQ(Pixel(13, 1), kBlue);
  EXPECT_EQ(Pixel(13, 3), kRed);
  EXPECT_EQ(Pixel(14, 3), kWhite);
}

TEST_F(DibTest, StretchDIBitsReadsAPalettedDib) {
  MonoInfo info{};
  info.header = Info(8, 1, 1).bmiHeader;
  // RGBQUAD lists blue, green, red, the reverse of RGB().
  info.colors[0] = RGBQUAD{0, 0, 255, 0};  // red
  info.colors[1] = RGBQUAD{255, 0, 0, 0};  // blue
  // Bits are palette indexes, leftmost pixel first: 0x0F gives four pixels of index 0, then four
  // of index 1.
  const unsigned char bits[4] = {0x0F, 0, 0, 0};
  ASSERT_NE(StretchDIBits(dc_, 0, 0, 8, 1, 0, 0, 8, 1, bits, info.get(), DIB_RGB_COLORS, SRCCOPY),
            0);
  EXPECT_EQ(Pixel(0, 0), kRed);
  EXPECT_EQ(Pixel(4, 0), kBlue);
}

}  // namespace
}  // namespace win::testing_gdi
