/*
 * Exercises cCommandBarImageList, which takes icons from an image list handle or a host object,
 * derives disabled, soft and hot versions, and caches them in a growing strip. The fixture paints
 * a source list whose rows hit the special colours, and tests draw onto an in-memory canvas and
 * read pixels back. A fake host object supplies icons and failures on demand. The final tests call
 * the pixel derivation directly, with icons that have their own alpha channel.
 */
#include "commandbar/command_bar_image_list.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "commandbar/os_flags.h"
#include "framework/runtime_error.h"
#include "icon_strip.h"
#include "memory_canvas.h"
#include "platform/testing/layer_test.h"
#include "tests/support/colours.h"

namespace commandbar {
namespace {

using testing::kMagenta;
using testing::MakeImageList;
using testing::MemoryCanvas;

using test_support::kBlack;
using test_support::kWhite;
// These two greys get special treatment in the soft and hot styles. Icon 0 also has a row of grey
// 228, one step off, to show that the match is exact.
constexpr win::COLORREF kGrey227 = win::RGB(227, 227, 227);
constexpr win::COLORREF kGrey221 = win::RGB(221, 221, 221);

// Icon 0: rows 0-3 black, row 4 grey 227, row 5 white, row 6 grey 228, the rest magenta.
// Icon 1 (a light icon): rows 0-3 white, row 4 grey 227, row 5 grey 221, the rest magenta.
// Icons 2 and up: a blue square in the top-left quarter.
win::COLORREF PaintIcon(int icon, int x, int y) {
  if (icon == 0) {
    if (y < 4)
      return kBlack;
    if (y == 4)
      return kGrey227;
    if (y == 5)
      return kWhite;
    if (y == 6)
      return win::RGB(228, 228, 228);
    return kMagenta;
  }
  // With nothing darker than grey 221 this icon counts as light, so white has to be drawn in the
  // disabled style instead of vanishing.
  if (icon == 1) {
    if (y < 4)
      return kWhite;
    if (y == 4)
      return kGrey227;
    if (y == 5)
      return kGrey221;
    return kMagenta;
  }
  // Three quarters of these icons stay masked, which gives the size tests a clear edge at pixel 8.
  return x < 8 && y < 8 ? win::RGB(0, 0, 255) : kMagenta;
}

class CommandBarImageListTest : public win::testing::LayerTest {
 protected:
  // CheckOSVersion sets the flags that choose how images are blended; UseWindows98 later overrides
  // them within a test.
  void SetUp() override {
    LayerTest::SetUp();
    CheckOSVersion();
    // Twelve icons are more than the ten slots of the first strip, so the growth test can use real
    // icons.
    source_ = MakeImageList(12, 16, PaintIcon);
  }
  void TearDown() override {
    // Destroyed while the layer is still up; the base class takes that down afterwards.
    win::ImageList_Destroy(source_);
    LayerTest::TearDown();
  }
  // The handle as a 32-bit integer, one of the forms InitialiseFromVariant accepts. A 16-bit
  // integer is not taken for a handle.
  std::int32_t SourceNumber() const {
    return static_cast<std::int32_t>(reinterpret_cast<std::uintptr_t>(source_));
  }
  // Reports platform and version 4.10 directly to the flag code, so lists created afterwards blend
  // in memory. The next test's set-up reads the version anew.
  static void UseWindows98() {
    win::OSVERSIONINFOA version{};
    version.dwPlatformId = win::VER_PLATFORM_WIN32_WINDOWS;
    version.dwMajorVersion = 4;
    version.dwMinorVersion = 10;
    ApplyOSVersion(version);
  }
  win::HIMAGELIST source_ = nullptr;
};

TEST_F(CommandBarImageListTest, AHandleGivesTheIconSizeAndAStripOfTenSlots) {
  cCommandBarImageList images;
  images.InitialiseFromVariant(SourceNumber());
  EXPECT_EQ(images.IconWidth(), 16);
  EXPECT_EQ(images.IconHeight(), 16);
  EXPECT_EQ(images.Capacity(), 10);
  EXPECT_EQ(images.SourceImageListHandle(), source_);
  MemoryCanvas canvas(16, 16);
  // Nine images fill nine of the ten slots, and since one is reserved the strip does not have to
  // grow yet.
  for (int icon = 0; icon < 9; ++icon)
    images.Draw(canvas.dc(), icon, eImageDisabled, 0, 0, -1, -1);
  EXPECT_EQ(images.Count(), 9);
  EXPECT_EQ(images.Capacity(), 10);  // one slot stays free for blending
  // The tenth image would use up the reserved slot, so the strip grows by ten to 20.
  images.Draw(canvas.dc(), 9, eImageDisabled, 0, 0, -1, -1);
  EXPECT_EQ(images.Capacity(), 20);
  // Growing kept the earlier images.
  MemoryCanvas again(16, 16);
  // Icon 2 is already cached, so the count stays at 10. The canvas is fresh so that the colour
  // comes from this draw alone: white at alpha 237 lets 255 - 237 = 18 through.
  images.Draw(again.dc(), 2, eImageDisabled, 0, 0, -1, -1);
  EXPECT_EQ(images.Count(), 10);
  // Blue has lightness 18, so its silhouette is opaque black at alpha 237.
  EXPECT_EQ(again.At(1, 1), win::RGB(18, 18, 18));
}

TEST_F(CommandBarImageListTest, EachIconAndStyleIsDerivedOnce) {
  cCommandBarImageList images;
  images.InitialiseFromVariant(SourceNumber());
  MemoryCanvas canvas(16, 16);
  images.Draw(canvas.dc(), 0, eImageDisabled, 0, 0, -1, -1);
  images.Draw(canvas.dc(), 0, eImageDisabled, 0, 0, -1, -1);
  EXPECT_EQ(images.Count(), 1);
  // Positions count from 1 in the order of first use, which leaves 0 to mean that the icon and
  // style pair is not cached.
  EXPECT_EQ(images.IndexOf(0, eImageDisabled), 1);
  images.Draw(canvas.dc(), 0, eImageHot, 0, 0, -1, -1);
  EXPECT_EQ(images.Count(), 2);
  EXPECT_EQ(images.IndexOf(0, eImageHot), 2);
  // The style is part of the key, so two other versions of icon 0 do not count for this one.
  EXPECT_EQ(images.IndexOf(0, eImageSoft), 0);
  images.Draw(canvas.dc(), 0, eImageNormal, 0, 0, -1, -1);
  EXPECT_EQ(images.Count(), 2);  // the plain icon is not cached
}

// On black, a drawn derived pixel shows its premultiplied colour, which exposes its alpha.
struct DerivedPixelCase {
  std::string name;
  int icon;
  int style;
  int y;
  // On black the background adds nothing: a disabled blue pixel at alpha 28 shows as (0, 0, 28).
  win::COLORREF on_black;
};

void PrintTo(const DerivedPixelCase& c, std::ostream* os) {
  *os << c.name;
}

class DerivedPixelTest : public CommandBarImageListTest,
                         public ::testing::WithParamInterface<DerivedPixelCase> {};

TEST_P(DerivedPixelTest, DrawnOverBlack) {
  const auto& c = GetParam();
  cCommandBarImageList images;
  images.InitialiseFromVariant(SourceNumber());
  // Disabled is pure blue and highlight pure red, so the channel that lights up tells which colour
  // was applied.
  images.SetDisabledColor(static_cast<Colour>(win::RGB(0, 0, 255)));
  images.SetHighlightColor(static_cast<Colour>(win::RGB(255, 0, 0)));
  MemoryCanvas canvas(16, 16, kBlack);
  images.Draw(canvas.dc(), c.icon, c.style, 0, 0, -1, -1);
  // Rows of icons 0 and 1 have one colour across, so the column is arbitrary and y alone picks the
  // source pixel.
  EXPECT_EQ(canvas.At(3, c.y), c.on_black);
}

// Disabled alpha is 255 minus lightness: grey 227 gives 28 and grey 221 gives 34. A soft grey is
// 227 * 50 / 255 = 44.5, cut to 44, and a hot one is 255 * 90 / 255 = 90. White in a light icon
// skips the lightness rule, which would make it clear.
INSTANTIATE_TEST_SUITE_P(
    Styles, DerivedPixelTest,
    ::testing::Values(
        // Disabled: as opaque as the pixel is dark.
        DerivedPixelCase{"DisabledBlackIsOpaque", 0, eImageDisabled, 0, win::RGB(0, 0, 255)},
        DerivedPixelCase{"DisabledWhiteIsClear", 0, eImageDisabled, 5, kBlack},
        DerivedPixelCase{"DisabledGrey227", 0, eImageDisabled, 4, win::RGB(0, 0, 28)},
        DerivedPixelCase{"DisabledMaskedIsClear", 0, eImageDisabled, 10, kBlack},
        // A light icon: white becomes opaque, the greys keep their lightness rule.
        DerivedPixelCase{"LightIconWhiteIsOpaque", 1, eImageDisabled, 0, win::RGB(0, 0, 255)},
        DerivedPixelCase{"LightIconGrey227", 1, eImageDisabled, 4, win::RGB(0, 0, 28)},
        DerivedPixelCase{"LightIconGrey221", 1, eImageDisabled, 5, win::RGB(0, 0, 34)},
        // Soft: the two greys fade to alpha 50.
        DerivedPixelCase{"SoftGrey227", 0, eImageSoft, 4, win::RGB(44, 44, 44)},
        DerivedPixelCase{"SoftGrey228Stays", 0, eImageSoft, 6, win::RGB(228, 228, 228)},
        DerivedPixelCase{"SoftBlackStays", 0, eImageSoft, 0, kBlack},
        // Hot: the two greys become the highlight colour at alpha 90.
        DerivedPixelCase{"HotGrey227", 0, eImageHot, 4, win::RGB(90, 0, 0)},
        DerivedPixelCase{"HotGrey221", 1, eImageHot, 5, win::RGB(90, 0, 0)},
        DerivedPixelCase{"HotWhiteStays", 0, eImageHot, 5, kWhite}),
    [](const ::testing::TestParamInfo<DerivedPixelCase>& info) { return info.param.name; });

TEST_F(CommandBarImageListTest, ANewDisabledColourRendersTheCachedImagesAgain) {
  cCommandBarImageList images;
  images.InitialiseFromVariant(SourceNumber());
  images.SetDisabledColor(static_cast<Colour>(win::RGB(255, 0, 0)));
  MemoryCanvas canvas(16, 16);
  images.Draw(canvas.dc(), 0, eImageDisabled, 0, 0, -1, -1);
  EXPECT_EQ(canvas.At(1, 1), win::RGB(255, 0, 0));
  // Stored in system colour form and translated for rendering, so the pixel must match the current
  // highlight colour.
  images.SetDisabledColor(static_cast<Colour>(0x80000000u | win::COLOR_HIGHLIGHT));
  images.Draw(canvas.dc(), 0, eImageDisabled, 0, 0, -1, -1);
  EXPECT_EQ(canvas.At(1, 1), win::GetSysColor(win::COLOR_HIGHLIGHT));
  // The image is rendered again in its old slot; a second entry would mean that the stale one was
  // kept.
  EXPECT_EQ(images.Count(), 1);
  // A colour that does not translate renders as black.
  images.SetDisabledColor(static_cast<Colour>(0x800000F0u));
  images.Draw(canvas.dc(), 0, eImageDisabled, 0, 0, -1, -1);
  EXPECT_EQ(canvas.At(1, 1), kBlack);
}

// Disabled images do not depend on the highlight colour. The hot version is checked on grey row 4,
// where alpha 90 turns the new blue into (0, 0, 90), and the disabled one on a black, fully opaque
// pixel.
TEST_F(CommandBarImageListTest, ANewHighlightColourLeavesDisabledImagesAlone) {
  cCommandBarImageList images;
  images.InitialiseFromVariant(SourceNumber());
  images.SetDisabledColor(static_cast<Colour>(win::RGB(0, 255, 0)));
  MemoryCanvas canvas(16, 16, kBlack);
  images.Draw(canvas.dc(), 0, eImageDisabled, 0, 0, -1, -1);
  images.Draw(canvas.dc(), 0, eImageHot, 0, 0, -1, -1);
  images.SetHighlightColor(static_cast<Colour>(win::RGB(0, 0, 255)));
  MemoryCanvas hot(16, 16, kBlack);
  images.Draw(hot.dc(), 0, eImageHot, 0, 0, -1, -1);
  EXPECT_EQ(hot.At(3, 4), win::RGB(0, 0, 90));
  MemoryCanvas disabled(16, 16, kBlack);
  images.Draw(disabled.dc(), 0, eImageDisabled, 0, 0, -1, -1);
  EXPECT_EQ(disabled.At(1, 1), win::RGB(0, 255, 0));
}

// Requested size, and the first column and row, relative to the draw position, that must stay
// untouched.
struct SizeCase {
  int width;
  int height;
  int drawn_right;
  int drawn_bottom;
};

TEST_F(CommandBarImageListTest, DrawnSizeIsCutToTheIcon) {
  // Both -1 and 100 end up as the full 16 x 16 icon, of which only the 8 x 8 square is visible. A
  // request of 4 x 3 cuts the square itself.
  const std::vector<SizeCase> cases = {{-1, -1, 8, 8}, {100, 100, 8, 8}, {4, 3, 4, 3}};
  for (const auto& c : cases) {
    cCommandBarImageList images;
    images.InitialiseFromVariant(SourceNumber());
    MemoryCanvas canvas(40, 40);
    // The soft style leaves blue as it is but goes through the cached strip, so this tests the cut
    // on derived images.
    images.Draw(canvas.dc(), 2, eImageSoft, 10, 10, c.width, c.height);  // an 8 x 8 blue square
    EXPECT_EQ(canvas.At(10, 10), win::RGB(0, 0, 255)) << c.width;
    // The last pixel inside is checked here and the first one outside in the next two lines, so an
    // error of one pixel is caught in either direction.
    EXPECT_EQ(canvas.At(10 + c.drawn_right - 1, 10 + c.drawn_bottom - 1), win::RGB(0, 0, 255));
    EXPECT_EQ(canvas.At(10 + c.drawn_right, 10), kWhite) << c.width;
    EXPECT_EQ(canvas.At(10, 10 + c.drawn_bottom), kWhite) << c.width;
  }
}

// Draws the same images once with the system's blending and once with the one in memory, over a
// background whose three channels differ.
TEST_F(CommandBarImageListTest, BlendingInMemoryMatchesAlphaBlend) {
  cCommandBarImageList images;
  images.InitialiseFromVariant(SourceNumber());
  images.SetHighlightColor(static_cast<Colour>(win::RGB(255, 0, 0)));
  MemoryCanvas system(20, 20, win::RGB(0, 128, 255));
  images.Draw(system.dc(), 0, eImageHot, 2, 2, -1, -1);
  images.Draw(system.dc(), 1, eImageDisabled, 2, 2, -1, -1);
  // Switched only after the first canvas is finished, and before the second list is created, so
  // each list works under a single set of flags.
  UseWindows98();
  cCommandBarImageList older;
  older.InitialiseFromVariant(SourceNumber());
  older.SetHighlightColor(static_cast<Colour>(win::RGB(255, 0, 0)));
  MemoryCanvas memory(20, 20, win::RGB(0, 128, 255));
  older.Draw(memory.dc(), 0, eImageHot, 2, 2, -1, -1);
  older.Draw(memory.dc(), 1, eImageDisabled, 2, 2, -1, -1);
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 20; ++x) {
      const win::COLORREF a = system.At(x, y);
      const win::COLORREF b = memory.At(x, y);
      // The two ways may round differently, so one step per channel is allowed.
      EXPECT_NEAR(win::GetRValue(a), win::GetRValue(b), 1) << x << "," << y;
      EXPECT_NEAR(win::GetGValue(a), win::GetGValue(b), 1) << x << "," << y;
      EXPECT_NEAR(win::GetBValue(a), win::GetBValue(b), 1) << x << "," << y;
    }
  }
  EXPECT_EQ(memory.At(3, 3), kBlack);  // white of the light icon 1, opaque in black
}

