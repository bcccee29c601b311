// Rectangle helpers and the ANSI forms of the window functions.
#include "tests/platform/window/recording_window.h"

namespace win::testing {
namespace {

// One pair of rectangles with the expected results of a∩b, the bounds of both, and a minus b; {}
// stands for the empty result, with all edges 0.
struct RectCase {
  const char* name;
  RECT a;
  RECT b;
  RECT intersection;
  RECT bounds;
  RECT difference;
};

TEST(RectTest, IntersectUnionSubtract) {
  // Right and bottom edges are exclusive, so rectangles that meet at x = 10 share nothing.
  // Subtraction must leave a rectangle: cutting rows 0 to 4 across the full width leaves {0, 4,
  // 10, 10}, while a corner overlap would leave an L shape and so returns a unchanged.
  const std::vector<RectCase> cases = {
      {"overlap", {0, 0, 10, 10}, {5, 5, 15, 15}, {5, 5, 10, 10}, {0, 0, 15, 15}, {0, 0, 10, 10}},
      {"touching edges do not meet",
       {0, 0, 10, 10},
       {10, 0, 20, 10},
       {},
       {0, 0, 20, 10},
       {0, 0, 10, 10}},
      {"cut off the top",
       {0, 0, 10, 10},
       {-5, -5, 15, 4},
       {0, 0, 10, 4},
       {-5, -5, 15, 10},
       {0, 4, 10, 10}},
      {"covered", {2, 2, 4, 4}, {0, 0, 10, 10}, {2, 2, 4, 4}, {0, 0, 10, 10}, {}},
      {"empty one ignored by union", {0, 0, 0, 0}, {1, 1, 3, 3}, {}, {1, 1, 3, 3}, {}},
  };
  for (const RectCase& c : cases) {
    SCOPED_TRACE(c.name);
    RECT r;
    // The return value tells whether the rectangles meet, and the next check wants an empty result
    // zeroed.
    EXPECT_EQ(IntersectRect(&r, &c.a, &c.b), IsRectEmpty(&c.intersection) ? FALSE : TRUE);
    EXPECT_EQ(r, c.intersection);
    UnionRect(&r, &c.a, &c.b);
    EXPECT_EQ(r, c.bounds);
    SubtractRect(&r, &c.a, &c.b);
    EXPECT_EQ(r, c.difference);
  }
  RECT r{0, 0, 10, 10};
  EXPECT_TRUE(PtInRect(&r, {0, 0}));
  EXPECT_FALSE(PtInRect(&r, {10, 5}));  // the right edge is outside
  // Moves to {5, -5, 15, 5}; inflating by 1 and 2 then pushes each edge outwards, giving {4, -7,
  // 16, 7}.
  OffsetRect(&r, 5, -5);
  InflateRect(&r, 1, 2);
  EXPECT_EQ(r, (RECT{4, -7, 16, 7}));
}

using AnsiTest = RecordingWindowTest;

TEST_F(AnsiTest, AnsiFormsConvertText) {
  HWND w = CreateWindowExA(0, "Recorder", "Hello", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                           nullptr, nullptr);
  ASSERT_TRUE(w);
  char buffer[16];
  EXPECT_EQ(GetWindowTextA(w, buffer, 16), 5);
  EXPECT_STREQ(buffer, "Hello");
  EXPECT_TRUE(SetWindowTextA(w, "Bye"));
  EXPECT_EQ(GetWindowTextLengthA(w), 3);
  // The size includes the terminator, so 3 leaves room for two characters, and the count returned
  // leaves the terminator out.
  EXPECT_EQ(GetWindowTextA(w, buffer, 3), 2);  // truncated
  EXPECT_STREQ(buffer, "By");
  // Registered message names ignore case, and both forms must share one table to give the same
  // number.
  EXPECT_EQ(RegisterWindowMessageA("Same"), RegisterWindowMessageW(u"same"));
  MONITORINFOEXA info;
  ASSERT_TRUE(GetMonitorInfoA(MonitorFromWindow(w, MONITOR_DEFAULTTOPRIMARY), &info));
  EXPECT_STREQ(info.szDevice, "\\\\.\\DISPLAY1");
  // The style is the one the fixture registered the class with, read through the ANSI form.
  EXPECT_EQ(GetClassLongA(w, GCL_STYLE), static_cast<DWORD>(CS_DBLCLKS));
}

}  // namespace
}  // namespace win::testing
