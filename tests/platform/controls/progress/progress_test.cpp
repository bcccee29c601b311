// The progress bar: its range, clamped positions, stepping and the filled part it draws.
#include <gtest/gtest.h>

#include <string>

#include "platform/controls/combobox/commctrl.h"
#include "platform/controls/progress/progress.h"
#include "platform/testing/layer_test.h"
#include "platform/window/window.h"

namespace {

using namespace win;

// Drives a live progress bar with window messages, then checks the values it answers with and the
// pixels it draws. SetUp registers the control class and creates a visible parent with the bar
// inside it, and Send passes a message to that bar and returns the answer. The range, position and
// step tests need nothing more, while the two drawing tests pump the message queue after a change
// so that the bar is painted before its pixels are read.
class ProgressTest : public win::testing::LayerTest {
 public:
  void SetUp() override {
    LayerTest::SetUp();
    INITCOMMONCONTROLSEX init;
    init.dwICC = ICC_PROGRESS_CLASS;
    ASSERT_TRUE(InitCommonControlsEx(&init));
    WNDCLASSEXW wc;
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = u"ProgressTestParent";
    RegisterClassExW(&wc);
    parent_ = CreateWindowExW(0, u"ProgressTestParent", u"", WS_POPUP | WS_VISIBLE, 0, 0, 500, 100,
                              nullptr, nullptr, nullptr, nullptr);
    // The drawing tests depend on the width of 410: position 50 ends near column 205, so their
    // sample columns 100 and 300 fall on either side of it.
    bar_ = CreateWindowExW(0, PROGRESS_CLASSW, u"", WS_CHILD | WS_VISIBLE, 3, 52, 410, 20, parent_,
                           nullptr, nullptr, nullptr);
    ASSERT_NE(bar_, nullptr);
  }
  LRESULT Send(UINT msg, WPARAM w = 0, LPARAM l = 0) { return SendMessageW(bar_, msg, w, l); }
  HWND parent_ = nullptr;
  HWND bar_ = nullptr;
};

TEST_F(ProgressTest, StartsAtZeroOfZeroToHundred) {
  PBRANGE range;
  // A nonzero wParam asks for the low limit as the return value and zero asks for the high one,
  // hence 0 here and 100 below.
  EXPECT_EQ(Send(PBM_GETRANGE, TRUE, reinterpret_cast<LPARAM>(&range)), 0);
  EXPECT_EQ(range.iLow, 0);
  EXPECT_EQ(range.iHigh, 100);
  EXPECT_EQ(Send(PBM_GETRANGE, FALSE, 0), 100);
  EXPECT_EQ(Send(PBM_GETPOS), 0);
}

struct PosCase {
  const char* name;
  int low;
  int high;
  int asked;
  int expected;
};

void PrintTo(const PosCase& c, std::ostream* os) {
  *os << c.name;
}

class ProgressPosTest : public ProgressTest, public ::testing::WithParamInterface<PosCase> {};

TEST_P(ProgressPosTest, PositionIsClampedIntoTheRange) {
  const PosCase& c = GetParam();
  // Negative values travel through the unsigned WPARAM and must come back signed: BelowLow raises
  // -5 to 0, and NegativeRangeAbove lowers 0 to -10.
  Send(PBM_SETRANGE32, static_cast<WPARAM>(c.low), c.high);
  Send(PBM_SETPOS, static_cast<WPARAM>(c.asked));
  EXPECT_EQ(Send(PBM_GETPOS), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ProgressPosTest,
                         ::testing::Values(PosCase{"Inside", 0, 100, 33, 33},
                                           PosCase{"AboveHigh", 0, 100, 150, 100},
                                           PosCase{"BelowLow", 0, 100, -5, 0},
                                           PosCase{"NegativeRange", -50, -10, -30, -30},
                                           PosCase{"NegativeRangeAbove", -50, -10, 0, -10},
                                           PosCase{"WideRange", 0, 1000000, 999999, 999999}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProgressTest, RangeMessagesReturnTheOldRangeAndClampThePosition) {
  Send(PBM_SETPOS, 80);
  // The old limits come back as two packed 16-bit halves, low limit first. Narrowing 0..100 to
  // 10..50 also pulls the position from 80 to 50.
  EXPECT_EQ(Send(PBM_SETRANGE, 0, MAKELPARAM(10, 50)), MAKELRESULT(0, 100));
  EXPECT_EQ(Send(PBM_GETPOS), 50);
  EXPECT_EQ(Send(PBM_SETRANGE32, 20, 40), MAKELRESULT(10, 50));
  EXPECT_EQ(Send(PBM_GETPOS), 40);
  EXPECT_EQ(Send(PBM_SETPOS, 25), 40);  // the old position
}

TEST_F(ProgressTest, StepItAdvancesAndStartsAgainPastTheEnd) {
  // Setting the step returns the one it replaces, 10 by default. A step returns the position
  // before it moved, so the first answers 0 and the second 30.
  EXPECT_EQ(Send(PBM_SETSTEP, 30), 10);
  EXPECT_EQ(Send(PBM_STEPIT), 0);
  EXPECT_EQ(Send(PBM_STEPIT), 30);
  Send(PBM_STEPIT);
  EXPECT_EQ(Send(PBM_GETPOS), 90);
  Send(PBM_STEPIT);
  EXPECT_EQ(Send(PBM_GETPOS), 20);  // 120 is past 100: 20 from the start
  // A delta is clamped where a step would wrap: 20 - 50 is -30, which becomes 0.
  EXPECT_EQ(Send(PBM_DELTAPOS, static_cast<WPARAM>(-50)), 20);
  EXPECT_EQ(Send(PBM_GETPOS), 0);
}

TEST_F(ProgressTest, DrawsTheFilledPartAndNoText) {
  SetWindowTextW(bar_, u"50%");
  EXPECT_EQ(GetWindowTextLengthW(bar_), 0);
  // A smooth bar has no gaps, so a single sampled column is enough to tell filled from empty.
  SetWindowLongW(bar_, GWL_STYLE, GetWindowLongW(bar_, GWL_STYLE) | PBS_SMOOTH);
  Send(PBM_SETPOS, 50);
  win::testing::PumpMessages();
  const COLORREF bar = GetSysColor(COLOR_HIGHLIGHT);
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  EXPECT_EQ(win::testing::WindowPixel(bar_, 100, 10), bar);
  EXPECT_EQ(win::testing::WindowPixel(bar_, 300, 10), face);
  Send(PBM_SETPOS, 100);
  win::testing::PumpMessages();
  EXPECT_EQ(win::testing::WindowPixel(bar_, 400, 10), bar);
}

TEST_F(ProgressTest, ChunkyBarFillsInBlocksUpToThePosition) {
  Send(PBM_SETPOS, 50);
  win::testing::PumpMessages();
  int filled = 0;
  for (int x = 2; x < 408; ++x)
    filled += win::testing::WindowPixel(bar_, x, 10) == GetSysColor(COLOR_HIGHLIGHT);
  EXPECT_GT(filled, 120);
  EXPECT_LT(filled, 204);  // gaps between the blocks, nothing past the middle
  EXPECT_NE(win::testing::WindowPixel(bar_, 300, 10), GetSysColor(COLOR_HIGHLIGHT));
}

}  // namespace