TEST_F(CommandBarImageListTest, PlainDrawingUsesTheSourceList) {
  cCommandBarImageList images;
  images.InitialiseFromVariant(SourceNumber());
  MemoryCanvas canvas(20, 20);
  images.Draw(canvas.dc(), 0, eImageNormal, 1, 1, -1, -1);
  EXPECT_EQ(canvas.At(1, 1), kBlack);
  // The icon starts at 1, so this is its row 14, where the magenta mask lets the canvas show
  // through.
  EXPECT_EQ(canvas.At(1, 15), kWhite);  // masked
}

// Without a source both the plain and the derived path have to return without drawing.
TEST_F(CommandBarImageListTest, ASixteenBitNumberIsNotAHandle) {
  cCommandBarImageList images;
  images.InitialiseFromVariant(static_cast<std::int16_t>(5));
  EXPECT_EQ(images.SourceImageListHandle(), nullptr);
  EXPECT_EQ(images.IconWidth(), 0);
  MemoryCanvas canvas(8, 8);
  images.Draw(canvas.dc(), 0, eImageNormal, 0, 0, -1, -1);
  images.Draw(canvas.dc(), 0, eImageDisabled, 0, 0, -1, -1);
  EXPECT_TRUE(canvas.PointsNot(kWhite).empty());
}

