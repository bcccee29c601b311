/*
 * Checks sets of pixels built from rectangles or rows: which points they contain, their bounding
 * box, and how they combine, move and compare. Right and bottom edges lie outside throughout, as
 * for a Windows RECT.
 */
#include "platform/base/region.h"

#include <gtest/gtest.h>

namespace win::detail {
namespace {

TEST(RegionTest, RectangleCoversLeftTopButNotRightBottom) {
  Region r(RECT{10, 20, 30, 40});
  EXPECT_TRUE(r.Contains(10, 20));
  EXPECT_TRUE(r.Contains(29, 39));
  EXPECT_FALSE(r.Contains(30, 20));
  EXPECT_FALSE(r.Contains(10, 40));
  EXPECT_EQ(r.Box(), (RECT{10, 20, 30, 40}));
}

TEST(RegionTest, EmptyRectangleMakesEmptyRegion) {
  EXPECT_TRUE(Region(RECT{5, 5, 5, 10}).IsEmpty());
  // Bottom 2 lies above top 10: an inverted rectangle is empty, and its edges are not swapped.
  EXPECT_TRUE(Region(RECT{5, 10, 8, 2}).IsEmpty());
  EXPECT_EQ(Region().Box(), RECT{});
}

// One operation on two rectangles, with points to test in the result. The box alone would not do:
// subtracting the middle of a square leaves its box unchanged.
struct CombineCase {
  const char* name;
  RECT a;
  RECT b;
  char op;  // '|', '&', '-', '^'
  std::vector<std::pair<POINT, bool>> probes;
  RECT box;
  friend void PrintTo(const CombineCase& c, std::ostream* os) { *os << c.name; }
};

class RegionCombineTest : public ::testing::TestWithParam<CombineCase> {};

// Applies the case's operator, then compares each probe and the box. In the xor case the shared
// columns 5 to 9 drop out, so (9, 4) is outside and (10, 4) inside, while the box spans 0 to 15.
TEST_P(RegionCombineTest, ProbesAndBox) {
  const CombineCase& c = GetParam();
  Region a(c.a), b(c.b), r;
  switch (c.op) {
    case '|': r = a.Union(b); break;
    case '&': r = a.Intersect(b); break;
    case '-': r = a.Subtract(b); break;
    case '^': r = a.Xor(b); break;
  }
  for (const auto& [pt, inside] : c.probes) {
    EXPECT_EQ(r.Contains(pt.x, pt.y), inside) << c.name << " at " << pt.x << "," << pt.y;
  }
  EXPECT_EQ(r.Box(), c.box) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RegionCombineTest,
    ::testing::Values(
        CombineCase{"union", {0, 0, 10, 10}, {5, 5, 15, 15}, '|',
                    {{{0, 0}, true}, {{14, 14}, true}, {{12, 2}, false}, {{2, 12}, false}},
                    {0, 0, 15, 15}},
        CombineCase{"intersect", {0, 0, 10, 10}, {5, 5, 15, 15}, '&',
                    {{{5, 5}, true}, {{9, 9}, true}, {{4, 5}, false}, {{10, 10}, false}},
                    {5, 5, 10, 10}},
        CombineCase{"subtract hole", {0, 0, 10, 10}, {3, 3, 6, 6}, '-',
                    {{{2, 2}, true}, {{3, 3}, false}, {{5, 5}, false}, {{6, 6}, true}},
                    {0, 0, 10, 10}},
        CombineCase{"xor", {0, 0, 10, 10}, {5, 0, 15, 10}, '^',
                    {{{4, 4}, true}, {{5, 4}, false}, {{9, 4}, false}, {{10, 4}, true}},
                    {0, 0, 15, 10}},
        CombineCase{"disjoint intersect", {0, 0, 5, 5}, {5, 5, 9, 9}, '&', {{{4, 4}, false}},
                    {0, 0, 0, 0}}),
    [](const auto& info) {
      std::string n = info.param.name;
      // GoogleTest allows no spaces in test names, so "subtract hole" becomes "subtract_hole".
      for (char& ch : n) {
        if (ch == ' ') ch = '_';
      }
      return n;
    });

// Equality must depend on the pixels alone: a square joined from two halves, stacked or side by
// side, has to end up the same as one made whole.
TEST(RegionTest, EqualPixelSetsCompareEqualWhateverTheirHistory) {
  Region whole(RECT{0, 0, 10, 10});
  Region halves = Region(RECT{0, 0, 10, 5}).Union(Region(RECT{0, 5, 10, 10}));
  Region columns = Region(RECT{0, 0, 4, 10}).Union(Region(RECT{4, 0, 10, 10}));
  EXPECT_EQ(whole, halves);
  EXPECT_EQ(whole, columns);
  EXPECT_TRUE(whole.IsRectangle());
}

TEST(RegionTest, OffsetMovesEveryBand) {
  Region r = Region(RECT{0, 0, 2, 2}).Union(Region(RECT{4, 4, 6, 6}));
  r.Offset(10, -4);
  // The squares move to {10, -4, 12, -2} and {14, 0, 16, 2}, so (15, 1) lies in the second;
  // negative coordinates are allowed.
  EXPECT_TRUE(r.Contains(10, -4));
  EXPECT_TRUE(r.Contains(15, 1));
  EXPECT_FALSE(r.Contains(0, 0));
  EXPECT_EQ(r.Rects().size(), 2u);
}

TEST(RegionTest, FromRowsMergesOverlappingSpansAndEqualRows) {
  // The first list is row 3. Its spans merge to {0, 6}, the same as row 4, so the two rows share a
  // band; row 5 differs and makes the second. Three rows from 3 put the box's bottom at 6.
  Region r = Region::FromRows(3, {{{0, 4}, {2, 6}}, {{0, 6}}, {{1, 2}}});
  EXPECT_EQ(r.Bands().size(), 2u);
  EXPECT_TRUE(r.Contains(5, 4));
  EXPECT_FALSE(r.Contains(0, 5));
  EXPECT_EQ(r.Box(), (RECT{0, 3, 6, 6}));
}

TEST(RegionTest, IntersectsRect) {
  Region ring = Region(RECT{0, 0, 10, 10}).Subtract(Region(RECT{2, 2, 8, 8}));
  // This rectangle lies wholly in the hole, so a test against the bounding box alone would wrongly
  // report a hit.
  EXPECT_FALSE(ring.Intersects(RECT{3, 3, 7, 7}));
  EXPECT_TRUE(ring.Intersects(RECT{1, 1, 3, 3}));
}

}  // namespace
}  // namespace win::detail
