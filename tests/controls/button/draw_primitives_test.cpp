/*
 * Draws gradients, lines, rectangles, fills and corner pixels into a MemoryCanvas and reads single
 * pixels back. Most canvases start in a loud paper colour, so a pixel that still has it was not
 * painted. The gradient tests fix how many entries a ramp has and which entry a pixel gets,
 * including one-entry, empty and clipped blocks. The last test draws its shapes over one another,
 * so the order of its calls matters.
 */
#include "controls/button/draw_primitives.h"

#include <gtest/gtest.h>

#include "memory_canvas.h"
#include "platform/testing/layer_test.h"

namespace button {
namespace {

using testing::MemoryCanvas;
using win::RGB;

constexpr win::COLORREF kPaper = RGB(255, 0, 255);
constexpr win::COLORREF kFrom = RGB(0, 0, 0);
// These channels divide evenly by the 3, 2 and 5 steps between entries that the direction cases
// need, so the expected colours are exact and don't depend on rounding.
constexpr win::COLORREF kTo = RGB(90, 180, 240);

class DrawPrimitivesTest : public win::testing::LayerTest {};

TEST_F(DrawPrimitivesTest, GradientDirectionsPlaceTheRampAsDescribed) {
  struct Probe {
    int x, y;
    win::COLORREF expected;
  };
  struct Case {
    GradientDirection direction;
    std::vector<Probe> probes;
  };
  // A 4 x 3 block at (1, 1). Horizontal ramp of 4 steps of (30, 60, 80); vertical of 3 steps of
  // (45, 90, 120); diagonal of 6 steps of (18, 36, 48).
  const Case cases[] = {
      {GradientDirection::kHorizontal,
       {{1, 1, kFrom}, {2, 3, RGB(30, 60, 80)}, {4, 2, kTo}, {0, 1, kPaper}, {5, 1, kPaper}}},
      {GradientDirection::kVertical,
       {{1, 1, kFrom}, {4, 2, RGB(45, 90, 120)}, {2, 3, kTo}, {1, 0, kPaper}, {1, 4, kPaper}}},
      {GradientDirection::kDiagonalDown,
       {{1, 1, kFrom}, {4, 3, kTo}, {2, 2, RGB(36, 72, 96)}, {4, 1, RGB(54, 108, 144)}}},
      {GradientDirection::kDiagonalUp,
       {{1, 3, kFrom}, {4, 1, kTo}, {1, 1, RGB(36, 72, 96)}, {4, 3, RGB(54, 108, 144)}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.direction));
    // A 6 x 5 canvas leaves a one-pixel border round the 4 x 3 block, which lets the paper probes
    // catch a ramp that spills over an edge. On the diagonals the entry is the sum of both
    // offsets: (2, 2) is 1 + 1 = 2, giving 2 x (18, 36, 48) = (36, 72, 96). The upward diagonal
    // counts rows from the bottom.
    MemoryCanvas canvas(6, 5, kPaper);
    DrawGradient(canvas.dc(), 1, 1, 4, 3, kFrom, kTo, c.direction);
    for (const Probe& p : c.probes)
      EXPECT_EQ(canvas.Pixel(p.x, p.y), p.expected) << "at " << p.x << "," << p.y;
  }
}

TEST_F(DrawPrimitivesTest, SquareDiagonalHasTheMiddleEntryOnItsAntiDiagonal) {
  MemoryCanvas canvas(5, 5);
  DrawGradient(canvas.dc(), 0, 0, 5, 5, RGB(0, 0, 0), RGB(160, 80, 240),
               GradientDirection::kDiagonalDown);
  // 9 entries; the anti-diagonal x + y = 4 is entry 4 of 8.
  for (int x = 0; x < 5; ++x)
    EXPECT_EQ(canvas.Pixel(x, 4 - x), RGB(80, 40, 120));
  EXPECT_EQ(canvas.Pixel(0, 0), RGB(0, 0, 0));
  EXPECT_EQ(canvas.Pixel(4, 4), RGB(160, 80, 240));
}

TEST_F(DrawPrimitivesTest, OneEntryGradientUsesHalvedEndsAndEmptyBlocksDrawNothing) {
  MemoryCanvas canvas(4, 4, kPaper);
  // With one entry there is no ramp to divide. Halving each end before adding gives 100 + 50 = 150
  // for red, and 25 + 25 = 50 for blue although both ends are 51.
  DrawGradient(canvas.dc(), 0, 0, 1, 3, RGB(200, 100, 51), RGB(100, 50, 51),
               GradientDirection::kHorizontal);
  DrawGradient(canvas.dc(), 2, 0, 2, 1, RGB(200, 100, 51), RGB(100, 50, 51),
               GradientDirection::kVertical);
  EXPECT_EQ(canvas.Pixel(0, 0), RGB(150, 75, 50));
  EXPECT_EQ(canvas.Pixel(0, 2), RGB(150, 75, 50));
  EXPECT_EQ(canvas.Pixel(3, 0), RGB(150, 75, 50));
  // Row 3 was not touched by the two blocks above, so the paper check below is about the zero
  // width and the negative height alone.
  DrawGradient(canvas.dc(), 0, 3, 0, 1, kFrom, kTo, GradientDirection::kVertical);
  DrawGradient(canvas.dc(), 0, 3, 4, -1, kFrom, kTo, GradientDirection::kVertical);
  EXPECT_EQ(canvas.Pixel(0, 3), kPaper);
}

TEST_F(DrawPrimitivesTest, GradientPastTheEdgeIsClippedButKeepsItsRamp) {
  MemoryCanvas canvas(3, 3, kPaper);
  // 6 rows tall from (0, 1): the visible rows 1 and 2 show entries 0 and 1 of 6.
  DrawGradient(canvas.dc(), 0, 1, 3, 6, RGB(0, 0, 0), RGB(250, 250, 250),
               GradientDirection::kVertical);
  EXPECT_EQ(canvas.Pixel(1, 0), kPaper);
  EXPECT_EQ(canvas.Pixel(1, 1), RGB(0, 0, 0));
  // The step comes from the full height, 250 / 5 = 50. A ramp squeezed into the two visible rows
  // would already show 250 here.
  EXPECT_EQ(canvas.Pixel(1, 2), RGB(50, 50, 50));
}

TEST_F(DrawPrimitivesTest, LineRectangleFillAndCorners) {
  MemoryCanvas canvas(8, 6, kPaper);
  const win::COLORREF red = RGB(255, 0, 0);
  const win::COLORREF blue = RGB(0, 0, 255);
  // Lays a known ground first, so the later checks can tell pixels beside a shape from pixels in
  // it.
  FillRectColor(canvas.dc(), RGB(1, 2, 3), win::RECT{0, 0, 8, 6});
  DrawLine(canvas.dc(), 1, 2, 5, 2, red);
  EXPECT_EQ(canvas.Pixel(1, 2), red);
  EXPECT_EQ(canvas.Pixel(4, 2), red);
  EXPECT_EQ(canvas.Pixel(5, 2), RGB(1, 2, 3)) << "the end pixel is left out";

  DrawRectangle(canvas.dc(), 0, 0, 8, 6, blue);
  EXPECT_EQ(canvas.Pixel(0, 0), blue);
  EXPECT_EQ(canvas.Pixel(7, 5), blue);
  EXPECT_EQ(canvas.Pixel(1, 1), RGB(1, 2, 3));

  // The corner pixels sit one pixel inside the edges: columns 1 and 8 - 2 = 6, rows 1 and 6 - 2 =
  // 4.
  DrawCornerPixels(canvas.dc(), 8, 6, red);
  for (auto [x, y] : {std::pair{1, 1}, {1, 4}, {6, 1}, {6, 4}})
    EXPECT_EQ(canvas.Pixel(x, y), red) << x << "," << y;
  EXPECT_EQ(canvas.Pixel(2, 1), RGB(1, 2, 3));
}

}  // namespace
}  // namespace button