// Index 40 lies beyond the twelve icons. The derived image is blank but is still cached, so the
// count becomes 1.
TEST_F(CommandBarImageListTest, AnIconTheSourceLacksStaysTransparent) {
  cCommandBarImageList images;
  images.InitialiseFromVariant(SourceNumber());
  MemoryCanvas canvas(16, 16);
  images.Draw(canvas.dc(), 40, eImageDisabled, 0, 0, -1, -1);
  images.Draw(canvas.dc(), 40, eImageNormal, 0, 0, -1, -1);
  EXPECT_TRUE(canvas.PointsNot(kWhite).empty());
  EXPECT_EQ(images.Count(), 1);
}

// The second list shares the source and the icon size, but starts with an empty cache and its own
// colour of 0. Its drawing covers the red left by the first list with opaque black.
TEST_F(CommandBarImageListTest, TakingOverAnotherListCopiesTheSourceButNotTheColours) {
  cCommandBarImageList menu;
  menu.InitialiseFromVariant(SourceNumber());
  menu.SetDisabledColor(static_cast<Colour>(win::RGB(255, 0, 0)));
  MemoryCanvas canvas(16, 16);
  menu.Draw(canvas.dc(), 0, eImageDisabled, 0, 0, -1, -1);
  cCommandBarImageList popup;
  popup.InitialiseFromInstance(menu);
  EXPECT_EQ(popup.SourceImageListHandle(), source_);
  EXPECT_EQ(popup.IconWidth(), 16);
  EXPECT_EQ(popup.Count(), 0);
  EXPECT_EQ(popup.DisabledColor(), 0);
  popup.Draw(canvas.dc(), 0, eImageDisabled, 0, 0, -1, -1);
  EXPECT_EQ(canvas.At(1, 1), kBlack);
}

