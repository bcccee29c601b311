// Owners of GDI handles: they free what they hold however the scope ends, and give it up on
// release().
#include "platform/gdi/owned.h"

#include <stdexcept>
#include <utility>

#include "gdi_fixture.h"
#include "platform/gdi/dc_table.h"
#include "platform/gdi/gdi_object.h"
#include "platform/gdi/user_objects.h"

namespace win::testing_gdi {
namespace {

// A snapshot of how many GDI objects, DCs and user objects exist. The member initialisers read the
// counters on construction, so declaring a Counts takes the reading, and comparing two shows
// whether anything was left behind.
struct Counts {
  std::size_t gdi = detail::MadeGdiObjectCount();
  std::size_t dcs = detail::DeviceContextCount();
  std::size_t user = detail::UserObjectCount();
  bool operator==(const Counts&) const = default;
};

HICON MakeIcon() {
  // The icon keeps its own copies, so both bitmaps may go when their owners leave scope. Their
  // pixels stay unset because the test only counts handles.
  const OwnedBitmap colour(CreateBitmap(4, 4, 1, 32, nullptr));
  const OwnedBitmap mask(CreateBitmap(4, 4, 1, 1, nullptr));
  ICONINFO info{};
  info.fIcon = TRUE;
  info.hbmColor = colour.get();
  info.hbmMask = mask.get();
  return CreateIconIndirect(&info);
}

class OwnedTest : public MemoryDcTest {};

TEST_F(OwnedTest, EveryOwnerFreesWhatItHolds) {
  const Counts before;
  {
    const OwnedPen pen(CreatePen(PS_SOLID, 1, RGB(1, 2, 3)));
    const OwnedBrush brush(CreateSolidBrush(RGB(1, 2, 3)));
    LOGFONTW lf{};
    lf.lfHeight = -12;
    const OwnedFont font(CreateFontIndirectW(&lf));
    const OwnedBitmap bitmap(CreateBitmap(2, 2, 1, 32, nullptr));
    const OwnedRegion region(CreateRectRgn(0, 0, 5, 5));
    const OwnedDC memory(CreateCompatibleDC(dc_));
    const OwnedIcon icon(MakeIcon());
    const OwnedImageList list(ImageList_Create(16, 16, ILC_COLOR32, 1, 1));
    ASSERT_TRUE(pen && brush && font && bitmap && region && memory && icon && list);
    const Counts during;
    // Pen, brush, font, bitmap and region make five GDI objects. The memory DC has a counter of
    // its own, and the icon and the image list are the two user objects. The bitmaps used by
    // MakeIcon are freed by now and must not show.
    EXPECT_EQ(during.gdi, before.gdi + 5);
    EXPECT_EQ(during.dcs, before.dcs + 1);
    EXPECT_EQ(during.user, before.user + 2);
  }
  EXPECT_EQ(Counts(), before);
}

TEST_F(OwnedTest, ReleaseGivesTheHandleUpAndMovingHandsItOn) {
  const Counts before;
  HBRUSH kept = nullptr;
  {
    OwnedBrush first(CreateSolidBrush(RGB(9, 9, 9)));
    // Moving empties the source, so a single owner is left to free the handle.
    OwnedBrush second(std::move(first));
    EXPECT_FALSE(first);
    OwnedBrush third(CreateSolidBrush(RGB(8, 8, 8)));
    third = std::move(second);  // frees the brush third held
    // Two brushes were made; the one left is the first, now held by third.
    EXPECT_EQ(detail::MadeGdiObjectCount(), before.gdi + 1);
    // After release() no owner is left: the brush outlives the scope and has to be deleted by
    // hand.
    kept = third.release();
    EXPECT_FALSE(third);
  }
  EXPECT_EQ(GetObjectType(kept), static_cast<DWORD>(OBJ_BRUSH));
  EXPECT_TRUE(DeleteObject(kept));
  EXPECT_EQ(Counts(), before);
}

// Owner first, selection second: the selection is undone before the owner deletes, so even an
// error between them leaves the DC as it was and nothing behind.
TEST_F(OwnedTest, AnErrorBetweenSelectionAndDeletionLeavesNothingBehind) {
  const HGDIOBJ pen_before = GetCurrentObject(dc_, OBJ_PEN);
  const Counts before;
  EXPECT_THROW(
      {
        const OwnedPen pen(CreatePen(PS_SOLID, 3, RGB(255, 0, 0)));
        const SelectedObject chosen(dc_, pen.get());
        EXPECT_EQ(GetCurrentObject(dc_, OBJ_PEN), pen.get());
        EXPECT_EQ(chosen.get(), pen_before);
        throw std::runtime_error("a step of the drawing failed");
      },
      std::runtime_error);
  EXPECT_EQ(GetCurrentObject(dc_, OBJ_PEN), pen_before);
  // DeleteObject refuses a selected pen, so had the owner gone first, the pen would have stayed
  // and the counts would differ.
  EXPECT_EQ(Counts(), before);
}

TEST_F(OwnedTest, AReleasedSelectionStays) {
  const OwnedBrush brush(CreateSolidBrush(RGB(0, 0, 255)));
  const HGDIOBJ original = GetCurrentObject(dc_, OBJ_BRUSH);
  {
    SelectedObject chosen(dc_, brush.get());
    // release() returns the object that was selected before and cancels putting it back.
    EXPECT_EQ(chosen.release(), original);
  }
  EXPECT_EQ(GetCurrentObject(dc_, OBJ_BRUSH), brush.get());
  // The brush must leave the DC before its owner deletes it at the end of the test.
  SelectObject(dc_, original);
}

TEST_F(OwnedTest, ASavedStateComesBackAlsoAfterAnError) {
  SetTextColor(dc_, RGB(1, 1, 1));
  const HGDIOBJ brush_before = GetCurrentObject(dc_, OBJ_BRUSH);
  const Counts before;
  try {
    const SavedDC saved(dc_);
    // SaveDC returns 0 on failure, so a positive level shows that there is a state to go back to.
    EXPECT_GT(saved.get(), 0);
    SetTextColor(dc_, RGB(2, 2, 2));
    SelectObject(dc_, GetStockObject(BLACK_BRUSH));
    // One pixel is left to draw on, so a clip that stayed behind would keep the later fill away
    // from the far corner.
    IntersectClipRect(dc_, 0, 0, 1, 1);
    throw std::runtime_error("a step of the drawing failed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(GetTextColor(dc_), RGB(1, 1, 1));
  EXPECT_EQ(GetCurrentObject(dc_, OBJ_BRUSH), brush_before);
  const RECT all{0, 0, kWidth, kHeight};
  FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(Pixel(kWidth - 1, kHeight - 1), RGB(0, 0, 0));  // the clip went with the state
  EXPECT_EQ(Counts(), before);
}

}  // namespace
}  // namespace win::testing_gdi
