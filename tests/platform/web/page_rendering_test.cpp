// Pages as the browser draws them, checked at chosen pixels: text, links, images, tables,
// borders, backgrounds and their tiled images, right-to-left text, and pages larger than the
// control, which scroll.
// Text uses the layer's test font, whose glyphs are boxes of known size (an em of 16 pixels:
// 7 x 12 boxes, 8 pixels apart, the baseline 12 pixels below the line's top).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/controls/scrollbar/scroll_bar.h"
#include "tests/platform/web/image_files.h"
#include "tests/platform/web/web_fixture.h"
#include "tests/support/colours.h"

namespace win::testing {
namespace {

using test_support::kBlack;
using test_support::kBlue;
using test_support::kGreen;
using test_support::kRed;
using test_support::kWhite;
constexpr COLORREF kLinkBlue = RGB(0, 0, 0xEE);

constexpr char kTestFont[] = "font-size:16px;font-family:'Lingvaro Test Font'";

// A page whose body has no margin and uses the test font.
std::string InTestFont(const std::string& content) {
  return std::string("<body style=\"margin:0;") + kTestFont + "\">" + content;
}

struct Check {
  int x;
  int y;
  COLORREF colour;
};

struct Fixture {
  const char* name;
  std::string page;
  std::vector<Check> checks;
};

void PrintTo(const Fixture& f, std::ostream* out) {
  *out << f.name;
}

class PageRenderingTest : public WebTest, public ::testing::WithParamInterface<Fixture> {
 protected:
  void SetUp() override {
    WebTest::SetUp();
    WriteFile("red.png", web_test::EncodePng(4, 3, web_test::Fill(4, 3, {255, 0, 0, 255})));
    // Red on the left, blue on the right, whatever size it is drawn at.
    WriteFile("two.png", web_test::EncodePng(2, 1, {{255, 0, 0, 255}, {0, 0, 255, 255}}));
  }
};

// A 200 x 100 box with the image "two.png" as its background, and more background properties.
std::string TiledBox(const std::string& background) {
  return InTestFont("<div style='width:200px;height:100px;background:url(two.png);" + background +
                    "'></div>");
}

TEST_P(PageRenderingTest, DrawsThePageAtItsPixels) {
  const HWND browser = CreateBrowser({20, 20, 220, 120});
  ASSERT_TRUE(Show(browser, WriteFile("page.html", GetParam().page)));
  for (const Check& check : GetParam().checks)
    EXPECT_EQ(WindowPixel(browser, check.x, check.y), check.colour)
        << "at " << check.x << "," << check.y;
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, PageRenderingTest,
    ::testing::Values(
        Fixture{"Text",
                InTestFont("AB C"),
                {{3, 6, kBlack},
                 {7, 6, kWhite},
                 {11, 0, kBlack},
                 {3, 12, kWhite},
                 {19, 6, kWhite},
                 {27, 11, kBlack},
                 {40, 6, kWhite}}},
        Fixture{"BoldHeadingOnItsOwnLine",
                InTestFont("<h1 style='margin:0;font-size:32px'>A</h1>B"),
                {{10, 20, kBlack}, {3, 32 + 6, kBlack}, {20, 32 + 6, kWhite}}},
        Fixture{"LinkIsBlueAndUnderlined",
                InTestFont("<a href='http://x.test/'>AB</a>"),
                {{3, 6, kLinkBlue}, {3, 13, kLinkBlue}, {9, 13, kLinkBlue}, {3, 15, kWhite}}},
        Fixture{"ColouredText", InTestFont("<span style='color:#f00'>A</span>"), {{3, 6, kRed}}},
        // An image stands on the baseline (row 12) of its line.
        Fixture{"Image",
                InTestFont("<img src='red.png'>"),
                {{1, 9, kRed}, {3, 11, kRed}, {5, 10, kWhite}, {1, 8, kWhite}}},
        Fixture{"ImageScaledToItsAttributes",
                InTestFont("<img src='red.png' width=20 height=10>"),
                {{18, 8, kRed}, {21, 8, kWhite}}},
        Fixture{"MissingImageLeavesThePage",
                InTestFont("<img src='none.png' width=20 height=10>A"),
                {{10, 5, kWhite}, {23, 6, kBlack}}},
        Fixture{
            "TableCells",
            InTestFont(
                "<table style='border-spacing:0'><tr>"
                "<td style='padding:0;width:20px;height:10px;background:#0f0'></td>"
                "<td style='padding:0;width:20px;height:10px;background:#00f'></td></tr></table>"),
            {{10, 5, kGreen}, {30, 5, kBlue}, {45, 5, kWhite}}},
        // A span past the standard's limit (65534) spans the rows all the same.
        Fixture{"CellSpanningRowsPastTheLimit",
                InTestFont("<table style='border-spacing:0'><tr>"
                           "<td rowspan=4294967297 style='padding:0;width:20px;height:20px;"
                           "background:#0f0'></td><td style='padding:0;width:20px;height:10px'>"
                           "</td></tr><tr><td style='padding:0;width:20px;height:10px;"
                           "background:#00f'></td></tr></table>"),
                {{10, 15, kGreen}, {30, 15, kBlue}}},
        // Dashes three times as long as the border is wide: the first one covers the control.
        Fixture{"BorderOfHugeDashes",
                InTestFont("<div style='width:20px;height:20px;border:700000000px dashed #f00'>"
                           "</div>"),
                {{1, 1, kRed}, {150, 90, kRed}}},
        Fixture{
            "Borders",
            InTestFont("<div style='width:20px;height:20px;border:3px solid #f00;background:#00f'>"
                       "</div>"),
            {{1, 1, kRed}, {24, 24, kRed}, {10, 10, kBlue}, {27, 10, kWhite}}},
        Fixture{
            "RoundedCorners",
            InTestFont(
                "<div style='width:40px;height:40px;border-radius:20px;background:#0f0'></div>"),
            {{20, 20, kGreen}, {1, 1, kWhite}, {38, 38, kWhite}, {20, 1, kGreen}}},
        Fixture{"BodyBackgroundFillsTheControl",
                std::string("<body style=\"margin:0;background:#00f;") + kTestFont + "\">A",
                {{150, 90, kBlue}, {3, 6, kBlack}}},
        Fixture{"RightToLeftParagraphStandsRight",
                InTestFont("<p dir='rtl' style='margin:0'>\xD7\xA9\xD7\x9C</p>"),
                {{190, 6, kBlack}, {3, 6, kWhite}}},
        // Tiles of 4 x 4: red, red, blue, blue across, drawn in blocks of tiles.
        Fixture{"SmallTilesRepeatBothWays",
                TiledBox("background-size:4px 4px"),
                {{0, 0, kRed},
                 {1, 3, kRed},
                 {2, 0, kBlue},
                 {3, 3, kBlue},
                 {4, 0, kRed},
                 {197, 50, kRed},
                 {198, 99, kBlue}}},
        Fixture{"LargeTilesRepeatBothWays",
                TiledBox("background-size:80px 30px"),
                {{0, 0, kRed},
                 {39, 29, kRed},
                 {40, 0, kBlue},
                 {79, 29, kBlue},
                 {80, 30, kRed},
                 {120, 95, kBlue},
                 {199, 99, kRed}}},
        // Too long to put into a block: drawn tile by tile.
        Fixture{"ThinLongTilesRepeatAcross",
                TiledBox("background-size:2px 300px;background-repeat:repeat-x"),
                {{0, 50, kRed}, {1, 50, kBlue}, {2, 99, kRed}, {199, 0, kBlue}}},
        Fixture{
            "TilesRepeatOnlyAcross",
            TiledBox("background-size:10px 10px;background-repeat:repeat-x;"
                     "background-position:0 20px"),
            {{0, 25, kRed}, {5, 25, kBlue}, {195, 29, kBlue}, {0, 19, kWhite}, {0, 30, kWhite}}},
        Fixture{"TilesRepeatOnlyDown",
                TiledBox("background-size:10px 10px;background-repeat:repeat-y;"
                         "background-position:30px 0"),
                {{30, 0, kRed}, {35, 99, kBlue}, {29, 50, kWhite}, {40, 50, kWhite}}},
        Fixture{"OneTileAtAPosition",
                TiledBox("background-size:20px 10px;background-repeat:no-repeat;"
                         "background-position:50px 40px"),
                {{50, 40, kRed},
                 {60, 40, kBlue},
                 {69, 49, kBlue},
                 {70, 40, kWhite},
                 {49, 40, kWhite},
                 {50, 50, kWhite}}},
        // The tiles stand on a grid through the position, before the box's start too.
        Fixture{"TilesFromANegativePosition",
                TiledBox("background-size:4px 4px;background-position:-3px -1px"),
                {{0, 0, kBlue}, {1, 0, kRed}, {3, 2, kBlue}, {4, 3, kBlue}, {5, 3, kRed}}},
        // At the limit of an image's size a tile is drawn; past it, in pixels or in a side, it
        // is not, whether it repeats or not.
        Fixture{"TileAsLargeAsAnImageMayBe",
                TiledBox("background-size:8192px 1024px"),
                {{0, 0, kRed}, {199, 99, kRed}}},
        Fixture{"TileLargerThanAnImageMayBeIsNotDrawn",
                TiledBox("background-size:50000px"),
                {{0, 0, kWhite}, {199, 99, kWhite}}},
        Fixture{"TileOfTooManyPixelsIsNotDrawn",
                TiledBox("background-size:9000px 9000px;background-repeat:no-repeat"),
                {{0, 0, kWhite}, {199, 99, kWhite}}},
        Fixture{"TileWithATooLongSideIsNotDrawn",
                TiledBox("background-size:100000px 1px"),
                {{0, 0, kWhite}, {199, 99, kWhite}}},
        Fixture{"BodyMarginsFromOldAttributes",
                std::string("<body leftmargin=30 topmargin=20 style=\"") + kTestFont + "\">A",
                {{33, 26, kBlack}, {3, 6, kWhite}}}),
    [](const auto& info) { return std::string(info.param.name); });

class PageScrollingTest : public WebTest {};

TEST_F(PageScrollingTest, TallPageGetsAScrollBarAndScrollsWithTheWheel) {
  const HWND browser = CreateBrowser({0, 0, 200, 100});
  Show(browser, WriteFile("tall.html",
                          "<body style='margin:0'><div style='height:100px;background:#f00'></div>"
                          "<div style='height:400px;background:#00f'></div></body>"));
  EXPECT_TRUE(GetWindowLongPtrW(browser, GWL_STYLE) & WS_VSCROLL);
  RECT client{};
  GetClientRect(browser, &client);
  EXPECT_LT(client.right, 200);
  EXPECT_EQ(WindowPixel(browser, 10, 90), kRed);
  Click(ScreenPoint(browser, 10, 10));  // a page that scrolls takes the focus
  EXPECT_EQ(GetFocus(), browser);
  InjectWheel(ScreenPoint(browser, 10, 10), -WHEEL_DELTA);
  PumpMessages();
  EXPECT_EQ(GetScrollPos(browser, SB_VERT), 48);
  EXPECT_EQ(WindowPixel(browser, 10, 40), kRed);
  EXPECT_EQ(WindowPixel(browser, 10, 60), kBlue);
  PressKey(VK_END);
  EXPECT_EQ(GetScrollPos(browser, SB_VERT), 400);
  EXPECT_EQ(WindowPixel(browser, 10, 10), kBlue);
}

TEST_F(PageScrollingTest, WidePageScrollsSidewaysWithShiftAndTheWheel) {
  const HWND browser = CreateBrowser({0, 0, 100, 60});
  Show(browser, WriteFile("wide.html",
                          "<body style='margin:0'><div style='width:150px;height:20px;"
                          "background:#f00'></div><div style='width:400px;height:20px;"
                          "background:#00f'></div></body>"));
  EXPECT_FALSE(GetWindowLongPtrW(browser, GWL_STYLE) & WS_VSCROLL);
  EXPECT_EQ(WindowPixel(browser, 90, 10), kRed);
  SetFocus(browser);
  InjectKeyDown(VK_SHIFT);
  InjectWheel(ScreenPoint(browser, 10, 10), -2 * WHEEL_DELTA);
  InjectKeyUp(VK_SHIFT);
  PumpMessages();
  // 96 pixels to the right: the red stripe now ends at 150 - 96.
  EXPECT_EQ(WindowPixel(browser, 50, 10), kRed);
  EXPECT_EQ(WindowPixel(browser, 56, 10), kWhite);
  EXPECT_EQ(WindowPixel(browser, 90, 30), kBlue);
}

TEST_F(PageScrollingTest, ResizedControlLaysThePageOutAgain) {
  const HWND browser = CreateBrowser({0, 0, 100, 60});
  Show(browser, WriteFile("full.html",
                          "<body style='margin:0'><div style='width:50%;height:20px;"
                          "background:#f00'></div></body>"));
  EXPECT_EQ(WindowPixel(browser, 45, 10), kRed);
  EXPECT_EQ(WindowPixel(browser, 55, 10), kWhite);
  MoveWindow(browser, 0, 0, 200, 60, TRUE);
  UpdateWindow(browser);
  EXPECT_EQ(WindowPixel(browser, 95, 10), kRed);
  EXPECT_EQ(WindowPixel(browser, 105, 10), kWhite);
}

// A page whose end lies a few pixels short of the largest coordinate, in a control shorter
// than a step of the arrow keys: a step down from the end stays at the end.
TEST_F(PageScrollingTest, StepsPastTheEndOfTheLongestPageStayAtItsEnd) {
  const HWND browser = CreateBrowser({0, 0, 100, 30});
  Show(browser, WriteFile("longest.html",
                          "<body style='margin:0'><div style='height:2147483520px;"
                          "background:#0f0'></div><div style='height:120px;background:#00f'>"
                          "</div></body>"));
  SetFocus(browser);
  PressKey(VK_END);
  EXPECT_EQ(WindowPixel(browser, 10, 10), kBlue);
  for (const int key : {VK_DOWN, VK_NEXT}) {
    PressKey(key);
    EXPECT_EQ(WindowPixel(browser, 10, 10), kBlue) << key;
  }
  InjectWheel(ScreenPoint(browser, 10, 10), -WHEEL_DELTA);
  PumpMessages();
  EXPECT_EQ(WindowPixel(browser, 10, 10), kBlue);
}

TEST_F(PageScrollingTest, PageThatAsksForNoScrollBarsGetsNone) {
  const HWND browser = CreateBrowser({0, 0, 18, 18});
  Show(browser, WriteFile("noscroll.html",
                          "<body scroll=no leftmargin=0 topmargin=0><div style='width:18px;"
                          "height:300px;background:#0f0'></div></body>"));
  EXPECT_FALSE(GetWindowLongPtrW(browser, GWL_STYLE) & WS_VSCROLL);
  SetFocus(browser);
  InjectWheel(ScreenPoint(browser, 5, 5), -WHEEL_DELTA);
  PumpMessages();
  EXPECT_EQ(WindowPixel(browser, 17, 17), kGreen);
}

}  // namespace
}  // namespace win::testing
