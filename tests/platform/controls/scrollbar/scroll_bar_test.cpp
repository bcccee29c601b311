// Window scroll bars: values kept consistent, and the requests that clicks and drags send.
#include <string>
#include <vector>

#include "platform/controls/scrollbar/scroll_bar.h"
#include "platform/gdi/gdi.h"
#include "platform/testing/layer_test.h"
#include "platform/window/window.h"

namespace win::testing {
namespace {

// Sends mouse input, clock time and API calls to a window with a vertical scroll bar and checks
// the positions and requests that result. Input passes through ScrollingProc, where the scroll bar
// code sees it first; the WM_VSCROLL messages it causes return to the same procedure, which logs
// them in Requests and moves the bar. The fixture starts with range 0..99, page 10 and position 0,
// and its geometry helpers turn those numbers into screen coordinates. The log is shared by the
// tests, so it is cleared before and after each of them.
struct Request {
  WORD code;
  int pos;
  bool operator==(const Request&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Request& r) {
  return out << "{" << r.code << ", " << r.pos << "}";
}

// The window procedure is a plain function without access to the fixture, so the log has to live
// in a static that both can reach.
std::vector<Request>& Requests() {
  static std::vector<Request> list;
  return list;
}

// A window that scrolls as applications usually do: it moves the bar on each request.
LRESULT ScrollingProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  LRESULT result = 0;
  // The scroll bar code gets first look at each message. Once it reports a message as handled, its
  // result must be returned as it is, without the default procedure running too.
  if (detail::HandleScrollBarMessage(hwnd, msg, wparam, lparam, &result))
    return result;
  if (msg == WM_VSCROLL) {
    SCROLLINFO info;
    info.fMask = SIF_ALL;
    GetScrollInfo(hwnd, SB_VERT, &info);
    // The request is logged before the bar moves. Its position is nTrackPos, which follows the
    // thumb during a drag while nPos waits for the application to set it.
    Requests().push_back({LOWORD(wparam), info.nTrackPos});
    int pos = info.nPos;
    switch (LOWORD(wparam)) {
      case SB_LINEUP:
        pos -= 1;
        break;
      case SB_LINEDOWN:
        pos += 1;
        break;
      case SB_PAGEUP:
        pos -= static_cast<int>(info.nPage);
        break;
      case SB_PAGEDOWN:
        pos += static_cast<int>(info.nPage);
        break;
      case SB_THUMBTRACK:
        pos = info.nTrackPos;
        break;
      // SB_THUMBPOSITION and SB_ENDSCROLL end up here and leave the position alone, because the
      // last SB_THUMBTRACK has already moved the bar.
      default:
        break;
    }
    // The new position may be out of range, since SetScrollPos does the clamping: a line up from 0
    // asks for -1 and stays at 0.
    SetScrollPos(hwnd, SB_VERT, pos, TRUE);
    return 0;
  }
  if (msg == WM_PAINT) {
    // The bars are drawn after the default painting, so nothing it paints can cover them.
    LRESULT r = DefWindowProcW(hwnd, msg, wparam, lparam);
    detail::DrawScrollBars(hwnd);
    return r;
  }
  return DefWindowProcW(hwnd, msg, wparam, lparam);
}

class ScrollBarTest : public LayerTest {
 protected:
  void SetUp() override {
    LayerTest::SetUp();
    Requests().clear();
    WNDCLASSEXW wc;
    wc.lpfnWndProc = &ScrollingProc;
    wc.lpszClassName = u"ScrollingWindow";
    wc.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
    RegisterClassExW(&wc);
    // A popup without a frame: the bar is the right-most 17 columns of the window... or as
    // wide as the system metric says.
    window_ = CreateWindowExW(0, u"ScrollingWindow", u"", WS_POPUP | WS_VISIBLE | WS_VSCROLL, 100,
                              100, 200, 200, nullptr, nullptr, nullptr, nullptr);
    SCROLLINFO info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    info.nMax = 99;
    // With a page of 10 the highest position is 99 - 10 + 1 = 90, the end value that the drag and
    // hold tests count on.
    info.nPage = 10;
    SetScrollInfo(window_, SB_VERT, &info, TRUE);
    PumpMessages();
    // The middle column of the bar in screen coordinates. With a bar 17 wide this is 300 - 8 =
    // 292.
    bar_x_ = 100 + 200 - GetSystemMetrics(SM_CXVSCROLL) / 2;
    arrow_ = GetSystemMetrics(SM_CYVSCROLL);
  }
  void TearDown() override {
    Requests().clear();
    LayerTest::TearDown();
  }
  // Track geometry: arrows at both ends, thumb length track * page / range.
  int TrackTop() const { return 100 + arrow_; }
  int TrackLength() const { return 200 - 2 * arrow_; }
  // The 10 and 100 are the page and the number of values in 0..99, so they must change together
  // with SetUp. With arrows of 17 the track is 200 - 34 = 166 and the thumb 16, rounded down.
  int ThumbLength() const { return TrackLength() * 10 / 100; }

