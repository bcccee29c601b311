/*
 * Checks image lists: cutting a strip of pictures into images, drawing them with and without
 * transparency, and turning images into icons and back. MakeStrip supplies the same three-image
 * strip to the tests, which add it to a list, draw one image onto the fixture's memory DC and
 * compare a corner pixel with one inside the coloured square. Transparency comes either from a key
 * colour (AddMasked) or from a separate mask bitmap (Add), and is kept only by lists created with
 * ILC_MASK. Adding copies the pixels, so the test still has to delete its strip.
 */
#include "tests/platform/gdi/gdi_fixture.h"

namespace win::testing_gdi {
namespace {

// Pixels of 32-bit bitmaps are 0x00RRGGBB, while a COLORREF is 0x00BBGGRR. Read as a COLORREF,
// kBluePixel would be red, so these values belong only in bitmap data.
constexpr std::uint32_t kMagentaPixel = 0x00FF00FF;
constexpr std::uint32_t kBluePixel = 0x000000FF;
constexpr std::uint32_t kGreenPixel = 0x0000FF00;

class ImageListTest : public MemoryDcTest {
 protected:
  // A strip of three 4x4 images on magenta: image n has a 2x2 square at (1,1) coloured
  // blue, green, blue.
  HBITMAP MakeStrip() {
    std::uint32_t pixels[12 * 4];
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 12; ++x) {
        // lx is the column within one image and x / 4 the index of the image: x = 5 gives lx = 1
        // in image 1, so at y = 1 the pixel is green.
        int lx = x % 4;
        bool square = lx >= 1 && lx < 3 && y >= 1 && y < 3;
        pixels[y * 12 + x] = !square ? kMagentaPixel : (x / 4 == 1 ? kGreenPixel : kBluePixel);
      }
    }
    return CreateBitmap(12, 4, 1, 32, pixels);
  }
};

TEST_F(ImageListTest, AddMaskedSlicesAndMakesTheMaskColourTransparent) {
  HIMAGELIST list = ImageList_Create(4, 4, ILC_COLOR8 | ILC_MASK, 0, 0);
  ASSERT_NE(list, nullptr);
  HBITMAP strip = MakeStrip();
  // The strip is cut into 12 / 4 = 3 images. The result is the index of the first new one, so the
  // second call returns 3.
  EXPECT_EQ(ImageList_AddMasked(list, strip, RGB(255, 0, 255)), 0);
  EXPECT_EQ(ImageList_GetImageCount(list), 3);
  EXPECT_EQ(ImageList_AddMasked(list, strip, RGB(255, 0, 255)), 3);
  // The caller keeps its bitmap, unchanged.
  BITMAP bm{};
  ASSERT_TRUE(GetObjectW(strip, sizeof(bm), &bm));
  HDC mem = CreateCompatibleDC(dc_);
  HGDIOBJ old = SelectObject(mem, strip);
  EXPECT_EQ(GetPixel(mem, 0, 0), RGB(255, 0, 255));
  SelectObject(mem, old);
  DeleteDC(mem);
  EXPECT_TRUE(DeleteObject(strip));

  struct Case {
    const char* name;
    UINT style;
    COLORREF background;
    COLORREF corner;  // a masked-out pixel
    COLORREF centre;  // the square
  };
  // A masked-out pixel shows what lies beneath, unless ILD_NORMAL meets a background colour.
  // ILD_MASK draws the mask itself, 1 as white and 0 as black, whatever was there before.
  const Case cases[] = {
      {"transparent", ILD_TRANSPARENT, CLR_NONE, kRed, kGreen},
      {"normal without background", ILD_NORMAL, CLR_NONE, kRed, kGreen},
      {"normal with background", ILD_NORMAL, kWhite, kWhite, kGreen},
      {"mask", ILD_MASK, CLR_NONE, kWhite, kBlack},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Clear(kRed);
    // The background colour stays with the list, so each case sets its own.
    ImageList_SetBkColor(list, c.background);
    ASSERT_TRUE(ImageList_Draw(list, 1, dc_, 10, 10, c.style));
    // The image covers 10 to 13 both ways: (11, 11) is the first pixel of its square and (14, 14)
    // lies just outside.
    EXPECT_EQ(Pixel(10, 10), c.corner);
    EXPECT_EQ(Pixel(11, 11), c.centre);
    EXPECT_EQ(Pixel(14, 14), kRed);
  }
  ImageList_Destroy(list);
}

TEST_F(ImageListTest, WithoutMaskFlagImagesAreOpaque) {
  HIMAGELIST list = ImageList_Create(4, 4, ILC_COLOR24, 1, 1);
  HBITMAP strip = MakeStrip();
  // Without ILC_MASK the key colour has no effect, and even ILD_TRANSPARENT draws the magenta.
  EXPECT_EQ(ImageList_AddMasked(list, strip, RGB(255, 0, 255)), 0);
  Clear(kRed);
  ImageList_Draw(list, 0, dc_, 0, 0, ILD_TRANSPARENT);
  EXPECT_EQ(Pixel(0, 0), RGB(255, 0, 255));
  ImageList_Destroy(list);
  DeleteObject(strip);
}

