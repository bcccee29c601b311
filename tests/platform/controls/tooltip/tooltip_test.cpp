// Tool tips: the hover delay on the layer's clock, hiding, the owner, sizes of the text with the
// test font, colours, the title, the balloon and the shadow.
#include <gtest/gtest.h>

#include <string>

#include "platform/controls/combobox/commctrl.h"
#include "platform/controls/tooltip/tooltip.h"
#include "platform/gdi/gdi.h"
#include "platform/testing/layer_test.h"
#include "platform/text/text.h"
#include "platform/window/subclass.h"
#include "platform/window/window.h"
#include "tests/support/screenshot_file.h"

namespace {

using namespace win;
using win::testing::AdvanceClock;
using win::testing::MoveMouse;

// Moves a simulated mouse over a tool window and advances a simulated clock, then checks when the
// tip shows, where, how large and in which colours. SetUp creates the parent, the tool and a
// fixed-size test font; MakeTip creates a tip and attaches it to the tool, and must come before
// Delay, Hover or TipSize, which use that tip. No real time passes, so a test can stop one
// millisecond before a delay ends. Windows lie at known screen positions, which lets pixel and
// size checks use exact numbers.
class TooltipTest : public win::testing::LayerTest {
 public:
  void SetUp() override {
    LayerTest::SetUp();
    INITCOMMONCONTROLSEX init;
    init.dwICC = ICC_BAR_CLASSES;
    ASSERT_TRUE(InitCommonControlsEx(&init));
    WNDCLASSEXW wc;
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = u"TipTestWindow";
    wc.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
    RegisterClassExW(&wc);
    parent_ = CreateWindowExW(0, u"TipTestWindow", u"", WS_POPUP | WS_VISIBLE, 100, 100, 400, 300,
                              nullptr, nullptr, nullptr, nullptr);
    // The child offset is added to the parent's, so the tool covers 120..220 by 120..160 on the
    // screen.
    tool_ = CreateWindowExW(0, u"TipTestWindow", u"", WS_CHILD | WS_VISIBLE, 20, 20, 100, 40,
                            parent_, nullptr, nullptr, nullptr);
    font_ = CreateFontW(-16, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0,
                        kTestFontFaceName);
    win::testing::PumpMessages();
  }
  void TearDown() override {
    DeleteObject(font_);
    LayerTest::TearDown();
  }

  // Creates a tip owned by the tool and registers the whole tool window with it. The font is set
  // before anything is shown, since the size of the tip follows from it.
  HWND MakeTip(DWORD style, const char16_t* text, DWORD ex_style = 0) {
    tip_ = CreateWindowExW(ex_style, TOOLTIPS_CLASSW, nullptr, style, CW_USEDEFAULT, CW_USEDEFAULT,
                           CW_USEDEFAULT, CW_USEDEFAULT, tool_, nullptr, nullptr, nullptr);
    SendMessageW(tip_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    TOOLINFOW info;
    // TTF_IDISHWND makes uId a window handle, and TTF_SUBCLASS lets the tip watch the tool's mouse
    // messages itself, so no test has to relay them.
    info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    info.hwnd = tool_;
    info.uId = reinterpret_cast<UINT_PTR>(tool_);
    GetClientRect(tool_, &info.rect);
    info.lpszText = const_cast<LPWSTR>(text);
    EXPECT_TRUE(SendMessageW(tip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info)));
    return tip_;
  }
  POINT OverTool() const {
    RECT r;
    GetWindowRect(tool_, &r);
    return {r.left + 30, r.top + 10};
  }
  // This point is still on the parent but outside the tool, so moving there counts as leaving.
  POINT Away() const { return {400, 380}; }
  UINT Delay() const {
    return static_cast<UINT>(SendMessageW(tip_, TTM_GETDELAYTIME, TTDT_INITIAL, 0));
  }
  // Waits exactly the initial delay, after which a tip that may show is visible.
  void Hover() {
    MoveMouse(OverTool());
    AdvanceClock(Delay());
  }
  SIZE TipSize() const {
    RECT r;
    GetWindowRect(tip_, &r);
    return {r.right - r.left, r.bottom - r.top};
  }

