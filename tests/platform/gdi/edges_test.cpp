/*
 * Checks the drawing of control parts, namely edges, focus rectangles and frame controls, and the
 * translation of OLE colours. The drawing tests paint a known background, draw into a fixed
 * rectangle and probe single pixels against GetSysColor, so they follow whatever system colours
 * are in force. One test compares the count of live GDI objects before and after a series of
 * drawing calls. The OLE test needs no DC and runs without the fixture.
 */
#include "platform/gdi/gdi_object.h"
#include "tests/platform/gdi/gdi_fixture.h"

namespace win::testing_gdi {
namespace {

using EdgesTest = MemoryDcTest;

TEST_F(EdgesTest, DrawEdgeRings) {
  struct Case {
    const char* name;
    UINT edge;
    int outer_top_left, outer_bottom_right, inner_top_left, inner_bottom_right;
  };
  // The four colours are for the outer ring's top-left and bottom-right lines, then the same for
  // the inner ring. Sunken is not raised with its sides swapped: its outer top-left is the shadow
  // colour and the dark shadow lies inside.
  const Case cases[] = {
      {"raised", EDGE_RAISED, COLOR_3DLIGHT, COLOR_3DDKSHADOW, COLOR_3DHIGHLIGHT, COLOR_3DSHADOW},
      {"sunken", EDGE_SUNKEN, COLOR_3DSHADOW, COLOR_3DHIGHLIGHT, COLOR_3DDKSHADOW, COLOR_3DLIGHT},
      {"etched", EDGE_ETCHED, COLOR_3DSHADOW, COLOR_3DHIGHLIGHT, COLOR_3DHIGHLIGHT, COLOR_3DSHADOW},
      {"bump", EDGE_BUMP, COLOR_3DLIGHT, COLOR_3DDKSHADOW, COLOR_3DDKSHADOW, COLOR_3DLIGHT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Red serves as a background that shows which pixels DrawEdge left alone.
    Clear(kRed);
    RECT r{2, 2, 12, 10};
    ASSERT_TRUE(DrawEdge(dc_, &r, c.edge, BF_RECT | BF_ADJUST));
    // Two one-pixel rings take 2 from each side, so BF_ADJUST turns {2, 2, 12, 10} into {4, 4, 10,
    // 8}.
    EXPECT_EQ(r, (RECT{4, 4, 10, 8}));
    EXPECT_EQ(Pixel(2, 2), GetSysColor(c.outer_top_left));
    EXPECT_EQ(Pixel(11, 9), GetSysColor(c.outer_bottom_right));
    EXPECT_EQ(Pixel(11, 2), GetSysColor(c.outer_bottom_right));  // shared corners go to the
    EXPECT_EQ(Pixel(2, 9), GetSysColor(c.outer_bottom_right));   // bottom and right lines
    EXPECT_EQ(Pixel(3, 3), GetSysColor(c.inner_top_left));
    EXPECT_EQ(Pixel(10, 8), GetSysColor(c.inner_bottom_right));
    EXPECT_EQ(Pixel(4, 4), kRed);  // no BF_MIDDLE
    EXPECT_EQ(Pixel(12, 10), kRed);
  }
}

TEST_F(EdgesTest, DrawEdgeSidesMiddleAndFlat) {
  RECT r{0, 0, 10, 10};
  // Without BF_ADJUST r keeps its value and can be used again below. BDR_SUNKENOUTER draws a
  // single ring, here just its bottom line in row 9.
  ASSERT_TRUE(DrawEdge(dc_, &r, BDR_SUNKENOUTER, BF_BOTTOM | BF_MIDDLE));
  EXPECT_EQ(Pixel(5, 9), GetSysColor(COLOR_3DHIGHLIGHT));
  EXPECT_EQ(Pixel(0, 0), GetSysColor(COLOR_3DFACE));  // no top or left line: middle reaches
  Clear(kWhite);
  // BF_FLAT replaces the light and dark pairs with one colour per ring: shadow outside, face
  // inside. (1, 1) lies on the inner ring.
  ASSERT_TRUE(DrawEdge(dc_, &r, EDGE_RAISED, BF_RECT | BF_FLAT));
  EXPECT_EQ(Pixel(0, 0), GetSysColor(COLOR_3DSHADOW));
  EXPECT_EQ(Pixel(9, 9), GetSysColor(COLOR_3DSHADOW));
  EXPECT_EQ(Pixel(1, 1), GetSysColor(COLOR_3DFACE));
  EXPECT_FALSE(DrawEdge(nullptr, &r, EDGE_RAISED, BF_RECT));
}

TEST_F(EdgesTest, DrawFocusRectTwiceRestoresThePixels) {
  // Gives row 3 varied colours, so the restore is also tested where the left and right borders
  // cross it, at columns 1 and 14. None of these colours is white, which the count below depends
  // on.
  for (int x = 0; x < kWidth; ++x)
    SetPixel(dc_, x, 3, RGB(x * 7, 100, 200));
  RECT r{1, 1, 15, 9};
  ASSERT_TRUE(DrawFocusRect(dc_, &r));
  EXPECT_EQ(Pixel(1, 1), kBlack);  // dotted: every other border pixel inverted
  EXPECT_EQ(Pixel(2, 1), kWhite);
  EXPECT_EQ(Pixel(3, 1), kBlack);
  EXPECT_EQ(Pixel(5, 5), kWhite);  // inside untouched
  // Inverting the same dots again must give back the old pixels; callers erase a focus rectangle
  // this way.
  ASSERT_TRUE(DrawFocusRect(dc_, &r));
  // All rows but the coloured one are white again: 32 * 23 = 736 pixels.
  EXPECT_EQ(Count(kWhite), kWidth * (kHeight - 1));
  for (int x = 0; x < kWidth; ++x)
    EXPECT_EQ(Pixel(x, 3), RGB(x * 7, 100, 200));
}

TEST_F(EdgesTest, DrawFrameControlKinds) {
  struct Case {
    const char* name;
    UINT type;
    UINT state;
    POINT probe;
    COLORREF expected;
  };
  // Probes fall in a 20 x 20 rectangle: (0, 0) and (19, 19) are its outermost pixels, (10, 10) is
  // inside the check box or its mark, and (10, 9) is inside the arrow. The menu check expects
  // white at the corner because its background is painted too.
  const Case cases[] = {
      {"push button face", DFC_BUTTON, DFCS_BUTTONPUSH, {10, 10}, GetSysColor(COLOR_3DFACE)},
      {"push button edge", DFC_BUTTON, DFCS_BUTTONPUSH, {19, 19}, GetSysColor(COLOR_3DDKSHADOW)},
      {"pushed edge",
       DFC_BUTTON,
       DFCS_BUTTONPUSH | DFCS_PUSHED,
       {0, 0},
       GetSysColor(COLOR_3DDKSHADOW)},
      {"check box", DFC_BUTTON, DFCS_BUTTONCHECK, {10, 10}, GetSysColor(COLOR_WINDOW)},
      {"checked box",
       DFC_BUTTON,
       DFCS_BUTTONCHECK | DFCS_CHECKED,
       {10, 10},
       GetSysColor(COLOR_WINDOWTEXT)},
      {"combo arrow", DFC_SCROLL, DFCS_SCROLLCOMBOBOX, {10, 9}, GetSysColor(COLOR_BTNTEXT)},
      {"inactive arrow",
       DFC_SCROLL,
       DFCS_SCROLLDOWN | DFCS_INACTIVE,
       {10, 9},
       GetSysColor(COLOR_3DSHADOW)},
      {"menu check", DFC_MENU, DFCS_MENUCHECK, {0, 0}, kWhite},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // No case expects red at its probe by name, so a call that draws nothing is noticed as long as
    // no system colour in the table is pure red.
    Clear(kRed);
    RECT r{0, 0, 20, 20};
    ASSERT_TRUE(DrawFrameControl(dc_, &r, c.type, c.state));
    EXPECT_EQ(Pixel(c.probe.x, c.probe.y), c.expected);
    EXPECT_EQ(Pixel(20, 20), kRed);
  }
  RECT r{0, 0, 20, 20};
  // 9 is not one of the DFC_ control kinds, so the call must fail.
  EXPECT_FALSE(DrawFrameControl(dc_, &r, 9, 0));
}

TEST_F(EdgesTest, DrawingLeavesNoObjectsBehind) {
  // Taken after SetUp, so the fixture's own DC and bitmap are in both counts and cancel out.
  const std::size_t before = detail::GdiObjectCount();
  RECT r{0, 0, 20, 20};
  const UINT states[][2] = {{DFC_BUTTON, DFCS_BUTTONPUSH},
                            {DFC_BUTTON, DFCS_BUTTONRADIO | DFCS_CHECKED},
                            {DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED},
                            {DFC_SCROLL, DFCS_SCROLLLEFT},
                            {DFC_CAPTION, DFCS_CAPTIONRESTORE},
                            {DFC_MENU, DFCS_MENUBULLET}};
  // Results are ignored here, as this test looks at the object count alone. A brush, pen or region
  // left behind by a call would raise it.
  for (const auto& s : states)
    DrawFrameControl(dc_, &r, s[0], s[1]);
  DrawEdge(dc_, &r, EDGE_BUMP, BF_RECT | BF_MIDDLE);
  DrawFocusRect(dc_, &r);
  EXPECT_EQ(detail::GdiObjectCount(), before);
}

TEST(OleColourTest, Translation) {
  struct Case {
    OLE_COLOR in;
    HRESULT result;
    COLORREF out;
  };
  // A top byte of 0 marks a plain RGB value and 0x80 a system colour index. Index 200 is out of
  // range, and 0x01000003 is a palette index, which cannot be resolved with the null palette
  // passed below.
  const Case cases[] = {
      {0x00123456, S_OK, 0x00123456},
      {0x80000000 | COLOR_BTNFACE, S_OK, GetSysColor(COLOR_BTNFACE)},
      {0x80000000 | COLOR_WINDOWTEXT, S_OK, GetSysColor(COLOR_WINDOWTEXT)},
      {0x80000000 | 200, E_INVALIDARG, 0xDEAD},
      {0xFFFFFFFF, E_INVALIDARG, 0xDEAD},
      {0x01000003, E_INVALIDARG, 0xDEAD},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    // Set to a marker before the call, so the failing cases also prove that the output is left
    // unwritten.
    COLORREF out = 0xDEAD;
    EXPECT_EQ(OleTranslateColor(c.in, nullptr, &out), c.result);
    EXPECT_EQ(out, c.out);
  }
}

}  // namespace
}  // namespace win::testing_gdi
