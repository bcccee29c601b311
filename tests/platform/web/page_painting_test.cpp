// Borders of any width around boxes anywhere in the range of a RECT: what shows is drawn, what
// does not is left alone, and drawing ends; every length is taken in 64 bits or kept to what
// shows (the sanitised build checks that nothing overflows on the way).
#include "platform/web/page_painting.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <tuple>

#include "tests/platform/web/page_canvas.h"

namespace win::detail::web {
namespace {

constexpr COLORREF kCanvasWhite = RGB(255, 255, 255);
constexpr int kCanvasSide = 64;
constexpr Rgba kBorderColour{200, 30, 30, 255};

constexpr BorderStyle kStyles[] = {BorderStyle::kSolid,  BorderStyle::kDotted, BorderStyle::kDashed,
                                   BorderStyle::kDouble, BorderStyle::kGroove, BorderStyle::kRidge,
                                   BorderStyle::kInset,  BorderStyle::kOutset};

const char* StyleName(BorderStyle style) {
  switch (style) {
    case BorderStyle::kSolid:
      return "Solid";
    case BorderStyle::kDotted:
      return "Dotted";
    case BorderStyle::kDashed:
      return "Dashed";
    case BorderStyle::kDouble:
      return "Double";
    case BorderStyle::kGroove:
      return "Groove";
    case BorderStyle::kRidge:
      return "Ridge";
    case BorderStyle::kInset:
      return "Inset";
    case BorderStyle::kOutset:
      return "Outset";
    default:
      return "None";
  }
}

BoxBorders AllSides(BorderStyle style, int width, int radius) {
  const BorderSide side{width, style, kBorderColour};
  return {side, side, side, side, {radius, radius, radius, radius}};
}

// Draws the borders on a white canvas and tells the colour at its middle.
COLORREF MiddleAfterDrawing(const RECT& box, const BoxBorders& borders) {
  PageCanvas canvas(kCanvasSide, kCanvasSide);
  FillArea(canvas.dc(), {0, 0, kCanvasSide, kCanvasSide}, Rgba{255, 255, 255, 255});
  DrawBorders(canvas.dc(), box, borders);
  return canvas.Pixel(kCanvasSide / 2, kCanvasSide / 2);
}

using BorderCase = std::tuple<BorderStyle, int, int>;  // style, width, corner radius

std::string BorderCaseName(const ::testing::TestParamInfo<BorderCase>& info) {
  const auto [style, width, radius] = info.param;
  return std::string(StyleName(style)) + "Width" + std::to_string(width) + "Radius" +
         std::to_string(radius);
}

class WideBorderTest : public ::testing::TestWithParam<BorderCase> {};

// A border wider than the canvas covers all of it: the dots and dashes of such a border are
// longer than the canvas too.
TEST_P(WideBorderTest, CoversWhatItReaches) {
  const auto [style, width, radius] = GetParam();
  EXPECT_NE(MiddleAfterDrawing({0, 0, kCanvasSide, kCanvasSide}, AllSides(style, width, radius)),
            kCanvasWhite);
}

INSTANTIATE_TEST_SUITE_P(Borders, WideBorderTest,
                         ::testing::Combine(::testing::ValuesIn(kStyles),
                                            ::testing::Values(700000000, INT_MAX),
                                            ::testing::Values(0, 30)),
                         BorderCaseName);

class FarBoxBorderTest : public ::testing::TestWithParam<BorderCase> {};

// Boxes that lie at the ends of the range, away from the canvas, draw nothing on it.
TEST_P(FarBoxBorderTest, LeavesTheCanvasAlone) {
  const auto [style, width, radius] = GetParam();
  for (const RECT& box : {RECT{INT_MIN, INT_MIN, INT_MIN + 5, INT_MIN + 5},
                          RECT{INT_MAX - 5, INT_MAX - 5, INT_MAX, INT_MAX},
                          RECT{INT_MIN, INT_MAX - 5, INT_MIN + 5, INT_MAX}})
    EXPECT_EQ(MiddleAfterDrawing(box, AllSides(style, width, radius)), kCanvasWhite)
        << box.left << "," << box.top;
}

INSTANTIATE_TEST_SUITE_P(Borders, FarBoxBorderTest,
                         ::testing::Combine(::testing::ValuesIn(kStyles),
                                            ::testing::Values(1, 700000000, INT_MAX),
                                            ::testing::Values(0, 30)),
                         BorderCaseName);

}  // namespace
}  // namespace win::detail::web
