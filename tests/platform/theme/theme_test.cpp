/*
 * Exercises the theme functions on a 60 x 30 memory bitmap that the fixture fills with red, so a
 * pixel that is still red was not painted by the theme. Tests open a theme by class name, draw
 * parts and states into the bitmap, probe single pixels and close the handle again. Other tests
 * cover switching theming off, background regions, object leaks and handles that are stale or of
 * the wrong kind. The reset hooks run before and after each test, because the theming switch is
 * global state.
 */
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "platform/base/reset.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_object.h"
#include "platform/theme/theme.h"
#include "platform/theme/theme_testing.h"

namespace win {
namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);

class ThemeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    detail::RunResetHooks();
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = CreateBitmap(60, 30, 1, 32, nullptr);
    old_ = SelectObject(dc_, bitmap_);
    HBRUSH red = CreateSolidBrush(kRed);
    RECT all{0, 0, 60, 30};
    FillRect(dc_, &all, red);
    DeleteObject(red);
  }
  // The bitmap must be selected out before it is deleted. The final reset turns theming back on if
  // the test had switched it off.
  void TearDown() override {
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
    detail::RunResetHooks();
  }
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
};

// Class names match without regard to case, and a semicolon-separated list opens if one of its
// names is known. An unknown name, an empty string and a null pointer give no theme.
TEST_F(ThemeTest, OpenThemeDataKnowsItsClasses) {
  struct Case {
    const char16_t* classes;
    bool opens;
  };
  const Case cases[] = {
      {u"Button", true},        {u"button", true},  {u"TOOLBAR", true}, {u"ExplorerBar", true},
      {u"Rebar;Toolbar", true}, {u"Window", false}, {u"", false},
  };
  for (const Case& c : cases) {
    // Narrows each UTF-16 unit to a char, which is enough for the ASCII names in the table.
    SCOPED_TRACE(std::string(c.classes, c.classes + std::char_traits<char16_t>::length(c.classes)));
    HTHEME theme = OpenThemeData(nullptr, c.classes);
    EXPECT_EQ(theme != nullptr, c.opens);
    if (theme) {
      EXPECT_EQ(CloseThemeData(theme), S_OK);
    }
  }
  EXPECT_EQ(OpenThemeData(nullptr, nullptr), nullptr);
}

TEST_F(ThemeTest, ThemingCanBeSwitchedOffAndResetTurnsItOn) {
  char16_t color[32] = {};
  ASSERT_EQ(GetCurrentThemeName(nullptr, 0, color, 32, nullptr, 0), S_OK);
  EXPECT_EQ(std::u16string(color), u"NormalColor");
  EXPECT_TRUE(IsAppThemed());
  detail::SetThemingEnabled(false);
  EXPECT_FALSE(IsAppThemed());
  EXPECT_FALSE(IsThemeActive());
  EXPECT_EQ(OpenThemeData(nullptr, u"Button"), nullptr);
  EXPECT_TRUE(FAILED(GetCurrentThemeName(nullptr, 0, color, 32, nullptr, 0)));
  detail::RunResetHooks();
  EXPECT_TRUE(IsThemeActive());
  // Room for three letters and the terminator; the call still reports success.
  char16_t small[4] = {};
  ASSERT_EQ(GetCurrentThemeName(nullptr, 0, small, 4, nullptr, 0), S_OK);
  EXPECT_EQ(std::u16string(small), u"Nor");  // truncated, terminated
}

