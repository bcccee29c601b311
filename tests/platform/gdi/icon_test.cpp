/*
 * Checks how icons and cursors are built from bitmaps, drawn, copied and destroyed. MakeIcon
 * builds a small icon from a colour bitmap and a 1-bit mask; the drawing tests put it onto the
 * fixture's memory DC and read single pixels back. In the mask a 1 bit lets the background through
 * and a 0 bit shows the image, unless the colour bitmap carries alpha. An icon made here belongs
 * to the test and ends with DestroyIcon, while a standard cursor is shared and survives
 * DestroyCursor.
 */
#include "tests/platform/gdi/gdi_fixture.h"

namespace win::testing_gdi {
namespace {

class IconTest : public MemoryDcTest {
 protected:
  // A 4x4 icon: blue, with the left column transparent (and black in the colour image).
  HICON MakeIcon(std::uint32_t color_pixel = 0x000000FF) {
    std::uint32_t color[16];
    // A colour without alpha leaves column 0 at zero, so an image-only draw shows it black. With
    // alpha, as in 0x80FFFFFF, column 0 gets the colour too, which lets AlphaIconsBlend tell
    // whether the mask was used.
    for (int i = 0; i < 16; ++i)
      color[i] = i % 4 == 0 && color_pixel >> 24 == 0 ? 0 : color_pixel;
    // CreateBitmap pads rows to 16 bits, so a 4-pixel row takes two bytes; 0x80 sets only the bit
    // of x = 0.
    const unsigned char mask_bits[8] = {0x80, 0, 0x80, 0, 0x80, 0, 0x80, 0};
    HBITMAP color_bitmap = CreateBitmap(4, 4, 1, 32, color);
    HBITMAP mask_bitmap = CreateBitmap(4, 4, 1, 1, mask_bits);
    ICONINFO info{TRUE, 0, 0, mask_bitmap, color_bitmap};
    HICON icon = CreateIconIndirect(&info);
    DeleteObject(color_bitmap);  // the icon keeps copies
    DeleteObject(mask_bitmap);
    return icon;
  }
};

TEST_F(IconTest, DrawIconExFlags) {
  struct Case {
    const char* name;
    UINT flags;
    COLORREF transparent_column;
    COLORREF opaque_column;
  };
  const Case cases[] = {
      {"normal", DI_NORMAL, kRed, kBlue},
      {"mask only", DI_MASK, kRed, kBlack},
      {"image only", DI_IMAGE, kBlack, kBlue},
  };
  HICON icon = MakeIcon();
  ASSERT_NE(icon, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Clear(kRed);
    // Zero width and height without DI_DEFAULTSIZE mean the icon's own size, so it covers x = 2 to
    // 5 and x = 6 must stay red.
    ASSERT_TRUE(DrawIconEx(dc_, 2, 2, icon, 0, 0, 0, nullptr, c.flags));
    EXPECT_EQ(Pixel(2, 3), c.transparent_column);
    EXPECT_EQ(Pixel(3, 3), c.opaque_column);
    EXPECT_EQ(Pixel(6, 3), kRed);
  }
  Clear(kRed);
  ASSERT_TRUE(DrawIconEx(dc_, 0, 0, icon, 8, 8, 0, nullptr, DI_NORMAL));  // stretched
  // At double size the transparent column covers x = 0 and 1, and the blue part x = 2 to 7.
  EXPECT_EQ(Pixel(1, 7), kRed);
  EXPECT_EQ(Pixel(2, 7), kBlue);
  EXPECT_EQ(Pixel(8, 7), kRed);
  DestroyIcon(icon);
}

TEST_F(IconTest, AlphaIconsBlend) {
  HICON icon = MakeIcon(0x80FFFFFF);  // white at half alpha; the mask is ignored
  Clear(kBlack);
  ASSERT_TRUE(DrawIconEx(dc_, 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL));
  COLORREF p = Pixel(0, 0);
  // Straight alpha over black gives 255 * 128 / 255 = 128; one step either way allows for
  // rounding.
  EXPECT_NEAR(GetRValue(p), 128, 1);
  EXPECT_EQ(Pixel(4, 0), kBlack);
  DestroyIcon(icon);
}

TEST_F(IconTest, GetIconInfoGivesNewBitmaps) {
  HICON icon = MakeIcon();
  ICONINFO info{};
  ASSERT_TRUE(GetIconInfo(icon, &info));
  EXPECT_TRUE(info.fIcon);
  ASSERT_NE(info.hbmColor, nullptr);
  ASSERT_NE(info.hbmMask, nullptr);
  BITMAP bm{};
  GetObjectW(info.hbmMask, sizeof(bm), &bm);
  EXPECT_EQ(bm.bmBitsPixel, 1);
  EXPECT_EQ(bm.bmWidth, 4);
  HDC mem = CreateCompatibleDC(dc_);
  HGDIOBJ old = SelectObject(mem, info.hbmMask);
  EXPECT_EQ(GetPixel(mem, 0, 0), kWhite);  // transparent
  EXPECT_EQ(GetPixel(mem, 1, 0), kBlack);  // opaque
  // A selected bitmap can't be deleted, so the mask leaves the DC before the DeleteObject checks
  // below.
  SelectObject(mem, old);
  DeleteDC(mem);
  EXPECT_TRUE(DeleteObject(info.hbmColor));
  EXPECT_TRUE(DeleteObject(info.hbmMask));
  DestroyIcon(icon);
}

TEST_F(IconTest, CopiesAndStaleHandles) {
  HICON icon = MakeIcon();
  HICON copy = CopyIcon(icon);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, icon);
  EXPECT_TRUE(DestroyIcon(icon));
  EXPECT_FALSE(DestroyIcon(icon));
  EXPECT_FALSE(DrawIconEx(dc_, 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL));
  ICONINFO info{};
  EXPECT_FALSE(GetIconInfo(icon, &info));
  EXPECT_TRUE(DrawIconEx(dc_, 0, 0, copy, 0, 0, 0, nullptr, DI_NORMAL));
  EXPECT_EQ(Pixel(1, 1), kBlue);
  DestroyIcon(copy);
  ICONINFO no_mask{TRUE, 0, 0, nullptr, bitmap_};
  EXPECT_EQ(CreateIconIndirect(&no_mask), nullptr);
}

TEST_F(IconTest, MonochromeIconUsesAndAndXorMasks) {
  // 2x2: AND rows {1 0}, {1 0}; XOR rows {0 1}, {0 0}.
  const unsigned char bits[8] = {0x80, 0, 0x80, 0, 0x40, 0, 0x00, 0};
  // Without a colour bitmap the mask holds both halves, AND rows above XOR rows, so a bitmap 4
  // high gives an icon 2 high.
  HBITMAP mask = CreateBitmap(2, 4, 1, 1, bits);
  ICONINFO info{TRUE, 0, 0, mask, nullptr};
  HICON icon = CreateIconIndirect(&info);
  ASSERT_NE(icon, nullptr);
  Clear(kRed);
  DrawIconEx(dc_, 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL);
  EXPECT_EQ(Pixel(0, 0), kRed);    // AND 1, XOR 0: unchanged
  EXPECT_EQ(Pixel(1, 0), kWhite);  // AND 0, XOR 1: white
  EXPECT_EQ(Pixel(1, 1), kBlack);  // AND 0, XOR 0: black
  DestroyIcon(icon);
  DeleteObject(mask);
}

TEST_F(IconTest, StandardCursors) {
  HCURSOR arrow = LoadCursorW(nullptr, MAKEINTRESOURCEW(IDC_ARROW));
  HCURSOR hand = LoadCursorA(nullptr, MAKEINTRESOURCEA(IDC_HAND));
  ASSERT_NE(arrow, nullptr);
  ASSERT_NE(hand, nullptr);
  EXPECT_NE(arrow, hand);
  EXPECT_EQ(LoadCursorW(nullptr, MAKEINTRESOURCEW(IDC_ARROW)), arrow);  // shared
  EXPECT_EQ(detail::StandardCursorId(hand), IDC_HAND);
  EXPECT_TRUE(DestroyCursor(arrow));  // a shared cursor stays
  EXPECT_EQ(detail::StandardCursorId(arrow), IDC_ARROW);
  // With no module given, neither an unknown number nor a resource name finds a cursor.
  EXPECT_EQ(LoadCursorW(nullptr, MAKEINTRESOURCEW(12345)), nullptr);
  EXPECT_EQ(LoadCursorW(nullptr, u"custom"), nullptr);
  ICONINFO info{};
  ASSERT_TRUE(GetIconInfo(hand, &info));
  EXPECT_FALSE(info.fIcon);
  EXPECT_EQ(info.xHotspot, 13u);
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
}

}  // namespace
}  // namespace win::testing_gdi