// The strip goes, and with it both count and capacity, but source, icon size and colours remain.
TEST_F(CommandBarImageListTest, DestroyForgetsTheImagesButKeepsTheSource) {
  cCommandBarImageList images;
  images.InitialiseFromVariant(SourceNumber());
  images.SetDisabledColor(static_cast<Colour>(win::RGB(255, 0, 0)));
  MemoryCanvas canvas(16, 16);
  images.Draw(canvas.dc(), 0, eImageDisabled, 0, 0, -1, -1);
  images.Destroy();
  EXPECT_EQ(images.Count(), 0);
  EXPECT_EQ(images.Capacity(), 0);
  EXPECT_EQ(images.SourceImageListHandle(), source_);
  EXPECT_EQ(images.IconWidth(), 16);
  EXPECT_EQ(images.DisabledColor(), static_cast<Colour>(win::RGB(255, 0, 0)));
}

// A host image-list object that draws a blue 4 x 4 square and a grey-227 pixel on the key
// colour, and can be told to fail.
class FakeImageListObject : public ImageListObject {
 public:
  // The list draws through the object only under this type name; another name makes it use the
  // handle.
  std::u16string type_name = u"ImageList";
  bool draw_fails = false;
  bool draw_throws_other = false;  // an error that is not a run-time error
  bool handle_fails = false;
  // 0 stands for an object without a usable list handle, so it has to draw its images itself.
  std::int32_t handle = 0;
  // Counts attempts, including those that fail, which lets a test prove that the object was not
  // asked again.
  int draws = 0;
  // Kept as received, in the object's own units, to check the conversion from pixels.
  double last_x = 0;

