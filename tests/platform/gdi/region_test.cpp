/*
 * Checks regions as sets of pixels and as the clip of a DC. The shape tests build rectangles,
 * ellipses, round rectangles and polygons, then probe them with GetRgnBox and PtInRegion; the clip
 * tests fill through a region and count what was painted. Right and bottom coordinates are
 * exclusive, and the result codes tell an empty region (NULLREGION), a single rectangle
 * (SIMPLEREGION) and anything else (COMPLEXREGION) apart. Regions made here belong to the test,
 * also after they were used as a clip.
 */
#include <vector>

#include "tests/platform/gdi/gdi_fixture.h"

namespace win::testing_gdi {
namespace {

using RegionApiTest = MemoryDcTest;

TEST_F(RegionApiTest, CombineModes) {
  struct Case {
    int mode;
    int result;
    RECT box;
    POINT in;
    POINT out;
  };
  // The squares overlap in (5, 5)-(10, 10). The outer points are chosen to lie inside the bounding
  // box where possible: (14, 0) is within the box of RGN_OR but in neither square, and (6, 6) is
  // in both, so RGN_XOR drops it.
  const Case cases[] = {
      {RGN_AND, SIMPLEREGION, {5, 5, 10, 10}, {5, 5}, {4, 4}},
      {RGN_OR, COMPLEXREGION, {0, 0, 15, 15}, {14, 14}, {14, 0}},
      {RGN_XOR, COMPLEXREGION, {0, 0, 15, 15}, {4, 4}, {6, 6}},
      {RGN_DIFF, COMPLEXREGION, {0, 0, 10, 10}, {4, 9}, {5, 5}},
      {RGN_COPY, SIMPLEREGION, {0, 0, 10, 10}, {9, 9}, {10, 10}},
  };
  HRGN a = CreateRectRgn(0, 0, 10, 10);
  HRGN b = CreateRectRgn(5, 5, 15, 15);
  // CombineRgn writes into an existing region, so dest starts as an empty one.
  HRGN dest = CreateRectRgn(0, 0, 0, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    EXPECT_EQ(CombineRgn(dest, a, b, c.mode), c.result);
    RECT box{};
    EXPECT_EQ(GetRgnBox(dest, &box), c.result);
    EXPECT_EQ(box, c.box);
    EXPECT_TRUE(PtInRegion(dest, c.in.x, c.in.y));
    EXPECT_FALSE(PtInRegion(dest, c.out.x, c.out.y));
  }
  EXPECT_EQ(CombineRgn(dest, a, a, RGN_DIFF), NULLREGION);
  EXPECT_EQ(CombineRgn(dest, a, b, 9), ERROR);
  for (HRGN r : {a, b, dest})
    DeleteObject(r);
}

TEST_F(RegionApiTest, OffsetEqualAndRectInRegion) {
  HRGN a = CreateRectRgn(0, 0, 4, 4);
  const RECT second{2, 2, 6, 6};
  HRGN b = CreateRectRgnIndirect(&second);
  EXPECT_FALSE(EqualRgn(a, b));
  EXPECT_EQ(OffsetRgn(a, 2, 2), SIMPLEREGION);
  EXPECT_TRUE(EqualRgn(a, b));
  // After the move a ends before x = 6, so a rectangle starting there only touches it. The second
  // rectangle shares the pixel (5, 5).
  RECT touching{6, 2, 8, 4};
  RECT overlapping{5, 5, 8, 8};
  EXPECT_FALSE(RectInRegion(a, &touching));
  EXPECT_TRUE(RectInRegion(a, &overlapping));
  DeleteObject(a);
  DeleteObject(b);
}

TEST_F(RegionApiTest, EllipseAndRoundRectAreSymmetric) {
  struct Case {
    const char* name;
    HRGN rgn;
    RECT bounds;
  };
  const Case cases[] = {
      // Curved regions end one pixel before the right and bottom coordinates given.
      {"ellipse even", CreateEllipticRgn(0, 0, 21, 13), {0, 0, 20, 12}},
      {"ellipse odd", CreateEllipticRgn(3, 1, 17, 11), {3, 1, 16, 10}},
      {"round rect", CreateRoundRectRgn(0, 0, 22, 15, 8, 6), {0, 0, 21, 14}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RECT box{};
    GetRgnBox(c.rgn, &box);
    EXPECT_EQ(box, c.bounds);
    for (int y = c.bounds.top; y < c.bounds.bottom; ++y) {
      for (int x = c.bounds.left; x < c.bounds.right; ++x) {
        // The mirror of x within the exclusive bounds: for 0 to 20, x = 0 pairs with 20 - 1 - 0 =
        // 19.
        int mx = c.bounds.left + c.bounds.right - 1 - x;
        int my = c.bounds.top + c.bounds.bottom - 1 - y;
        bool here = PtInRegion(c.rgn, x, y);
        ASSERT_EQ(here, bool(PtInRegion(c.rgn, mx, y))) << x << "," << y;
        ASSERT_EQ(here, bool(PtInRegion(c.rgn, x, my))) << x << "," << y;
      }
    }
    // Corners are cut, centre lines reach the edges.
    EXPECT_FALSE(PtInRegion(c.rgn, c.bounds.left, c.bounds.top));
    // On an even size this is the second of the two middle rows: (0 + 12) / 2 = 6 of 0 to 11.
    int cy = (c.bounds.top + c.bounds.bottom) / 2;
    int cx = (c.bounds.left + c.bounds.right) / 2;
    EXPECT_TRUE(PtInRegion(c.rgn, c.bounds.left, cy));
    EXPECT_TRUE(PtInRegion(c.rgn, c.bounds.right - 1, cy));
    EXPECT_TRUE(PtInRegion(c.rgn, cx, c.bounds.top));
    EXPECT_TRUE(PtInRegion(c.rgn, cx, c.bounds.bottom - 1));
    DeleteObject(c.rgn);
  }
}

// Small corner ellipses of a window region (right and bottom one past the window, as callers
// pass them): 2 x 2 leaves the corners square, 3 x 3 and 4 x 4 cut exactly the corner pixel, 6 x 6
// a step of three pixels.
TEST_F(RegionApiTest, SmallRoundRectCornersCutWholePixels) {
  struct Case {
    int corner;
    std::vector<POINT> cut;  // the pixels missing from the top-left corner
  };
  const Case cases[] = {
      {2, {}},
      {3, {{0, 0}}},
      {4, {{0, 0}}},
      {6, {{0, 0}, {1, 0}, {0, 1}}},
  };
  // These local sizes hide the constants of the same name that the drawing tests use for the
  // bitmap.
  constexpr int kWidth = 30;
  constexpr int kHeight = 16;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.corner);
    // A round rectangle ends one pixel before the coordinates given, so 31 and 17 make a region of
    // 30 x 16 pixels.
    HRGN rgn = CreateRoundRectRgn(0, 0, kWidth + 1, kHeight + 1, c.corner, c.corner);
    int missing = 0;
    // A 4x4 block is enough: the largest cut in the table reaches no further than index 1.
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 4; ++x) {
        const bool expected_cut =
            std::any_of(c.cut.begin(), c.cut.end(), [&](POINT p) { return p.x == x && p.y == y; });
        EXPECT_EQ(!PtInRegion(rgn, x, y), expected_cut) << x << "," << y;
        // The other three corners mirror the first.
        EXPECT_EQ(!PtInRegion(rgn, kWidth - 1 - x, y), expected_cut) << x << "," << y;
        EXPECT_EQ(!PtInRegion(rgn, x, kHeight - 1 - y), expected_cut) << x << "," << y;
        EXPECT_EQ(!PtInRegion(rgn, kWidth - 1 - x, kHeight - 1 - y), expected_cut);
        // This counts the expected cuts, not the ones found, so the check after the loops guards
        // the table: a point listed twice or outside the block would make the numbers differ.
        missing += expected_cut;
      }
    }
    EXPECT_EQ(missing, static_cast<int>(c.cut.size()));
    DeleteObject(rgn);
  }
}