  HWND window_ = nullptr;
  int bar_x_ = 0;
  int arrow_ = 0;
};

// One SetScrollInfo call and the values that must be kept after it; the expected position is also
// the call's return value.
struct ClampCase {
  const char* name;
  SCROLLINFO in;
  int min, max;
  UINT page;
  int pos;
};

void PrintTo(const ClampCase& c, std::ostream* os) {
  *os << c.name;
}

SCROLLINFO All(int min, int max, UINT page, int pos) {
  SCROLLINFO info;
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  info.nMin = min;
  info.nMax = max;
  info.nPage = page;
  info.nPos = pos;
  return info;
}

class ScrollInfoClampTest : public ScrollBarTest,
                            public ::testing::WithParamInterface<ClampCase> {};

TEST_P(ScrollInfoClampTest, KeepsValuesConsistent) {
  const ClampCase& c = GetParam();
  const int returned = SetScrollInfo(window_, SB_VERT, &c.in, FALSE);
  SCROLLINFO out;
  out.fMask = SIF_ALL;
  ASSERT_TRUE(GetScrollInfo(window_, SB_VERT, &out));
  EXPECT_EQ(out.nMin, c.min);
  EXPECT_EQ(out.nMax, c.max);
  EXPECT_EQ(out.nPage, c.page);
  EXPECT_EQ(out.nPos, c.pos);
  EXPECT_EQ(returned, c.pos);
}

// The mask names the position alone, so the range and page set by the fixture stay in force.
SCROLLINFO PosOnly(int pos) {
  SCROLLINFO info;
  info.fMask = SIF_POS;
  info.nPos = pos;
  return info;
}

// The last valid position is max - page + 1: 100 - 10 + 1 = 91, and -10 - 5 + 1 = -14 for the
// negative range. A page is cut to the number of values, so 20 becomes 10 in 0..9 and leaves 0 as
// the sole position. A maximum below the minimum is raised to it, and a page of 0 lets the
// position reach the maximum itself.
INSTANTIATE_TEST_SUITE_P(
    Values, ScrollInfoClampTest,
    ::testing::Values(ClampCase{"InRange", All(0, 100, 10, 50), 0, 100, 10, 50},
                      ClampCase{"PosPastTheLastPage", All(0, 100, 10, 200), 0, 100, 10, 91},
                      ClampCase{"PosBelowMin", All(5, 100, 10, -5), 5, 100, 10, 5},
                      ClampCase{"PageLargerThanRange", All(0, 9, 20, 5), 0, 9, 10, 0},
                      ClampCase{"MaxBelowMin", All(10, 5, 0, 7), 10, 10, 0, 10},
                      ClampCase{"NoPage", All(0, 100, 0, 100), 0, 100, 0, 100},
                      ClampCase{"PosOnlyUsesTheKeptRange", PosOnly(1000), 0, 99, 10, 90},
                      ClampCase{"NegativeRange", All(-50, -10, 5, -0), -50, -10, 5, -14}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScrollBarTest, PositionAndRangeHelpers) {
  EXPECT_EQ(SetScrollPos(window_, SB_VERT, 30, FALSE), 0);
  EXPECT_EQ(GetScrollPos(window_, SB_VERT), 30);
  // The page of 10 is kept when the range shrinks, so position 30 drops to 20 - 10 + 1 = 11.
  EXPECT_TRUE(SetScrollRange(window_, SB_VERT, 0, 20, FALSE));
  int min = -1;
  int max = -1;
  EXPECT_TRUE(GetScrollRange(window_, SB_VERT, &min, &max));
  EXPECT_EQ(min, 0);
  EXPECT_EQ(max, 20);
  EXPECT_EQ(GetScrollPos(window_, SB_VERT), 11);  // clamped to the new range
}

TEST_F(ScrollBarTest, BadHandlesAndControlBarsFail) {
  SCROLLINFO info = All(0, 10, 1, 1);
  EXPECT_EQ(SetScrollInfo(nullptr, SB_VERT, &info, FALSE), 0);
  EXPECT_FALSE(GetScrollInfo(window_, SB_CTL, &info));
  HWND gone = CreateWindowExW(0, u"ScrollingWindow", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                              nullptr, nullptr);
  // The handle is kept after the window is destroyed to show that a stale handle fails just as a
  // null one does.
  DestroyWindow(gone);
  EXPECT_FALSE(GetScrollInfo(gone, SB_VERT, &info));
}

struct ClickCase {
  const char* name;
  int y;  // offset from the window's top
  int start_pos;
  std::vector<WORD> codes;
  int end_pos;
};

void PrintTo(const ClickCase& c, std::ostream* os) {
  *os << c.name;
}

class ScrollClickTest : public ScrollBarTest, public ::testing::WithParamInterface<ClickCase> {};

// A click is a press and a release, so one request is followed by SB_ENDSCROLL, and the mouse
// capture must be free again afterwards. Arrows move by 1 and the track by the page of 10:
// TrackAboveThumb goes from 45 to 35.
TEST_P(ScrollClickTest, SendsTheRequestThenEndScroll) {
  const ClickCase& c = GetParam();
  SetScrollPos(window_, SB_VERT, c.start_pos, TRUE);
  Click({bar_x_, 100 + c.y});
  std::vector<WORD> codes;
  for (const Request& r : Requests())
    codes.push_back(r.code);
  EXPECT_EQ(codes, c.codes);
  EXPECT_EQ(GetScrollPos(window_, SB_VERT), c.end_pos);
  EXPECT_EQ(GetCapture(), nullptr);
}

// With nPos 0 the thumb is at the top of the track; with 45 it is in the middle.
INSTANTIATE_TEST_SUITE_P(
    Parts, ScrollClickTest,
    ::testing::Values(ClickCase{"DownArrow", 195, 0, {SB_LINEDOWN, SB_ENDSCROLL}, 1},
                      ClickCase{"UpArrow", 5, 10, {SB_LINEUP, SB_ENDSCROLL}, 9},
                      ClickCase{"UpArrowAtTheTop", 5, 0, {SB_LINEUP, SB_ENDSCROLL}, 0},
                      ClickCase{"TrackBelowThumb", 150, 0, {SB_PAGEDOWN, SB_ENDSCROLL}, 10},
                      ClickCase{"TrackAboveThumb", 30, 45, {SB_PAGEUP, SB_ENDSCROLL}, 35}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScrollBarTest, DraggingTheThumbTracksThenSetsThePosition) {
  const int grab = TrackTop() + ThumbLength() / 2;
  // The distance the thumb can travel, which stands for positions 0 to 90. With arrows of 17 it is
  // 166 - 16 = 150 pixels.
  const int room = TrackLength() - ThumbLength();
  InjectMouseDown({bar_x_, grab});
  InjectMouseMove({bar_x_, grab + room / 2});
  InjectMouseMove({bar_x_ + 40, grab + room * 2});  // beyond the end: clamped
  InjectMouseUp({bar_x_ + 40, grab + room * 2});
  PumpMessages();
  // Pixels are scaled to positions and rounded to the nearest by adding half the divisor: with a
  // room of 150, (75 * 90 + 75) / 150 gives 45. The press itself already reports a track request
  // at 0.
  const int middle = (room / 2 * 90 + room / 2) / room;
  std::vector<Request> expected{{SB_THUMBTRACK, 0},
                                {SB_THUMBTRACK, middle},
                                {SB_THUMBTRACK, 90},
                                {SB_THUMBPOSITION, 90},
                                {SB_ENDSCROLL, 90}};
  EXPECT_EQ(Requests(), expected);
  EXPECT_EQ(GetScrollPos(window_, SB_VERT), 90);
}

// The press scrolls once at once, the first repeat comes after 400 ms and later ones every 100 ms,
// so 300 ms more take the position from 2 to 5. After the release the clock no longer moves it.
TEST_F(ScrollBarTest, HoldingAnArrowRepeatsOnTheClock) {
  InjectMouseDown({bar_x_, 295});
  PumpMessages();
  EXPECT_EQ(GetScrollPos(window_, SB_VERT), 1);
  AdvanceClock(399);
  EXPECT_EQ(GetScrollPos(window_, SB_VERT), 1);
  AdvanceClock(1);
  EXPECT_EQ(GetScrollPos(window_, SB_VERT), 2);
  AdvanceClock(300);
  EXPECT_EQ(GetScrollPos(window_, SB_VERT), 5);
  InjectMouseUp({bar_x_, 295});
  PumpMessages();
  AdvanceClock(1000);
  EXPECT_EQ(GetScrollPos(window_, SB_VERT), 5);
}

TEST_F(ScrollBarTest, HoldingTheTrackStopsWhenTheThumbReachesThePointer) {
  InjectMouseDown({bar_x_, 100 + 150});
  PumpMessages();
  // Long enough for repeats to reach 90 if nothing stopped them, so a smaller position proves that
  // paging ended at the pointer.
  AdvanceClock(2000);
  InjectMouseUp({bar_x_, 100 + 150});
  PumpMessages();
  const int pos = GetScrollPos(window_, SB_VERT);
  EXPECT_LT(pos, 90);
  // The last page took the thumb over the pointer; the one before had left it below the thumb.
  const int room = TrackLength() - ThumbLength();
  // Repeats the thumb geometry for any position. With arrows of 17, position 70 puts the bottom at
  // 117 + 116 + 16 = 249, short of the pointer at 250, and 80 puts it at 266.
  auto thumb_bottom = [&](int p) { return TrackTop() + room * p / 90 + ThumbLength(); };
  EXPECT_GT(thumb_bottom(pos), 250);
  EXPECT_LE(thumb_bottom(pos - 10), 250);
}

TEST_F(ScrollBarTest, DrawsTrackAndThumb) {
  InvalidateRect(window_, nullptr, TRUE);
  UpdateWindow(window_);
  const int thumb_middle = TrackTop() + ThumbLength() / 2;
  EXPECT_EQ(ScreenPixel(bar_x_, thumb_middle), GetSysColor(COLOR_BTNFACE));
  // At position 0 the thumb lies at the top of the track, so row 250 shows bare track.
  EXPECT_EQ(ScreenPixel(bar_x_, 250), GetSysColor(COLOR_SCROLLBAR));
}

}  // namespace
}  // namespace win::testing