  HWND parent_ = nullptr;
  HWND tool_ = nullptr;
  HWND tip_ = nullptr;
  HFONT font_ = nullptr;
};

TEST_F(TooltipTest, AppearsAfterTheHoverDelayBelowThePointerAndHidesOnLeave) {
  MakeTip(TTS_ALWAYSTIP | TTS_NOPREFIX, u"abcd");
  EXPECT_EQ(Delay(), GetDoubleClickTime());
  MoveMouse(OverTool());
  // One millisecond short of the delay, to pin the moment of showing exactly.
  AdvanceClock(Delay() - 1);
  EXPECT_FALSE(IsWindowVisible(tip_));
  AdvanceClock(1);
  ASSERT_TRUE(IsWindowVisible(tip_));
  RECT r;
  GetWindowRect(tip_, &r);
  EXPECT_EQ(r.left, OverTool().x);
  EXPECT_GT(r.top, OverTool().y);
  // Hiding needs no clock: the tip must be gone as soon as the move is handled.
  MoveMouse(Away());
  EXPECT_FALSE(IsWindowVisible(tip_));
}

TEST_F(TooltipTest, PressHidesTheTipUntilThePointerLeavesTheTool) {
  MakeTip(TTS_ALWAYSTIP, u"abcd");
  Hover();
  ASSERT_TRUE(IsWindowVisible(tip_));
  win::testing::Click(OverTool());
  EXPECT_FALSE(IsWindowVisible(tip_));
  // Moving within the tool must not start a new delay after a press. Three delays pass to prove
  // it, and leaving and returning then brings the tip back.
  MoveMouse({OverTool().x + 2, OverTool().y});
  AdvanceClock(3 * Delay());
  EXPECT_FALSE(IsWindowVisible(tip_));
  MoveMouse(Away());
  Hover();
  EXPECT_TRUE(IsWindowVisible(tip_));
}

TEST_F(TooltipTest, PopsAfterTheAutomaticPopTime) {
  MakeTip(TTS_ALWAYSTIP, u"abcd");
  Hover();
  ASSERT_TRUE(IsWindowVisible(tip_));
  // The pop time runs from the moment the tip appeared, and the pointer stays still so that
  // nothing else can hide it.
  AdvanceClock(static_cast<UINT>(SendMessageW(tip_, TTM_GETDELAYTIME, TTDT_AUTOPOP, 0)));
  EXPECT_FALSE(IsWindowVisible(tip_));
}

TEST_F(TooltipTest, WithoutAlwaysTipNothingShowsWhileTheWindowIsInactive) {
  MakeTip(0, u"abcd");
  // Without TTS_ALWAYSTIP the tip depends on an active window, so the test takes activation away
  // and still waits out the full delay.
  win::testing::ActivateOtherProgram();
  Hover();
  EXPECT_FALSE(IsWindowVisible(tip_));
}

TEST_F(TooltipTest, EmptyTextShowsNothing) {
  MakeTip(TTS_ALWAYSTIP, u"");
  Hover();
  EXPECT_FALSE(IsWindowVisible(tip_));
}

TEST_F(TooltipTest, GoesWithItsOwnerAndGivesTheToolItsProcedureBack) {
  // The procedure in place before any tip exists is the one that must return. Two tips watch the
  // tool, so removing the second must not restore it yet; removing the first must.
  const LONG_PTR before = GetWindowLongPtrW(tool_, GWLP_WNDPROC);
  MakeTip(TTS_ALWAYSTIP, u"abcd");
  HWND second = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, TTS_ALWAYSTIP, 0, 0, 0, 0, tool_,
                                nullptr, nullptr, nullptr);
  TOOLINFOW info;
  info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  info.hwnd = tool_;
  info.uId = reinterpret_cast<UINT_PTR>(tool_);
  info.lpszText = const_cast<LPWSTR>(u"x");
  SendMessageW(second, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_NE(GetWindowLongPtrW(tool_, GWLP_WNDPROC), before);
  DestroyWindow(second);
  EXPECT_NE(GetWindowLongPtrW(tool_, GWLP_WNDPROC), before);  // the first tip still watches
  Hover();
  EXPECT_TRUE(IsWindowVisible(tip_));
  DestroyWindow(tip_);
  EXPECT_EQ(GetWindowLongPtrW(tool_, GWLP_WNDPROC), before);

  MakeTip(TTS_ALWAYSTIP, u"abcd");
  // Destroying the parent takes the tool along, and the tip owned by the tool has to go as well.
  DestroyWindow(parent_);
  EXPECT_FALSE(IsWindow(tip_));
}

// The reference data is the address of a counter, which must outlive the subclass. Messages are
// passed on after counting, so the rest of the chain still runs.
LRESULT CountingSubclass(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam, UINT_PTR,
                         DWORD_PTR calls) {
  if (msg == WM_USER)
    ++*reinterpret_cast<int*>(calls);
  return DefSubclassProc(hwnd, msg, wparam, lparam);
}

// A tip that stops watching its tool leaves the tool's later subclasses in place.
TEST_F(TooltipTest, ATipGoingKeepsASubclassSetAfterIt) {
  const LONG_PTR before = GetWindowLongPtrW(tool_, GWLP_WNDPROC);
  MakeTip(TTS_ALWAYSTIP, u"abcd");
  int calls = 0;
  ASSERT_TRUE(SetWindowSubclass(tool_, &CountingSubclass, 1, reinterpret_cast<DWORD_PTR>(&calls)));
  // The tip's hook now lies beneath the newer subclass. Putting the old procedure straight back
  // would cut that subclass off, and WM_USER would not be counted.
  DestroyWindow(tip_);
  SendMessageW(tool_, WM_USER, 0, 0);
  EXPECT_EQ(calls, 1);
  ASSERT_TRUE(RemoveWindowSubclass(tool_, &CountingSubclass, 1));
  // With the last subclass removed too, the tool is back to the procedure it started with.
  EXPECT_EQ(GetWindowLongPtrW(tool_, GWLP_WNDPROC), before);
}

// The tip makes its bold title font and its balloon's regions itself; all of them go with it.
TEST_F(TooltipTest, ATipLeavesNoHandlesBehind) {
  const win::testing::HandleCounts before = win::testing::CountHandles();
  MakeTip(TTS_ALWAYSTIP | TTS_BALLOON, u"abcd");
  SendMessageW(tip_, TTM_SETTITLEW, TTI_INFO, reinterpret_cast<LPARAM>(u"Title"));
  Hover();
  ASSERT_TRUE(IsWindowVisible(tip_));
  // Painting is forced so that handles made while drawing are part of the comparison.
  UpdateWindow(tip_);
  DestroyWindow(tip_);
  EXPECT_EQ(win::testing::CountHandles(), before);
}

TEST_F(TooltipTest, ToolGivenAsARectangleShowsOnlyInsideIt) {
  tip_ = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, TTS_ALWAYSTIP, 0, 0, 0, 0, parent_, nullptr,
                         nullptr, nullptr);
  TOOLINFOW info;
  // Without TTF_IDISHWND the tool is an area of its window: uId is just a number and rect is in
  // client coordinates. The parent starts at 100, 100, so the area covers 300..360 by 250..300 on
  // the screen.
  info.uFlags = TTF_SUBCLASS;
  info.hwnd = parent_;
  info.uId = 1;
  info.rect = {200, 150, 260, 200};
  info.lpszText = const_cast<LPWSTR>(u"corner");
  ASSERT_TRUE(SendMessageW(tip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info)));
  EXPECT_EQ(SendMessageW(tip_, TTM_GETTOOLCOUNT, 0, 0), 1);
  MoveMouse({100 + 150, 100 + 100});  // on the parent, outside the rectangle
  AdvanceClock(Delay());
  EXPECT_FALSE(IsWindowVisible(tip_));
  MoveMouse({100 + 220, 100 + 170});
  AdvanceClock(Delay());
  EXPECT_TRUE(IsWindowVisible(tip_));
  MoveMouse({100 + 300, 100 + 170});  // still on the parent, out of the rectangle
  EXPECT_FALSE(IsWindowVisible(tip_));
  // The same structure finds the tool again by its window and id, and the count drops to 0.
  SendMessageW(tip_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(SendMessageW(tip_, TTM_GETTOOLCOUNT, 0, 0), 0);
}