  std::u16string TypeName() const override { return type_name; }
  void DrawListImage(int index, win::HDC dc, double x, double y, int style) override {
    // Recorded before an error can be raised, so failed calls show up too.
    ++draws;
    last_x = x;
    // Behaves like a list with images 0 to 3: a higher index raises an error even when no failure
    // was requested.
    if (draw_fails || index > 3)
      framework::Raise(framework::kErrSubscriptOutOfRange);
    // Unlike the error above this is no framework run-time error, so the list must let it pass.
    if (draw_throws_other)
      throw std::runtime_error("out of resources");
    EXPECT_EQ(style, 1);
    // A call without a device context is counted but draws nothing.
    if (dc == nullptr)
      return;
    const int left = static_cast<int>(x);
    const int top = static_cast<int>(y);
    for (int py = 0; py < 4; ++py) {
      for (int px = 0; px < 4; ++px)
        win::SetPixel(dc, left + px, top + py, win::RGB(0, 0, 255));
    }
    // One grey pixel outside the square lets the tests see the special greys applied to object
    // images as well.
    win::SetPixel(dc, left + 5, top, win::RGB(227, 227, 227));
  }
  std::int32_t hImageList() override {
    if (handle_fails)
      framework::Raise(framework::kErrUnsupportedMember);
    return handle;
  }
  int ImageWidth() override { return 8; }
  int ImageHeight() override { return 6; }
  // Fifteen units per pixel, so a coordinate passed on unconverted would differ clearly.
  double ScaleXFromPixels(double pixels) override { return pixels * 15; }
  double ScaleYFromPixels(double pixels) override { return pixels * 15; }
};

