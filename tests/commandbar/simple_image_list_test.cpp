/*
 * Checks that cImageList cuts a bitmap strip into masked images and owns the resulting list.
 * Building again, Destroy and the destructor each release the current list, while the source
 * bitmap stays with the caller.
 */
#include "commandbar/simple_image_list.h"

#include <gtest/gtest.h>

#include "icon_strip.h"
#include "memory_canvas.h"
#include "platform/testing/layer_test.h"

namespace commandbar {
namespace {

using testing::kMagenta;
using testing::MakeBitmap;
using testing::MemoryCanvas;

class SimpleImageListTest : public win::testing::LayerTest {
 protected:
  // Asking for the icon size fails once a list has been destroyed, which makes it a probe for
  // whether the handle is still live.
  static bool IsLiveList(win::HIMAGELIST list) {
    int width = 0;
    int height = 0;
    return win::ImageList_GetIconSize(list, &width, &height) != 0;
  }
};

TEST_F(SimpleImageListTest, AStripOfTwelveIconsGivesTwelveImagesFromTheLeft) {
  // Icon n is filled with the colour (n * 20, 0, 0) except a magenta corner pixel.
  win::HBITMAP strip = MakeBitmap(192, 16, [](int x, int y) {
    return x % 16 == 0 && y == 0 ? kMagenta : win::RGB((x / 16) * 20, 0, 0);
  });
  cImageList images;
  EXPECT_TRUE(images.CreateFromHandle(win::ILC_COLOR8, 16, 16, strip, kMagenta));
  ASSERT_NE(images.himl(), nullptr);
  EXPECT_EQ(win::ImageList_GetImageCount(images.himl()), 12);
  MemoryCanvas canvas(16, 16);
  // The last icon shows that the strip is cut from the left: index 11 has the colour 11 * 20 =
  // 220.
  win::ImageList_Draw(images.himl(), 11, canvas.dc(), 0, 0, win::ILD_TRANSPARENT);
  EXPECT_EQ(canvas.At(5, 5), win::RGB(220, 0, 0));
  EXPECT_EQ(canvas.At(0, 0), win::RGB(255, 255, 255));  // the mask colour is transparent
  EXPECT_TRUE(win::GetObjectType(strip) != 0);          // the caller keeps its bitmap
  win::DeleteObject(strip);
}

TEST_F(SimpleImageListTest, BuildingAgainReplacesTheFirstList) {
  win::HBITMAP strip = MakeBitmap(32, 16, [](int, int) { return win::RGB(1, 2, 3); });
  cImageList images;
  images.CreateFromHandle(win::ILC_COLOR8, 16, 16, strip, kMagenta);
  const win::HIMAGELIST first = images.himl();
  images.CreateFromHandle(win::ILC_COLOR8, 16, 16, strip, kMagenta);
  EXPECT_NE(images.himl(), first);
  EXPECT_FALSE(IsLiveList(first));
  // Two images from the 32-pixel strip, not four: the second build starts a new list instead of
  // adding to the old one.
  EXPECT_EQ(win::ImageList_GetImageCount(images.himl()), 2);
  win::DeleteObject(strip);
}

// False means that no image was added, but a list exists all the same, so a non-null himl()
// doesn't prove success.
TEST_F(SimpleImageListTest, ANullBitmapGivesFalseAndAnEmptyList) {
  cImageList images;
  EXPECT_FALSE(images.CreateFromHandle(win::ILC_COLOR8, 16, 16, nullptr, kMagenta));
  ASSERT_NE(images.himl(), nullptr);
  EXPECT_EQ(win::ImageList_GetImageCount(images.himl()), 0);
}

TEST_F(SimpleImageListTest, DestroyAndTheEndReleaseTheList) {
  win::HIMAGELIST kept = nullptr;
  {
    cImageList images;
    images.CreateFromHandle(win::ILC_COLOR8, 16, 16, nullptr, kMagenta);
    kept = images.himl();
    images.Destroy();
    EXPECT_EQ(images.himl(), nullptr);
    EXPECT_FALSE(IsLiveList(kept));
    images.CreateFromHandle(win::ILC_COLOR8, 16, 16, nullptr, kMagenta);
    // Built again after Destroy, so that the end of the scope has a live list to release.
    kept = images.himl();
  }
  EXPECT_FALSE(IsLiveList(kept));
}

}  // namespace
}  // namespace commandbar