// A frame of 1 and margins of 4 and 2 add 10 to the width and 6 to the height. "abcd" is 4 * 8 +
// 10 = 42 by 16 + 6 = 22, and hiding the & leaves three letters, 34 wide. A limit of 32 holds four
// cells, so "ab cd ef" takes three lines: 26 by 3 * 16 + 6 = 54.
struct SizeCase {
  const char* name;
  DWORD style;
  int max_width;
  std::u16string text;
  SIZE size;  // with the test font: 8 x 16 cells, a frame and 4 x 2 pixels of margin
};

void PrintTo(const SizeCase& c, std::ostream* os) {
  *os << c.name;
}

class TipSizeTest : public TooltipTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(TipSizeTest, TextIsMeasuredWrappedAndKeepsItsLineBreaks) {
  const SizeCase& c = GetParam();
  MakeTip(TTS_ALWAYSTIP | c.style, c.text.c_str());
  // The call returns the previous limit, and -1 means that none was set. This has to happen before
  // the tip is shown and measured.
  EXPECT_EQ(SendMessageW(tip_, TTM_SETMAXTIPWIDTH, 0, c.max_width), -1);
  Hover();
  ASSERT_TRUE(IsWindowVisible(tip_));
  SIZE size = TipSize();
  EXPECT_EQ(size.cx, c.size.cx);
  EXPECT_EQ(size.cy, c.size.cy);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TipSizeTest,
    ::testing::Values(SizeCase{"OneLine", TTS_NOPREFIX, -1, u"abcd", {42, 22}},
                      SizeCase{"PrefixHidden", 0, -1, u"a&bc", {34, 22}},
                      SizeCase{"PrefixKept", TTS_NOPREFIX, -1, u"a&bc", {42, 22}},
                      SizeCase{"WrapsAtMaxWidth", TTS_NOPREFIX, 32, u"ab cd ef", {26, 54}},
                      SizeCase{"LineBreakKept", TTS_NOPREFIX, 200, u"abc\r\nd", {34, 38}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TooltipTest, ColoursAndFrame) {
  MakeTip(TTS_ALWAYSTIP, u"abcd");
  SendMessageW(tip_, TTM_SETTIPBKCOLOR, RGB(255, 255, 0), 0);
  SendMessageW(tip_, TTM_SETTIPTEXTCOLOR, RGB(0, 0, 255), 0);
  EXPECT_EQ(SendMessageW(tip_, TTM_GETTIPBKCOLOR, 0, 0), static_cast<LRESULT>(RGB(255, 255, 0)));
  Hover();
  win::testing::PumpMessages();
  EXPECT_EQ(win::testing::WindowPixel(tip_, 0, 0), RGB(0, 0, 0));
  // Column 2 lies between the 1-pixel frame and the text, which starts at column 5, so it shows
  // the background colour.
  EXPECT_EQ(win::testing::WindowPixel(tip_, 2, 10), RGB(255, 255, 0));
  EXPECT_EQ(win::testing::WindowPixel(tip_, 6, 10), RGB(0, 0, 255));  // inside the box of "a"
}

TEST_F(TooltipTest, TitleWithIconGoesAboveTheText) {
  MakeTip(TTS_ALWAYSTIP, u"abcd");
  // An unknown icon number and a missing title are both refused before the valid call.
  EXPECT_FALSE(SendMessageW(tip_, TTM_SETTITLEW, 7, reinterpret_cast<LPARAM>(u"x")));
  EXPECT_FALSE(SendMessageW(tip_, TTM_SETTITLEW, TTI_WARNING, 0));
  EXPECT_TRUE(SendMessageW(tip_, TTM_SETTITLEW, TTI_WARNING, reinterpret_cast<LPARAM>(u"Title")));
  Hover();
  SIZE size = TipSize();
  // These are lower bounds: the one-line height of 22 plus a 16-pixel title line and 4 more makes
  // 42. The width holds the icon, five letters of 8 and the side margins, with 6 to spare, making
  // 72.
  EXPECT_GE(size.cy, 22 + 16 + 4);
  EXPECT_GE(size.cx, 16 + 6 + 5 * 8 + 10);
  // The warning sign is yellow, in the title row at the left.
  EXPECT_EQ(win::testing::WindowPixel(tip_, 5 + 8, 3 + 12), RGB(250, 200, 0));
}

TEST_F(TooltipTest, RightToLeftLayoutPutsTheTextAtTheRight) {
  MakeTip(TTS_ALWAYSTIP, u"ab", WS_EX_LAYOUTRTL);
  // The title is longer than the text, so the tip is wide enough to leave the left end of the text
  // row empty.
  SendMessageW(tip_, TTM_SETTITLEW, TTI_NONE, reinterpret_cast<LPARAM>(u"abcdef"));
  Hover();
  SIZE size = TipSize();
  // Counts up from the bottom: 3 for frame and margin, then half of the 16-pixel line.
  const int text_row = size.cy - 3 - 8;
  EXPECT_EQ(win::testing::WindowPixel(tip_, size.cx - 8, text_row), GetSysColor(COLOR_INFOTEXT));
  EXPECT_EQ(win::testing::WindowPixel(tip_, 6, text_row), GetSysColor(COLOR_INFOBK));
}

TEST_F(TooltipTest, BalloonHasARoundedRegionWithAStemAtThePointer) {
  MakeTip(TTS_ALWAYSTIP | TTS_BALLOON, u"abcd");
  Hover();
  RECT r;
  GetWindowRect(tip_, &r);
  // A plain tip starts below the pointer, but a balloon's window starts right at it, because the
  // stem takes up the top.
  EXPECT_EQ(r.top, OverTool().y);
  // GetWindowRgn copies into a region that must already exist, and a result of 0 would mean that
  // the tip has none. The copy belongs to the test.
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(GetWindowRgn(tip_, region), 0);
  // Region points are relative to the window, so the pointer's screen column is reduced by the
  // window's left edge.
  EXPECT_TRUE(PtInRegion(region, OverTool().x - r.left, 1));  // the stem reaches the pointer
  EXPECT_FALSE(PtInRegion(region, 0, 14));                    // a rounded corner
  EXPECT_FALSE(PtInRegion(region, 2, 2));                     // beside the stem
  DeleteObject(region);
}

TEST_F(TooltipTest, DropShadowClassStyleCastsAShadow) {
  MakeTip(TTS_ALWAYSTIP, u"abcd");
  // The style belongs to the window class, not to the one tip, and is set before the tip is shown.
  SetClassLongPtrW(tip_, GCL_STYLE, GetClassLongPtrW(tip_, GCL_STYLE) | CS_DROPSHADOW);
  Hover();
  RECT r;
  GetWindowRect(tip_, &r);
  const COLORREF under = win::testing::ScreenPixel(r.right + 2, r.top + 10);
  // The shadow darkens what lies under it without hiding it, so red must fall between the two
  // limits. Near the top edge the same column stays white, because the shadow is shifted
  // downwards.
  EXPECT_LT(GetRValue(under), 255);
  EXPECT_GT(GetRValue(under), 100);
  EXPECT_EQ(win::testing::ScreenPixel(r.right + 2, r.top + 2), RGB(255, 255, 255));
  MoveMouse(Away());
  EXPECT_EQ(win::testing::ScreenPixel(r.right + 2, r.top + 10), RGB(255, 255, 255));
}

TEST_F(TooltipTest, Picture) {
  MakeTip(TTS_ALWAYSTIP | TTS_NOPREFIX | TTS_BALLOON, u"");
  HFONT font =
      CreateFontW(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, u"Tahoma");
  SendMessageW(tip_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  TOOLINFOW info;
  info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  info.hwnd = tool_;
  info.uId = reinterpret_cast<UINT_PTR>(tool_);
  info.lpszText = const_cast<LPWSTR>(
      u"Translate the text on the left into the language\r\n"
      u"chosen on the right (แปลข้อความ / 翻译文本)");
  SendMessageW(tip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
  SendMessageW(tip_, TTM_SETTITLEW, TTI_INFO, reinterpret_cast<LPARAM>(u"Translate"));
  // The limit makes the long lines wrap, in addition to the break already in the text.
  SendMessageW(tip_, TTM_SETMAXTIPWIDTH, 0, 240);
  SetClassLongPtrW(tip_, GCL_STYLE, GetClassLongPtrW(tip_, GCL_STYLE) | CS_DROPSHADOW);
  Hover();
  const test_support::ScreenshotFile file("tooltip.png");
  // Success means that the picture was written; its contents are not compared with anything.
  EXPECT_TRUE(win::testing::SaveScreenPng(file.path()));
  // The tip goes first because it was given this font to draw with.
  DestroyWindow(tip_);
  DeleteObject(font);
}

}  // namespace