TEST_F(CommandBarImageListTest, AnImageListObjectIsAnIconSourceOfItsOwn) {
  auto object = std::make_shared<FakeImageListObject>();
  cCommandBarImageList images;
  images.InitialiseFromVariant(std::shared_ptr<ImageListObject>(object));
  // The object takes the place of the handle, so only one kind of source is set at a time.
  EXPECT_EQ(images.SourceImageListObjectPtr(), object);
  EXPECT_EQ(images.SourceImageListHandle(), nullptr);
  EXPECT_EQ(images.IconWidth(), 8);
  EXPECT_EQ(images.IconHeight(), 6);
  MemoryCanvas canvas(16, 16, kBlack);
  images.Draw(canvas.dc(), 0, eImageSoft, 0, 0, -1, -1);
  EXPECT_EQ(canvas.At(1, 1), win::RGB(0, 0, 255));
  EXPECT_EQ(canvas.At(5, 0), win::RGB(44, 44, 44));  // grey 227 at alpha 50
  EXPECT_EQ(canvas.At(7, 5), kBlack);                // the key colour is transparent
  images.Draw(canvas.dc(), 1, eImageNormal, 2, 0, -1, -1);
  // Pixel 2 * 15 units = 30.
  EXPECT_EQ(object->last_x, 30);  // converted to the parent's scale
}