TEST_F(ThemeTest, PushButtonStatesDrawDistinctRoundedButtons) {
  HTHEME theme = OpenThemeData(nullptr, u"Button");
  // One sample per state, taken at (20, 3), just inside the top border. Five states must give at
  // least four colours, so two of them may look alike there.
  std::set<COLORREF> centres;
  for (int state = PBS_NORMAL; state <= PBS_DEFAULTED; ++state) {
    SCOPED_TRACE(state);
    RECT r{0, 0, 40, 20};
    ASSERT_EQ(DrawThemeBackground(theme, dc_, BP_PUSHBUTTON, state, &r, nullptr), S_OK);
    EXPECT_EQ(GetPixel(dc_, 0, 0), kRed);   // rounded corner
    EXPECT_NE(GetPixel(dc_, 20, 0), kRed);  // border
    // The right edge of the rectangle is exclusive: x = 40 is the first column outside it.
    EXPECT_EQ(GetPixel(dc_, 40, 10), kRed);
    centres.insert(GetPixel(dc_, 20, 3));
  }
  EXPECT_GE(centres.size(), 4u);
  RECT r{0, 0, 40, 20};
  // State 6 is one past PBS_DEFAULTED, and the next call uses a part other than the push button;
  // both are refused as invalid arguments.
  EXPECT_EQ(DrawThemeBackground(theme, dc_, BP_PUSHBUTTON, 6, &r, nullptr), E_INVALIDARG);
  EXPECT_EQ(DrawThemeBackground(theme, dc_, 2, PBS_NORMAL, &r, nullptr), E_INVALIDARG);
  CloseThemeData(theme);
}

TEST_F(ThemeTest, ClipLimitsTheDrawing) {
  HTHEME theme = OpenThemeData(nullptr, u"Button");
  RECT r{0, 0, 40, 20};
  // Covers the left half of the button, so (10, 10) is painted while (30, 10), inside the button
  // but outside the clip, keeps its red. The pixel set afterwards at (59, 29) lies outside both
  // rectangles and would be refused if the clip were still in force.
  RECT clip{0, 0, 20, 20};
  ASSERT_EQ(DrawThemeBackground(theme, dc_, BP_PUSHBUTTON, PBS_HOT, &r, &clip), S_OK);
  EXPECT_NE(GetPixel(dc_, 10, 10), kRed);
  EXPECT_EQ(GetPixel(dc_, 30, 10), kRed);
  // Clipping is restored afterwards.
  EXPECT_EQ(SetPixel(dc_, 59, 29, RGB(1, 2, 3)), RGB(1, 2, 3));
  CloseThemeData(theme);
}

TEST_F(ThemeTest, ToolbarParts) {
  struct Case {
    const char* name;
    int part;
    int state;
    // Where to look for paint; arrows and separators cover only a few pixels, so the point has to
    // lie on them.
    POINT probe;
    bool painted;
  };
  const Case cases[] = {
      {"normal button shows nothing", TP_BUTTON, TS_NORMAL, {10, 10}, false},
      {"disabled button shows nothing", TP_BUTTON, TS_DISABLED, {10, 10}, false},
      {"hot button", TP_BUTTON, TS_HOT, {10, 10}, true},
      {"pressed button", TP_BUTTON, TS_PRESSED, {10, 10}, true},
      {"checked button", TP_BUTTON, TS_CHECKED, {10, 10}, true},
      {"hot checked split", TP_SPLITBUTTON, TS_HOTCHECKED, {10, 10}, true},
      {"split drop-down arrow", TP_SPLITBUTTONDROPDOWN, TS_NORMAL, {10, 10}, true},
      {"drop-down arrow", TP_DROPDOWNBUTTON, TS_NORMAL, {15, 10}, true},
      {"separator", TP_SEPARATOR, TS_NORMAL, {9, 10}, true},
      {"vertical separator", TP_SEPARATORVERT, TS_NORMAL, {10, 9}, true},
  };
  HTHEME theme = OpenThemeData(nullptr, u"TOOLBAR");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Refilled for each case, since paint left by the previous one would make a part that draws
    // nothing look painted.
    HBRUSH red = CreateSolidBrush(kRed);
    RECT all{0, 0, 60, 30};
    FillRect(dc_, &all, red);
    DeleteObject(red);
    RECT r{0, 0, 20, 20};
    ASSERT_EQ(DrawThemeBackground(theme, dc_, c.part, c.state, &r, nullptr), S_OK);
    EXPECT_EQ(GetPixel(dc_, c.probe.x, c.probe.y) != kRed, c.painted);
    EXPECT_EQ(GetPixel(dc_, 20, 10), kRed);
  }
  RECT r{0, 0, 20, 20};
  // One past TS_HOTCHECKED, the last toolbar state.
  EXPECT_EQ(DrawThemeBackground(theme, dc_, TP_BUTTON, 7, &r, nullptr), E_INVALIDARG);
  CloseThemeData(theme);
}

