// The "Static" class: owner drawing, notifications, mouse transparency and text alignment.
#include <string>
#include <vector>

#include "platform/controls/static/static_control.h"
#include "tests/platform/controls/edit/control_host.h"

namespace win::testing {
namespace {

// Checks static controls through what their host window receives and what appears on screen. Tests
// install a function in HostHook to watch or answer the host's messages, create a control, then
// force painting or inject clicks. A hook that returns true supplies the result itself, and one
// that returns false lets normal handling go on. The hooks capture local variables by reference,
// so each test that sets one clears it before those variables go out of scope.
constexpr COLORREF kRed = RGB(255, 0, 0);

class StaticTest : public ControlHostTest {};

TEST_F(StaticTest, OwnerDrawAsksTheParentToDrawEveryPaint) {
  std::vector<DRAWITEMSTRUCT> items;
  HBRUSH red = CreateSolidBrush(kRed);
  HostHook() = [&](UINT msg, WPARAM wparam, LPARAM lparam, LRESULT* result) {
    if (msg != WM_DRAWITEM)
      return false;
    const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lparam);
    // WM_DRAWITEM carries the control's id in wParam as well as in the structure, and the two must
    // agree.
    EXPECT_EQ(wparam, item->CtlID);
    items.push_back(*item);
    FillRect(item->hDC, &item->rcItem, red);
    *result = TRUE;
    return true;
  };
  // The rectangle gives edges, not a size: 20..80 by 20..50 makes a 60 x 30 control, so its last
  // pixel is at 59, 29.
  HWND shape = CreateChild(kStaticClassName, SS_OWNERDRAW, 0, {20, 20, 80, 50}, 42);
  UpdateWindow(shape);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].CtlType, ODT_STATIC);
  EXPECT_EQ(items[0].CtlID, 42u);
  EXPECT_EQ(items[0].itemAction, ODA_DRAWENTIRE);
  EXPECT_EQ(items[0].hwndItem, shape);
  EXPECT_EQ(items[0].rcItem.right, 60);
  EXPECT_EQ(items[0].rcItem.bottom, 30);
  EXPECT_EQ(WindowPixel(shape, 0, 0), kRed);
  EXPECT_EQ(WindowPixel(shape, 59, 29), kRed);

  // UpdateWindow paints only when something is invalid, so the second request needs this call
  // first.
  InvalidateRect(shape, nullptr, TRUE);
  UpdateWindow(shape);
  EXPECT_EQ(items.size(), 2u);
  HostHook() = nullptr;
  DeleteObject(red);
}

// A popup has no parent to ask, so the draw request has to go to the owner given at creation. The
// hook counts it and returns false, leaving the drawing to normal handling.
TEST_F(StaticTest, OwnerDrawnPopupAsksItsOwner) {
  int drawn = 0;
  HostHook() = [&](UINT msg, WPARAM, LPARAM, LRESULT*) {
    drawn += msg == WM_DRAWITEM;
    return false;
  };
  HWND strip =
      CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kStaticClassName, u"",
                      WS_POPUP | SS_OWNERDRAW, 300, 400, 5, 100, host_, nullptr, nullptr, nullptr);
  ASSERT_TRUE(strip);
  // The popup is created without WS_VISIBLE, and SWP_SHOWWINDOW makes it visible so that
  // UpdateWindow has something to paint.
  SetWindowPos(strip, HWND_TOPMOST, 300, 400, 5, 100,
               SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_SHOWWINDOW);
  UpdateWindow(strip);
  EXPECT_EQ(drawn, 1);
  HostHook() = nullptr;
}