TEST_F(RegionApiTest, PolygonFillModes) {
  // A pentagram: its centre is outside with ALTERNATE and inside with WINDING.
  const POINT star[] = {{10, 0}, {16, 19}, {0, 7}, {20, 7}, {4, 19}};
  // The outline runs twice around the centre. ALTERNATE counts crossings, and an even number is
  // outside; WINDING takes any winding number other than zero as inside. The upper tip at (10, 3)
  // is enclosed once and so is inside even with ALTERNATE.
  HRGN alternate = CreatePolygonRgn(star, 5, ALTERNATE);
  HRGN winding = CreatePolygonRgn(star, 5, WINDING);
  EXPECT_FALSE(PtInRegion(alternate, 10, 10));
  EXPECT_TRUE(PtInRegion(winding, 10, 10));
  EXPECT_TRUE(PtInRegion(alternate, 10, 3));
  const POINT square[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  HRGN box_rgn = CreatePolygonRgn(square, 4, ALTERNATE);
  RECT box{};
  EXPECT_EQ(GetRgnBox(box_rgn, &box), SIMPLEREGION);
  EXPECT_EQ(box, (RECT{0, 0, 10, 10}));
  // 0 is neither fill mode, so no region is made.
  EXPECT_EQ(CreatePolygonRgn(square, 4, 0), nullptr);
  for (HRGN r : {alternate, winding, box_rgn})
    DeleteObject(r);
}

TEST_F(RegionApiTest, ClipRegionsCombine) {
  HBRUSH red = CreateSolidBrush(kRed);
  RECT all{0, 0, kWidth, kHeight};
  ASSERT_EQ(IntersectClipRect(dc_, 2, 2, 10, 10), SIMPLEREGION);
  ASSERT_EQ(ExcludeClipRect(dc_, 4, 4, 6, 6), COMPLEXREGION);
  FillRect(dc_, &all, red);
  // The clip is 8 x 8 pixels with a 2 x 2 hole.
  EXPECT_EQ(Count(kRed), 64 - 4);
  EXPECT_EQ(Pixel(4, 4), kWhite);
  RECT box{};
  EXPECT_EQ(GetClipBox(dc_, &box), COMPLEXREGION);
  EXPECT_EQ(box, (RECT{2, 2, 10, 10}));
  HRGN copy = CreateRectRgn(0, 0, 0, 0);
  // GetClipRgn returns 1 when it has copied a clip into the region given, and 0 when the DC has
  // none.
  EXPECT_EQ(GetClipRgn(dc_, copy), 1);
  EXPECT_FALSE(PtInRegion(copy, 4, 4));
  EXPECT_EQ(SelectClipRgn(dc_, nullptr), SIMPLEREGION);  // removes the clip
  EXPECT_EQ(GetClipRgn(dc_, copy), 0);
  EXPECT_EQ(GetClipBox(dc_, &box), SIMPLEREGION);
  EXPECT_EQ(box, all);
  DeleteObject(copy);
  DeleteObject(red);
}

TEST_F(RegionApiTest, ClipRegionIsInDeviceCoordinates) {
  HRGN clip = CreateRectRgn(0, 0, 4, 4);
  SetViewportOrgEx(dc_, 2, 2, nullptr);
  SelectClipRgn(dc_, clip);
  HBRUSH red = CreateSolidBrush(kRed);
  RECT r{0, 0, 10, 10};
  FillRect(dc_, &r, red);  // covers device (2,2)-(12,12)
  SetViewportOrgEx(dc_, 0, 0, nullptr);
  // The clip stays at device (0,0)-(4,4) and meets the fill in 2 x 2 pixels. Had it moved with the
  // origin, 4 x 4 = 16 pixels would be red.
  EXPECT_EQ(Count(kRed), 4);
  EXPECT_EQ(Pixel(2, 2), kRed);
  EXPECT_EQ(Pixel(3, 3), kRed);
  DeleteObject(clip);
  DeleteObject(red);
}

}  // namespace
}  // namespace win::testing_gdi
