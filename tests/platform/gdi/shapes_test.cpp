/*
 * Checks what lines, rectangles, ellipses and polygons paint, pixel by pixel. A test chooses a pen
 * and brush with UsePen and UseBrush, draws on the fixture's memory DC, and compares single
 * pixels, whole rows (Row) or the number of pixels of one colour (Count). The helpers delete the
 * pen or brush they replace, and TearDown deletes the last ones, so a test can switch tools in a
 * loop without cleaning up. The expectations rest on two conventions: a line leaves out its end
 * point, and a box leaves out its right and bottom edges.
 */
#include <string>

#include "tests/platform/gdi/gdi_fixture.h"

namespace win::testing_gdi {
namespace {

class ShapesTest : public MemoryDcTest {
 protected:
  void UsePen(int style, int width, COLORREF color) {
    // The new pen is selected first because a pen still in the DC can't be deleted. The stock pen
    // is left alone; any other previous pen is taken to come from an earlier UsePen and is freed.
    HPEN pen = CreatePen(style, width, color);
    HGDIOBJ old = SelectObject(dc_, pen);
    if (old != GetStockObject(BLACK_PEN))
      DeleteObject(old);
  }
  void UseBrush(COLORREF color) {
    HGDIOBJ old = SelectObject(dc_, CreateSolidBrush(color));
    if (old != GetStockObject(WHITE_BRUSH))
      DeleteObject(old);
  }
  void TearDown() override {
    // Selecting the stock object hands back the test's own one, now free to be deleted. If the
    // test never changed it, a stock object comes back, and deleting that has no effect. The base
    // class goes last because these calls still need dc_.
    DeleteObject(SelectObject(dc_, GetStockObject(BLACK_PEN)));
    DeleteObject(SelectObject(dc_, GetStockObject(WHITE_BRUSH)));
    MemoryDcTest::TearDown();
  }
  // The pixels of row y from x0 to x1 (exclusive) as '#' for colour, '.' otherwise.
  std::string Row(int y, int x0, int x1, COLORREF color) const {
    std::string out;
    for (int x = x0; x < x1; ++x)
      out += Pixel(x, y) == color ? '#' : '.';
    return out;
  }
};

TEST_F(ShapesTest, LineToLeavesOutItsLastPixel) {
  struct Case {
    const char* name;
    POINT from;
    POINT to;
    POINT first;
    POINT last_drawn;
    int count;
  };
  // The number of pixels is the longer of the two distances: the steep line goes 2 across and 8
  // down, so it has 8. In the last case nothing is drawn, and the (-1, -1) points are not looked
  // at.
  const Case cases[] = {
      {"right", {2, 2}, {8, 2}, {2, 2}, {7, 2}, 6},
      {"left", {8, 2}, {2, 2}, {8, 2}, {3, 2}, 6},
      {"down", {4, 1}, {4, 6}, {4, 1}, {4, 5}, 5},
      {"diagonal", {1, 1}, {5, 5}, {1, 1}, {4, 4}, 4},
      {"steep", {10, 0}, {12, 8}, {10, 0}, {12, 7}, 8},
      {"zero length", {3, 3}, {3, 3}, {-1, -1}, {-1, -1}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Clear(kWhite);
    MoveToEx(dc_, c.from.x, c.from.y, nullptr);
    ASSERT_TRUE(LineTo(dc_, c.to.x, c.to.y));
    EXPECT_EQ(Count(kBlack), c.count);
    EXPECT_EQ(Pixel(c.to.x, c.to.y), kWhite);
    if (c.count > 0) {
      EXPECT_EQ(Pixel(c.first.x, c.first.y), kBlack);
      EXPECT_EQ(Pixel(c.last_drawn.x, c.last_drawn.y), kBlack);
    }
    POINT position{};
    GetCurrentPositionEx(dc_, &position);
    // The position moves to the end point although its pixel is not drawn, so a following LineTo
    // starts with that pixel.
    EXPECT_EQ(position, c.to);
  }
}

TEST_F(ShapesTest, PenStyles) {
  struct Case {
    const char* name;
    int style;
    int width;
    int bk_mode;
    std::string row;  // pixels 0..29 of the line drawn from x=0 to x=30
  };
  const std::string solid(30, '#');
  // The patterns repeat along the line: a dash is 18 on and 6 off, a dot 3 on and 3 off, and dash
  // dot 9 on, 6 off, 3 on, 6 off. That last one takes 24 pixels, so the final 6 of the 30 begin
  // the next dash. A pen wider than one pixel ignores the pattern.
  const Case cases[] = {
      {"solid", PS_SOLID, 1, TRANSPARENT, solid},
      {"dash", PS_DASH, 1, TRANSPARENT, std::string(18, '#') + "......" + "######"},
      {"dot", PS_DOT, 1, TRANSPARENT, "###...###...###...###...###..."},
      {"dash dot", PS_DASHDOT, 1, TRANSPARENT, "#########......###......######"},
      {"null", PS_NULL, 1, TRANSPARENT, std::string(30, '.')},
      {"wide dash draws solid", PS_DASH, 2, TRANSPARENT, solid},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Clear(kWhite);
    UsePen(c.style, c.width, kBlack);
    SetBkMode(dc_, c.bk_mode);
    MoveToEx(dc_, 0, 5, nullptr);
    LineTo(dc_, 30, 5);
    EXPECT_EQ(Row(5, 0, 30, kBlack), c.row);
  }
}

TEST_F(ShapesTest, OpaqueBackgroundFillsDashGaps) {
  UsePen(PS_DOT, 1, kBlack);
  SetBkMode(dc_, OPAQUE);
  SetBkColor(dc_, kRed);
  MoveToEx(dc_, 0, 0, nullptr);
  LineTo(dc_, 12, 0);
  // The gaps take the background colour, so the two rows complement each other.
  EXPECT_EQ(Row(0, 0, 12, kBlack), "###...###...");
  EXPECT_EQ(Row(0, 0, 12, kRed), "...###...###");
}

TEST_F(ShapesTest, WidePenCoversItsWidthAcrossTheLine) {
  UsePen(PS_SOLID, 3, kBlack);
  MoveToEx(dc_, 5, 10, nullptr);
  LineTo(dc_, 20, 10);
  // Three pixels wide means one on either side of y = 10. x = 12 is far enough from both ends to
  // keep their shape out of it.
  for (int y : {9, 10, 11})
    EXPECT_EQ(Pixel(12, y), kBlack) << y;
  EXPECT_EQ(Pixel(12, 8), kWhite);
  EXPECT_EQ(Pixel(12, 12), kWhite);
}

TEST_F(ShapesTest, XorPenTwiceRestores) {
  Clear(kGreen);
  UsePen(PS_SOLID, 1, kWhite);
  SetROP2(dc_, R2_XORPEN);
  for (int i = 0; i < 2; ++i) {
    MoveToEx(dc_, 0, 3, nullptr);
    LineTo(dc_, 10, 3);
    if (i == 0) {
      // Green xor white turns each channel around and gives magenta; the second pass turns it
      // back.
      EXPECT_EQ(Pixel(4, 3), RGB(255, 0, 255));
    }
  }
  EXPECT_EQ(Count(kGreen), kWidth * kHeight);
}

TEST_F(ShapesTest, MixModes) {
  // The bits of these two values meet in all four combinations: 1 with 1, 1 with 0, 0 with 1 and 0
  // with 0. One drawn pixel therefore tells the 16 modes apart; R2_XORPEN, for example, gives
  // 0x3C.
  const int p = 0xF0, d = 0xCC;
  struct Case {
    int rop2;
    int expected;  // every channel
  };
  const Case cases[] = {
      {R2_BLACK, 0},
      {R2_NOTMERGEPEN, ~(p | d)},
      {R2_MASKNOTPEN, ~p & d},
      {R2_NOTCOPYPEN, ~p},
      {R2_MASKPENNOT, p & ~d},
      {R2_NOT, ~d},
      {R2_XORPEN, p ^ d},
      {R2_NOTMASKPEN, ~(p & d)},
      {R2_MASKPEN, p & d},
      {R2_NOTXORPEN, ~(p ^ d)},
      {R2_NOP, d},
      {R2_MERGENOTPEN, ~p | d},
      {R2_COPYPEN, p},
      {R2_MERGEPENNOT, p | ~d},
      {R2_MERGEPEN, p | d},
      {R2_WHITE, 0xFF},
  };
  UsePen(PS_SOLID, 1, RGB(p, p, p));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rop2);
    Clear(RGB(d, d, d));
    SetROP2(dc_, c.rop2);
    MoveToEx(dc_, 0, 0, nullptr);
    LineTo(dc_, 4, 0);
    // ~ also sets the bits above the channel: ~0xF0 is 0xFFFFFF0F as an int, and the mask leaves
    // 0x0F.
    int v = c.expected & 0xFF;
    EXPECT_EQ(Pixel(2, 0), RGB(v, v, v));
    EXPECT_EQ(Pixel(4, 0), RGB(d, d, d));
  }
}

TEST_F(ShapesTest, RectangleEdges) {
  struct Case {
    const char* name;
    int pen_style;
    int pen_width;
    RECT outline;   // pixels in pen colour: the ring of this box
    RECT interior;  // pixels in brush colour
  };
  // The same box, 8 x 6, is drawn with different pens. A 3-pixel pen is centred on the edge
  // pixels, so it reaches one pixel outside, to (3, 3)-(13, 11), and leaves 4 x 2 inside.
  // PS_INSIDEFRAME keeps its two pixels within the box. Without a pen the fill stops one pixel
  // short on the right and bottom.
  const Case cases[] = {
      {"one pixel pen", PS_SOLID, 1, {4, 4, 12, 10}, {5, 5, 11, 9}},
      {"null pen fills one less", PS_NULL, 1, {0, 0, 0, 0}, {4, 4, 11, 9}},
      {"inside frame", PS_INSIDEFRAME, 2, {4, 4, 12, 10}, {6, 6, 10, 8}},
      {"wide pen centred", PS_SOLID, 3, {3, 3, 13, 11}, {6, 6, 10, 8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Clear(kWhite);
    UsePen(c.pen_style, c.pen_width, kBlue);
    UseBrush(kRed);
    ASSERT_TRUE(Rectangle(dc_, 4, 4, 12, 10));
    RECT i = c.interior;
    EXPECT_EQ(Count(kRed), (i.right - i.left) * (i.bottom - i.top));
    EXPECT_EQ(Pixel(i.left, i.top), kRed);
    EXPECT_EQ(Pixel(i.right - 1, i.bottom - 1), kRed);
    RECT o = c.outline;
    if (o.right > o.left) {
      EXPECT_EQ(Pixel(o.left, o.top), kBlue);
      EXPECT_EQ(Pixel(o.right - 1, o.bottom - 1), kBlue);
      EXPECT_EQ(Pixel(o.right, o.bottom - 1), kWhite);
      EXPECT_EQ(Pixel(o.right - 1, o.bottom), kWhite);
      // The ring is the outline box less the interior: 8 * 6 - 6 * 4 = 24 for the one-pixel pen,
      // 10 * 8 - 4 * 2 = 72 for the wide one.
      int ring = (o.right - o.left) * (o.bottom - o.top) - (i.right - i.left) * (i.bottom - i.top);
      EXPECT_EQ(Count(kBlue), ring);
    } else {
      EXPECT_EQ(Count(kBlue), 0);
    }
  }
}

TEST_F(ShapesTest, DashedRectangleRunsItsPatternAroundTheCorners) {
  UsePen(PS_DOT, 1, kBlack);
  SetBkMode(dc_, TRANSPARENT);
  SelectObject(dc_, GetStockObject(NULL_BRUSH));
  Rectangle(dc_, 0, 0, 8, 5);
  // The pattern runs clockwise from the top left corner without starting again: the second dot
  // takes x = 6 and 7 and then (7, 1), and its gap begins at (7, 2).
  EXPECT_EQ(Row(0, 0, 8, kBlack), "###...##");
  EXPECT_EQ(Pixel(7, 1), kBlack);  // the dot turns the corner
  EXPECT_EQ(Pixel(7, 2), kWhite);
}

TEST_F(ShapesTest, EllipseAndRoundRectAreSymmetric) {
  struct Case {
    const char* name;
    int pen_width;
    bool round_rect;
    RECT r;
  };
  const Case cases[] = {
      {"ellipse", 1, false, {2, 2, 22, 16}},
      {"odd ellipse", 1, false, {3, 1, 18, 20}},
      {"wide ellipse", 3, false, {4, 4, 20, 18}},
      {"round rect", 1, true, {1, 2, 25, 20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Clear(kWhite);
    UsePen(PS_SOLID, c.pen_width, kBlue);
    UseBrush(kRed);
    if (c.round_rect) {
      RoundRect(dc_, c.r.left, c.r.top, c.r.right, c.r.bottom, 8, 6);
    } else {
      Ellipse(dc_, c.r.left, c.r.top, c.r.right, c.r.bottom);
    }
    // Left plus right less one is kept undivided so that a centre between two pixels stays exact:
    // for 2 to 22 it is 23, and x = 2 pairs with 21.
    int cx2 = c.r.left + c.r.right - 1;  // twice the centre
    int cy2 = c.r.top + c.r.bottom - 1;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        int mx = cx2 - x;
        int my = cy2 - y;
        // The mirror of a pixel far from the shape may fall outside the bitmap, where there is
        // nothing to compare.
        if (mx < 0 || mx >= kWidth || my < 0 || my >= kHeight)
          continue;
        ASSERT_EQ(Pixel(x, y), Pixel(mx, y)) << x << "," << y;
        ASSERT_EQ(Pixel(x, y), Pixel(x, my)) << x << "," << y;
      }
    }
    EXPECT_EQ(Pixel(c.r.left, c.r.top), kWhite);  // the corner is cut
    // A wide pen reaches pen_width / 2 pixels past the box: with width 3 and right = 20 the last
    // one is x = 20, so x = 21 must be white.
    EXPECT_EQ(Pixel(c.r.right + c.pen_width / 2, (c.r.top + c.r.bottom) / 2), kWhite);
    EXPECT_EQ(Pixel(cx2 / 2, cy2 / 2), kRed);
    EXPECT_GT(Count(kBlue), 0);
  }
}

TEST_F(ShapesTest, EllipseTouchesItsBoundsExceptRightAndBottom) {
  UsePen(PS_SOLID, 1, kBlue);
  Ellipse(dc_, 2, 2, 12, 10);
  EXPECT_EQ(Pixel(2, 5), kBlue);
  EXPECT_EQ(Pixel(11, 5), kBlue);
  EXPECT_EQ(Pixel(6, 2), kBlue);
  EXPECT_EQ(Pixel(6, 9), kBlue);
  EXPECT_EQ(Pixel(12, 5), kWhite);
  EXPECT_EQ(Pixel(6, 10), kWhite);
}

TEST_F(ShapesTest, PolygonFillsAndOutlines) {
  UsePen(PS_SOLID, 1, kBlue);
  UseBrush(kRed);
  const POINT triangle[] = {{2, 2}, {20, 2}, {2, 20}};
  ASSERT_TRUE(Polygon(dc_, triangle, 3));
  EXPECT_EQ(Pixel(2, 2), kBlue);
  EXPECT_EQ(Pixel(10, 2), kBlue);
  // This pixel lies on the side from the last point back to the first, which Polygon draws by
  // itself.
  EXPECT_EQ(Pixel(2, 10), kBlue);
  EXPECT_EQ(Pixel(5, 5), kRed);
  EXPECT_EQ(Pixel(15, 15), kWhite);
  EXPECT_FALSE(Polygon(dc_, triangle, 1));
}

TEST_F(ShapesTest, PolylineLeavesOutOnlyTheFinalPixel) {
  const POINT path[] = {{1, 1}, {6, 1}, {6, 6}};
  ASSERT_TRUE(Polyline(dc_, path, 3));
  EXPECT_EQ(Pixel(6, 1), kBlack);
  EXPECT_EQ(Pixel(6, 5), kBlack);
  EXPECT_EQ(Pixel(6, 6), kWhite);
  // Two sides of 5 pixels each. The corner (6, 1) is left out by the first side but drawn as the
  // start of the second.
  EXPECT_EQ(Count(kBlack), 10);
}

TEST_F(ShapesTest, FarAwayEndsAreClippedWithoutWalkingThem) {
  // The ends are four billion pixels apart, more than a 32-bit int can hold, so the distance needs
  // a wider type and the line must be cut to the bitmap before it is stepped along.
  MoveToEx(dc_, -2000000000, 5, nullptr);
  ASSERT_TRUE(LineTo(dc_, 2000000000, 5));
  EXPECT_EQ(Row(5, 0, kWidth, kBlack), std::string(kWidth, '#'));
  // A dashed line that starts outside keeps its pattern's phase.
  UsePen(PS_DOT, 1, kBlack);
  SetBkMode(dc_, TRANSPARENT);
  MoveToEx(dc_, -3, 0, nullptr);
  LineTo(dc_, 12, 0);
  // The first dot falls on x = -3 to -1, so the visible part opens with the gap.
  EXPECT_EQ(Row(0, 0, 9, kBlack), "...###...");
  // Extreme coordinates with a viewport offset neither overflow nor draw.
  SetViewportOrgEx(dc_, 1000, 1000, nullptr);
  RECT huge{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
  HBRUSH red = CreateSolidBrush(kRed);
  EXPECT_TRUE(FillRect(dc_, &huge, red));
  EXPECT_EQ(Pixel(0, 0), kRed);
  // The left edge alone passes the int range once the origin is added: 2147483642 + 1000.
  EXPECT_TRUE(PatBlt(dc_, INT32_MAX - 5, 0, INT32_MAX, 10, BLACKNESS));
  EXPECT_TRUE(BitBlt(dc_, INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, dc_, 0, 0, SRCCOPY));
  DeleteObject(red);
}

TEST_F(ShapesTest, ViewportOriginMovesDrawing) {
  SetViewportOrgEx(dc_, 10, 5, nullptr);
  MoveToEx(dc_, 0, 0, nullptr);
  LineTo(dc_, 3, 0);
  // Pixel reads device positions: logical (0, 0) lands on (10, 5), and the three pixels end at x =
  // 12.
  EXPECT_EQ(Pixel(10, 5), kBlack);
  EXPECT_EQ(Pixel(12, 5), kBlack);
  EXPECT_EQ(Pixel(0, 0), kWhite);
}

}  // namespace
}  // namespace win::testing_gdi