TEST_F(StaticTest, NotifyStyleReportsClicksOtherwiseTheyPassThrough) {
  std::vector<UINT> host_presses;
  HostHook() = [&](UINT msg, WPARAM, LPARAM, LRESULT*) {
    if (msg == WM_LBUTTONDOWN)
      host_presses.push_back(msg);
    return false;
  };
  HWND quiet = CreateChild(kStaticClassName, SS_LEFT, 0, {10, 10, 110, 40}, 1, u"quiet");
  HWND notify = CreateChild(kStaticClassName, SS_NOTIFY, 0, {10, 50, 110, 80}, 2, u"notify");
  Click(ScreenPoint(quiet, 5, 5));
  EXPECT_EQ(host_presses.size(), 1u);  // the parent got the press itself
  Click(ScreenPoint(notify, 5, 5));
  // Without this pause the next press would pair up with the click before it, and the expected
  // order of one click, then a click and a double click, would change.
  AdvanceClock(1000);  // the next press is not a double click of this one
  DoubleClick(ScreenPoint(notify, 5, 5));
  // Disabling sends a notification of its own, the last in the expected list, and the host must
  // still have seen just the one press that passed through the quiet label.
  EnableWindow(notify, FALSE);
  EXPECT_EQ(host_presses.size(), 1u);
  std::vector<Notification> expected{
      {notify, STN_CLICKED}, {notify, STN_CLICKED}, {notify, STN_DBLCLK}, {notify, STN_DISABLE}};
  EXPECT_EQ(Notifications(), expected);
  HostHook() = nullptr;
}

// The label is 100 wide and the letter takes an 8-pixel cell, so the cell starts at 0, at (100 -
// 8) / 2 = 46 or at 100 - 8 = 92. Adding 3 gives the sampled columns 3, 49 and 95.
struct AlignCase {
  const char* name;
  DWORD style;
  int box_x;  // a column inside the one 7-pixel box of the text "W"
};

void PrintTo(const AlignCase& c, std::ostream* os) {
  *os << c.name;
}

class StaticAlignTest : public StaticTest, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(StaticAlignTest, PlacesTheTextAndUsesTheParentsColours) {
  HBRUSH yellow = CreateSolidBrush(RGB(255, 255, 0));
  HostHook() = [&](UINT msg, WPARAM wparam, LPARAM, LRESULT* result) {
    if (msg != WM_CTLCOLORSTATIC)
      return false;
    // The parent answers in two ways: the text colour is set on the device context it is handed,
    // and the background brush is the message result.
    SetTextColor(reinterpret_cast<HDC>(wparam), RGB(0, 0, 255));
    *result = reinterpret_cast<LRESULT>(yellow);
    return true;
  };
  HWND label = CreateChild(kStaticClassName, GetParam().style, 0, {10, 10, 110, 40}, 1, u"W");
  UpdateWindow(label);
  EXPECT_EQ(WindowPixel(label, GetParam().box_x, 5), RGB(0, 0, 255));
  // Row 20 lies below the single line of text, so it shows the parent's brush.
  EXPECT_EQ(WindowPixel(label, GetParam().box_x, 20), RGB(255, 255, 0));
  HostHook() = nullptr;
  // The brush stays the test's own, and is deleted once the hook that hands it out is gone.
  DeleteObject(yellow);
}

INSTANTIATE_TEST_SUITE_P(Styles, StaticAlignTest,
                         ::testing::Values(AlignCase{"Left", SS_LEFT, 3},
                                           AlignCase{"Center", SS_CENTER, 49},
                                           AlignCase{"Right", SS_RIGHT, 95}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StaticTest, SetTextRepaints) {
  HWND label = CreateChild(kStaticClassName, SS_LEFT, 0, {10, 10, 110, 40}, 1, u"");
  UpdateWindow(label);
  EXPECT_NE(WindowPixel(label, 3, 5), RGB(0, 0, 0));
  // The test does not invalidate the label itself, so the UpdateWindow below paints the letter
  // only if the text change did so.
  SetWindowTextW(label, u"W");
  UpdateWindow(label);
  EXPECT_EQ(WindowPixel(label, 3, 5), RGB(0, 0, 0));
}

}  // namespace
}  // namespace win::testing