TEST_F(ImageListTest, AddWithMaskBitmapAndSizes) {
  HIMAGELIST list = ImageList_Create(4, 4, ILC_COLOR32 | ILC_MASK, 2, 2);
  HBITMAP strip = MakeStrip();
  const unsigned char mask_bits[8] = {0xFF, 0xF0, 0, 0, 0, 0, 0, 0};  // row 0 of all 12 masked
  HBITMAP mask = CreateBitmap(12, 4, 1, 1, mask_bits);
  EXPECT_EQ(ImageList_Add(list, strip, mask), 0);
  Clear(kRed);
  ImageList_Draw(list, 2, dc_, 0, 0, ILD_TRANSPARENT);
  EXPECT_EQ(Pixel(0, 0), kRed);              // masked
  EXPECT_EQ(Pixel(0, 1), RGB(255, 0, 255));  // not masked, drawn as is
  int cx = 0, cy = 0;
  ASSERT_TRUE(ImageList_GetIconSize(list, &cx, &cy));
  EXPECT_EQ(cx, 4);
  EXPECT_EQ(cy, 4);
  RECT r{};
  ASSERT_TRUE(ImageList_GetImageRect(list, 0, &r));
  EXPECT_EQ(r.right - r.left, 4);
  EXPECT_EQ(r.bottom - r.top, 4);
  // Three images have the indexes 0 to 2.
  EXPECT_FALSE(ImageList_GetImageRect(list, 3, &r));
  // The pixels are left unset because only the size counts here.
  HBITMAP narrow = CreateBitmap(3, 4, 1, 32, nullptr);
  EXPECT_EQ(ImageList_Add(list, narrow, nullptr), -1);  // narrower than one image
  DeleteObject(narrow);
  DeleteObject(strip);
  DeleteObject(mask);
  ImageList_Destroy(list);
}

TEST_F(ImageListTest, IconsInAndOut) {
  HIMAGELIST list = ImageList_Create(4, 4, ILC_COLORDDB | ILC_MASK, 0, 0);
  HBITMAP strip = MakeStrip();
  ImageList_AddMasked(list, strip, RGB(255, 0, 255));
  // The icon is an object of its own, which the test must destroy apart from the list.
  HICON icon = ImageList_GetIcon(list, 1, ILD_NORMAL);
  ASSERT_NE(icon, nullptr);
  Clear(kRed);
  DrawIconEx(dc_, 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL);
  EXPECT_EQ(Pixel(0, 0), kRed);
  EXPECT_EQ(Pixel(1, 1), kGreen);
  ICONINFO info{};
  ASSERT_TRUE(GetIconInfo(icon, &info));
  ASSERT_NE(info.hbmColor, nullptr);
  ASSERT_NE(info.hbmMask, nullptr);
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  // AddIcon appends, so the icon follows the three strip images as index 3. ReplaceIcon below
  // overwrites in place and returns the index it was given.
  EXPECT_EQ(ImageList_AddIcon(list, icon), 3);
  Clear(kRed);
  ImageList_Draw(list, 3, dc_, 0, 0, ILD_TRANSPARENT);
  EXPECT_EQ(Pixel(0, 0), kRed);
  EXPECT_EQ(Pixel(2, 2), kGreen);
  EXPECT_EQ(ImageList_ReplaceIcon(list, 0, icon), 0);
  EXPECT_EQ(ImageList_ReplaceIcon(list, 9, icon), -1);
  EXPECT_EQ(ImageList_GetIcon(list, 9, ILD_NORMAL), nullptr);
  DestroyIcon(icon);
  DeleteObject(strip);
  ImageList_Destroy(list);
}

TEST_F(ImageListTest, StaleListsFail) {
  HIMAGELIST list = ImageList_Create(4, 4, ILC_MASK, 0, 0);
  EXPECT_TRUE(ImageList_Destroy(list));
  // The second call has to notice that the handle is dead. The calls after it report the same in
  // their own ways: -1, FALSE or a count of 0.
  EXPECT_FALSE(ImageList_Destroy(list));
  HBITMAP strip = MakeStrip();
  EXPECT_EQ(ImageList_AddMasked(list, strip, 0), -1);
  EXPECT_FALSE(ImageList_Draw(list, 0, dc_, 0, 0, ILD_NORMAL));
  EXPECT_EQ(ImageList_GetImageCount(list), 0);
  int cx = 0, cy = 0;
  EXPECT_FALSE(ImageList_GetIconSize(list, &cx, &cy));
  EXPECT_EQ(ImageList_Create(0, 4, ILC_MASK, 0, 0), nullptr);
  // An icon handle is not an image list.
  HICON cursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(IDC_ARROW));
  EXPECT_EQ(ImageList_GetImageCount(reinterpret_cast<HIMAGELIST>(cursor)), 0);
  DeleteObject(strip);
}

}  // namespace
}  // namespace win::testing_gdi