// Covers four failures. An object whose handle cannot be read leaves no source at all. One that
// cannot draw, or has another type name, is used through its handle. One that fails only later
// leaves blank images.
TEST_F(CommandBarImageListTest, ObjectErrorsAreSwallowed) {
  auto failing_handle = std::make_shared<FakeImageListObject>();
  failing_handle->handle_fails = true;
  cCommandBarImageList none;
  none.InitialiseFromVariant(std::shared_ptr<ImageListObject>(failing_handle));
  EXPECT_EQ(none.SourceImageListObjectPtr(), nullptr);
  EXPECT_EQ(none.SourceImageListHandle(), nullptr);

  auto failing_draw = std::make_shared<FakeImageListObject>();
  // The flag is set before initialising, so the object is turned down as a source and its handle
  // is used instead.
  failing_draw->draw_fails = true;
  failing_draw->handle = SourceNumber();
  cCommandBarImageList through_handle;
  through_handle.InitialiseFromVariant(std::shared_ptr<ImageListObject>(failing_draw));
  EXPECT_EQ(through_handle.SourceImageListObjectPtr(), nullptr);
  EXPECT_EQ(through_handle.SourceImageListHandle(), source_);
  EXPECT_EQ(through_handle.IconWidth(), 16);

  auto other_type = std::make_shared<FakeImageListObject>();
  other_type->type_name = u"PictureBox";
  other_type->handle = SourceNumber();
  cCommandBarImageList by_type;
  by_type.InitialiseFromVariant(std::shared_ptr<ImageListObject>(other_type));
  EXPECT_EQ(by_type.SourceImageListHandle(), source_);

  auto object = std::make_shared<FakeImageListObject>();
  cCommandBarImageList images;
  images.InitialiseFromVariant(std::shared_ptr<ImageListObject>(object));
  // Set after initialising, because an object that fails at that point would not have been
  // accepted.
  object->draw_fails = true;
  MemoryCanvas canvas(16, 16);
  images.Draw(canvas.dc(), 0, eImageNormal, 0, 0, -1, -1);
  images.Draw(canvas.dc(), 0, eImageDisabled, 0, 0, -1, -1);
  EXPECT_TRUE(canvas.PointsNot(kWhite).empty());
  EXPECT_EQ(images.Count(), 1);  // the blank image is not tried again
  object->draw_fails = false;
  // The object could draw again by now, but the blank image is cached, so the counter must not
  // move.
  const int draws = object->draws;
  images.Draw(canvas.dc(), 0, eImageDisabled, 0, 0, -1, -1);
  EXPECT_EQ(object->draws, draws);
}

