// Where popups go: beside the item of a horizontal or vertical bar or of another popup, at a
// point, in both reading orders and the System style, and how they are kept inside the work
// area of their monitor at each of its edges, on the primary and on a second monitor.
#include "commandbar/control/popup_placement.h"

#include <gtest/gtest.h>

#include <ostream>

#include "platform/testing/layer_test.h"
#include "platform/testing/testing.h"

namespace commandbar {
namespace {

struct PlacementCase {
  const char* name;
  cPopupPlacementRequest request;
  win::RECT rect;
  std::int32_t side;
  std::int32_t anchor_start = 0;
  std::int32_t anchor_length = 0;
};

void PrintTo(const PlacementCase& placement, std::ostream* os) {
  *os << placement.name;
}

constexpr win::SIZE kMenu{100, 200};

cPopupPlacementRequest BarItem(win::RECT item, std::int32_t orientation = 0) {
  cPopupPlacementRequest request;
  request.Size = kMenu;
  request.Item = item;
  request.Orientation = orientation;
  return request;
}

cPopupPlacementRequest RightToLeft(cPopupPlacementRequest request) {
  request.RightToLeft = true;
  return request;
}

cPopupPlacementRequest SystemStyle(cPopupPlacementRequest request) {
  request.SystemStyle = true;
  return request;
}

cPopupPlacementRequest Tall(cPopupPlacementRequest request, int height) {
  request.Size.cy = height;
  return request;
}

cPopupPlacementRequest SubMenu(win::RECT item, std::int32_t parent_side = eAnchorBelow) {
  cPopupPlacementRequest request = BarItem(item);
  request.FromPopup = true;
  request.ParentSide = parent_side;
  return request;
}

cPopupPlacementRequest AtPoint(win::POINT point) {
  cPopupPlacementRequest request;
  request.Size = kMenu;
  request.AtPoint = true;
  request.Point = point;
  return request;
}

// One monitor of 1280 x 800 with a task bar of 40 pixels at the bottom, and a second one of
// 1280 x 1024 at its right without task bar.
class PopupPlacementTest : public win::testing::LayerTest,
                           public ::testing::WithParamInterface<PlacementCase> {
 protected:
  void SetUp() override {
    LayerTest::SetUp();
    win::testing::SetMonitors(
        {{{0, 0, 1280, 800}, {0, 0, 1280, 760}}, {{1280, 0, 2560, 1024}, {1280, 0, 2560, 1024}}});
  }
};

TEST_P(PopupPlacementTest, KeepsTheMenuBesideItsItemInsideTheWorkArea) {
  const PlacementCase& expected = GetParam();
  const cPopupPlacement placed = PlacePopup(expected.request);
  EXPECT_EQ(placed.Rect.left, expected.rect.left);
  EXPECT_EQ(placed.Rect.top, expected.rect.top);
  EXPECT_EQ(placed.Rect.right, expected.rect.right);
  EXPECT_EQ(placed.Rect.bottom, expected.rect.bottom);
  EXPECT_EQ(placed.Side, expected.side);
  EXPECT_EQ(placed.AnchorStart, expected.anchor_start);
  EXPECT_EQ(placed.AnchorLength, expected.anchor_length);
  if (!expected.request.AtPoint) {
    EXPECT_NE(placed.Monitor, nullptr);
  }
}

const PlacementCase kPlacements[] = {
    {"BelowAHorizontalBarItem", BarItem({10, 0, 50, 20}), {11, 18, 111, 218}, eAnchorBelow, 11, 38},
    {"BelowARightToLeftItem",
     RightToLeft(BarItem({200, 0, 240, 20})),
     {139, 18, 239, 218},
     eAnchorBelow,
     201,
     38},
    {"SystemStyleTouchesTheItem",
     SystemStyle(BarItem({10, 0, 50, 20})),
     {10, 20, 110, 220},
     eAnchorBelow,
     10,
     39},
    {"AtTheBottomOpensAbove",
     BarItem({10, 700, 50, 720}),
     {11, 502, 111, 702},
     eAnchorAbove,
     11,
     38},
    {"TallerThanTheSpaceAboveStopsAtTheTop",
     Tall(BarItem({10, 100, 50, 120}), 700),
     {11, 0, 111, 700},
     eAnchorAbove,
     11,
     38},
    {"AtTheRightEdgeMovesLeft",
     BarItem({1250, 0, 1270, 20}),
     {1180, 18, 1280, 218},
     eAnchorBelow,
     1251,
     18},
    {"RightToLeftStartingLeftOfTheWorkAreaStays",
     RightToLeft(BarItem({1281, 0, 1320, 20})),
     {1219, 18, 1319, 218},
     eAnchorBelow,
     1282,
     37},
    {"RightOfAVerticalBar",
     BarItem({0, 100, 30, 130}, 1),
     {28, 101, 128, 301},
     eAnchorRight,
     101,
     28},
    {"LeftOfAVerticalBar",
     BarItem({1250, 100, 1280, 130}, 2),
     {1152, 101, 1252, 301},
     eAnchorLeft,
     101,
     28},
    {"RightOfAVerticalBarFlipsAtTheEdge",
     BarItem({1200, 100, 1230, 130}, 1),
     {1102, 101, 1202, 301},
     eAnchorLeft,
     101,
     28},
    {"LeftOfAVerticalBarFlipsAtTheEdge",
     BarItem({0, 100, 30, 130}, 2),
     {28, 101, 128, 301},
     eAnchorRight,
     101,
     28},
    {"BesideAVerticalBarMovesUp",
     BarItem({0, 700, 30, 730}, 1),
     {28, 560, 128, 760},
     eAnchorRight,
     701,
     28},
    {"SubMenuOpensRight", SubMenu({100, 50, 300, 70}), {299, 49, 399, 249}, eAnchorRight},
    {"SubMenuAtTheRightEdgeOpensLeft",
     SubMenu({1150, 50, 1250, 70}),
     {1051, 49, 1151, 249},
     eAnchorLeft},
    {"SubMenuKeepsItsParentsDirection",
     SubMenu({500, 50, 700, 70}, eAnchorLeft),
     {401, 49, 501, 249},
     eAnchorLeft},
    {"SubMenuAtTheLeftEdgeOpensRight",
     SubMenu({10, 50, 200, 70}, eAnchorLeft),
     {199, 49, 299, 249},
     eAnchorRight},
    {"SubMenuAtTheBottomMovesUp",
     SubMenu({100, 700, 300, 720}),
     {299, 560, 399, 760},
     eAnchorRight},
    {"RightToLeftSubMenuOpensLeft",
     RightToLeft(SubMenu({500, 50, 700, 70})),
     {401, 49, 501, 249},
     eAnchorLeft},
    {"AtAPointExactlyThere", AtPoint({300, 200}), {300, 200, 400, 400}, eAnchorBelow},
    {"AtAPointNearTheTaskBarMovesIntoTheWorkArea",
     AtPoint({1250, 700}),
     {1180, 560, 1280, 760},
     eAnchorBelow},
    {"AtAPointAboveAndLeftOfTheScreenMovesIn",
     AtPoint({-128, -60}),
     {0, 0, 100, 200},
     eAnchorBelow},
    {"AtAPointOnTheSecondMonitorStaysOnIt",
     AtPoint({2500, 900}),
     {2460, 824, 2560, 1024},
     eAnchorBelow},
    {"SecondMonitorBottomOpensAbove",
     BarItem({1300, 950, 1340, 970}),
     {1301, 752, 1401, 952},
     eAnchorAbove,
     1301,
     38},
    {"SecondMonitorHasNoTaskBar",
     BarItem({1300, 800, 1340, 820}),
     {1301, 818, 1401, 1018},
     eAnchorBelow,
     1301,
     38},
    {"SecondMonitorRightEdge",
     BarItem({2540, 0, 2560, 20}),
     {2460, 18, 2560, 218},
     eAnchorBelow,
     2541,
     18},
};

INSTANTIATE_TEST_SUITE_P(Placements, PopupPlacementTest, ::testing::ValuesIn(kPlacements),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PopupPlacementTest, SubMenusStayOnTheirParentsMonitor) {
  const win::HMONITOR primary = win::MonitorFromPoint({10, 10}, win::MONITOR_DEFAULTTONULL);
  cPopupPlacementRequest request = SubMenu({1150, 50, 1279, 70});
  request.ParentMonitor = primary;
  const cPopupPlacement placed = PlacePopup(request);
  EXPECT_EQ(placed.Monitor, primary);
  EXPECT_EQ(placed.Side, eAnchorLeft) << "the primary monitor ends at 1280";
  EXPECT_EQ(placed.Rect.left, 1051);
}

TEST_F(PopupPlacementTest, WithoutAMonitorTheScreenCounts) {
  const cPopupPlacement placed = PlacePopup(BarItem({-500, 570, -460, 590}));
  EXPECT_EQ(placed.Monitor, nullptr);
  EXPECT_EQ(placed.Side, eAnchorBelow) << "the screen is 800 high: room below";
  EXPECT_EQ(placed.Rect.bottom, 788);
}

}  // namespace
}  // namespace commandbar