TEST_F(ThemeTest, DrawingLeavesNoObjectsBehind) {
  // Taken after SetUp, so the fixture's own device context and bitmap are in both counts and
  // cancel out. It precedes the opening of the themes, so their handles must be gone at the end as
  // well.
  const std::size_t before = detail::GdiObjectCount();
  HTHEME button = OpenThemeData(nullptr, u"Button");
  HTHEME toolbar = OpenThemeData(nullptr, u"TOOLBAR");
  RECT r{0, 0, 30, 20};
  for (int state = PBS_NORMAL; state <= PBS_DEFAULTED; ++state) {
    DrawThemeBackground(button, dc_, BP_PUSHBUTTON, state, &r, &r);
  }
  // Goes through all 6 x 6 pairs of toolbar part and state, including those that paint nothing.
  for (int part = TP_BUTTON; part <= TP_SEPARATORVERT; ++part) {
    for (int state = TS_NORMAL; state <= TS_HOTCHECKED; ++state) {
      DrawThemeBackground(toolbar, dc_, part, state, &r, nullptr);
    }
  }
  CloseThemeData(button);
  CloseThemeData(toolbar);
  EXPECT_EQ(detail::GdiObjectCount(), before);
}

// The push button's region leaves out the rounded corner at (0, 0), while the hot toolbar button's
// region includes it.
TEST_F(ThemeTest, BackgroundRegions) {
  HTHEME button = OpenThemeData(nullptr, u"Button");
  HTHEME toolbar = OpenThemeData(nullptr, u"Toolbar");
  RECT r{0, 0, 40, 20};
  HRGN region = nullptr;
  ASSERT_EQ(GetThemeBackgroundRegion(button, dc_, BP_PUSHBUTTON, PBS_NORMAL, &r, &region), S_OK);
  EXPECT_FALSE(PtInRegion(region, 0, 0));
  EXPECT_TRUE(PtInRegion(region, 20, 0));
  EXPECT_TRUE(PtInRegion(region, 39, 10));
  // The caller owns the returned region and deletes it before the variable is reused for the next
  // one.
  DeleteObject(region);
  ASSERT_EQ(GetThemeBackgroundRegion(toolbar, dc_, TP_BUTTON, TS_HOT, &r, &region), S_OK);
  EXPECT_TRUE(PtInRegion(region, 0, 0));
  DeleteObject(region);
  EXPECT_EQ(GetThemeBackgroundRegion(toolbar, dc_, TP_BUTTON, TS_HOT, &r, nullptr), E_POINTER);
  CloseThemeData(button);
  CloseThemeData(toolbar);
}

// A closed handle is reported as E_HANDLE by a second close and by drawing, without touching the
// bitmap's owner or needing the theme to exist.
TEST_F(ThemeTest, StaleThemeHandlesFail) {
  HTHEME theme = OpenThemeData(nullptr, u"Button");
  ASSERT_EQ(CloseThemeData(theme), S_OK);
  EXPECT_EQ(CloseThemeData(theme), E_HANDLE);
  RECT r{0, 0, 10, 10};
  EXPECT_EQ(DrawThemeBackground(theme, dc_, BP_PUSHBUTTON, PBS_NORMAL, &r, nullptr), E_HANDLE);
  // A live handle of another kind: the check has to look at what the handle refers to, not just
  // whether it is in use.
  HIMAGELIST list = ImageList_Create(4, 4, 0, 0, 0);
  EXPECT_EQ(CloseThemeData(reinterpret_cast<HTHEME>(list)), E_HANDLE);  // not a theme
  ImageList_Destroy(list);
}

}  // namespace
}  // namespace win