// The list renders an object's image into a DC and bitmap of its own: whether it swallows the
// object's error (a run-time error) or lets it pass (any other), nothing of them stays behind.
TEST_F(CommandBarImageListTest, AnObjectFailingToDrawLeavesNoHandlesBehind) {
  auto object = std::make_shared<FakeImageListObject>();
  cCommandBarImageList images;
  images.InitialiseFromVariant(std::shared_ptr<ImageListObject>(object));
  MemoryCanvas canvas(16, 16);
  // Counted after the list and the canvas exist, so that only handles created by drawing can make
  // a difference.
  const win::testing::HandleCounts before = win::testing::CountHandles();
  object->draw_fails = true;
  images.Draw(canvas.dc(), 0, eImageDisabled, 0, 0, -1, -1);
  EXPECT_EQ(win::testing::CountHandles(), before);
  object->draw_fails = false;
  object->draw_throws_other = true;
  // Uses icon 1 because the failure above left a blank image cached for icon 0, and the object
  // would not be called for that one again.
  EXPECT_THROW(images.Draw(canvas.dc(), 1, eImageDisabled, 0, 0, -1, -1), std::runtime_error);
  EXPECT_EQ(win::testing::CountHandles(), before);
}

TEST_F(CommandBarImageListTest, AnObjectThatEndedIsNoLongerUsed) {
  auto object = std::make_shared<FakeImageListObject>();
  cCommandBarImageList images;
  images.InitialiseFromVariant(std::shared_ptr<ImageListObject>(object));
  // This was the last owner: the list does not keep the object alive, so a later draw must notice
  // that it has gone and leave the canvas alone.
  object.reset();
  MemoryCanvas canvas(16, 16);
  images.Draw(canvas.dc(), 0, eImageNormal, 0, 0, -1, -1);
  images.Draw(canvas.dc(), 0, eImageDisabled, 0, 0, -1, -1);
  EXPECT_TRUE(canvas.PointsNot(kWhite).empty());
}

// Icons with an alpha channel of their own, checked on the derivation itself.
struct AlphaIconCase {
  std::string name;
  // Colour here is not yet multiplied by alpha, while the expected value below holds channels that
  // are.
  std::uint32_t pixel;  // 0xAARRGGBB
  int style;
  std::uint32_t expected;
};

// The style's alpha is multiplied by the icon's own 128 / 255. Soft: 50 * 128 / 255 = 25, and grey
// 227 * 25 / 255 = 22 = 0x16. Hot: 90 * 128 / 255 = 45 = 0x2D in the blue channel. Disabled black
// would be 255 and becomes 128 = 0x80.
TEST(DeriveImageTest, IconsWithAnAlphaChannelKeepTheirTransparency) {
  const std::vector<AlphaIconCase> cases = {
      {"SoftGreyScaledBy50", 0x80E3E3E3, eImageSoft, (25u << 24) | 0x161616},
      {"HotGreyScaledBy90", 0x80DDDDDD, eImageHot, (45u << 24) | 0x00002D},
      {"SoftOtherKeepsAlpha", 0x80FF0000, eImageSoft, (128u << 24) | 0x800000},
      {"DisabledBlackScaled", 0x80000000, eImageDisabled, (128u << 24) | 0x000080},
  };
  for (const auto& c : cases) {
    SourceImage source;
    source.width = 2;
    source.height = 1;
    // A second, fully black opaque pixel keeps the icon from counting as light.
    source.colour = {c.pixel, 0xFF000000};
    // A zero in the mask makes the pixel part of the icon.
    source.mask = {0, 0};
    std::uint32_t out[2] = {};
    DeriveImage(source, c.style, win::RGB(0, 0, 255), win::RGB(0, 0, 255), PixelSlot{out, 2, 2, 1});
    EXPECT_EQ(out[0], c.expected) << c.name << std::hex << " got " << out[0];
  }
}

// The weights add up to 1, so white stays 255 and a grey keeps its own value. Green alone gives
// 180.285, and the fraction is dropped.
TEST(DeriveImageTest, LightnessWeighsGreenMost) {
  EXPECT_EQ(PixelLightness(255, 255, 255), 255);
  EXPECT_EQ(PixelLightness(0, 0, 0), 0);
  EXPECT_EQ(PixelLightness(0, 255, 0), 180);  // 180.285
  EXPECT_EQ(PixelLightness(227, 227, 227), 227);
}

}  // namespace
}  // namespace commandbar
