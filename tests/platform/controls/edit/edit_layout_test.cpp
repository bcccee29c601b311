// Wrapping, scrolling, alignment and reading order of an Edit, and the panes the translator makes.
#include <string>

#include "platform/controls/edit/edit.h"
#include "platform/controls/scrollbar/scroll_bar.h"
#include "tests/platform/controls/edit/control_host.h"
#include "tests/platform/controls/edit/pane_styles.h"
#include "tests/support/colours.h"

namespace win::testing {
namespace {

using Sel = std::pair<DWORD, DWORD>;

using test_support::kBlack;
using test_support::kWhite;

class EditLayoutTest : public ControlHostTest {
 protected:
  HWND Pane(RECT r = {0, 0, 710, 135}) {
    return CreateChild(kEditClassName, kPaneStyle, WS_EX_CLIENTEDGE, r, 0);
  }
  // EM_GETRECT answers with the rectangle that text is laid out in, so the width already leaves
  // out the margins and the scroll bar. Line capacities derived from it hold for any bar width.
  static int TextWidth(HWND edit) {
    RECT r{};
    SendMessageW(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&r));
    return r.right - r.left;
  }
  static POINT ClientOrigin(HWND hwnd) { return ScreenPoint(hwnd, 0, 0); }
};

TEST_F(EditLayoutTest, PaneWrapsLongLinesAtWordsWithoutChangingTheText) {
  HWND pane = Pane();
  ASSERT_TRUE(pane);
  EXPECT_EQ(GetWindowLongPtrW(pane, GWL_EXSTYLE), WS_EX_CLIENTEDGE);
  std::u16string text;
  for (int i = 0; i < 60; ++i)
    text += u"abcd ";  // each word 32 px, its space 8 px
  SetWindowTextW(pane, text.c_str());
  // k words fit when 40k - 8 <= width: the space after the last word hangs over the edge.
  const int per_line = (TextWidth(pane) + 8) / 40;
  // With a single word per line the rounding below would prove little about where lines break.
  ASSERT_GT(per_line, 1);
  // Rounds up, because a last line that is only partly filled still counts. With a width of 680
  // px, 17 words fit and 60 words give (60 + 16) / 17 = 4 lines.
  const int lines = (60 + per_line - 1) / per_line;
  EXPECT_EQ(SendMessageW(pane, EM_GETLINECOUNT, 0, 0), lines);
  EXPECT_EQ(SendMessageW(pane, EM_LINEINDEX, 1, 0), 5 * per_line);
  EXPECT_EQ(TextOf(pane), text);
}

// A pane procedure like the translator's: a press with either button first focuses the pane
// area, then the pane, and everything is passed on unchanged.
WNDPROC g_previous_proc = nullptr;
// A window procedure has no room for extra arguments, so the window focused first and the replaced
// procedure reach PaneProc through globals. The test sets this one before any press can arrive.
HWND g_pane_area = nullptr;

LRESULT PaneProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN) {
    // The pane loses the focus, if it had it, and gets it back before the Edit sees the press. The
    // control has to place its caret correctly after that detour.
    SetFocus(g_pane_area);
    SetFocus(hwnd);
  }
  return CallWindowProcW(g_previous_proc, hwnd, msg, wparam, lparam);
}

TEST_F(EditLayoutTest, SubclassedPaneTakesTheFocusOnEitherButtonAndStillEdits) {
  g_pane_area = host_;
  HWND pane = Pane({0, 0, 300, 100});
  HWND other = Pane({0, 110, 300, 210});
  g_previous_proc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(pane, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&PaneProc)));
  // This message and the text below pass through PaneProc, which shows that messages other than
  // presses still reach the control.
  SendMessageW(pane, WM_SETFONT, reinterpret_cast<WPARAM>(TestFont()), FALSE);
  SetWindowTextW(pane, u"abc");
  SetFocus(other);
  // x = 11 is the first letter's cell (2 to 9) plus one pixel into the second, so a left press
  // there puts the caret at position 1.
  Click(ScreenPoint(pane, 2 + 8 + 1, 5), MouseButton::kRight);
  EXPECT_EQ(GetFocus(), pane);
  // Moves the focus away again; otherwise the left press would find the pane already focused and
  // prove nothing.
  SetFocus(other);
  Click(ScreenPoint(pane, 2 + 8 + 1, 5));
  EXPECT_EQ(GetFocus(), pane);
  EXPECT_EQ(Selection(pane), Sel(1, 1));
  TypeText(u"X");
  EXPECT_EQ(TextOf(pane), u"aXbc");
  // Putting the old procedure back must leave focus, caret and text alone, so "Y" lands right
  // after the "X" typed through PaneProc.
  SetWindowLongPtrW(pane, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_previous_proc));
  TypeText(u"Y");
  EXPECT_EQ(TextOf(pane), u"aXYbc");
}

TEST_F(EditLayoutTest, AWordWiderThanTheLineIsCutBetweenCharacters) {
  HWND pane = Pane({0, 0, 100, 135});
  const int per_line = TextWidth(pane) / 8;
  // Two full lines and one character more, so a third line is needed. At 80 px that would be 21
  // characters on lines starting at 0, 10 and 20.
  SetWindowTextW(pane, std::u16string(per_line * 2 + 1, u'x').c_str());
  EXPECT_EQ(SendMessageW(pane, EM_GETLINECOUNT, 0, 0), 3);
  EXPECT_EQ(SendMessageW(pane, EM_LINEINDEX, 1, 0), per_line);
}

TEST_F(EditLayoutTest, AutoHScrollKeepsLongLinesWhole) {
  // The 100 characters take 800 px in a control 100 px wide. ES_AUTOHSCROLL turns wrapping off, so
  // only a line break could start a second line.
  HWND edit = CreateChild(kEditClassName, ES_MULTILINE | ES_AUTOHSCROLL, 0, {0, 0, 100, 100});
  SetWindowTextW(edit, std::u16string(100, u'x').c_str());
  EXPECT_EQ(SendMessageW(edit, EM_GETLINECOUNT, 0, 0), 1);
}

TEST_F(EditLayoutTest, ResizingRewrapsAndTypingAtTheEndKeepsEarlierLines) {
  HWND pane = Pane({0, 0, 300, 135});
  std::u16string text;
  for (int i = 0; i < 20; ++i)
    text += u"abcd ";
  text += u"\r\nlast";
  SetWindowTextW(pane, text.c_str());
  const LRESULT before = SendMessageW(pane, EM_GETLINECOUNT, 0, 0);
  // The width alone changes here, with no new text, so a higher line count can only come from
  // wrapping again on resize.
  MoveWindow(pane, 0, 0, 150, 135, TRUE);
  const LRESULT narrower = SendMessageW(pane, EM_GETLINECOUNT, 0, 0);
  EXPECT_GT(narrower, before);
  SetFocus(pane);
  PressKey(VK_END, kCtrl);
  TypeText(u" more");
  // "last more" is nine characters, 72 px, and still fits on the last line of the narrow pane.
  // Typing there must neither add a line nor disturb the breaks above it.
  EXPECT_EQ(SendMessageW(pane, EM_GETLINECOUNT, 0, 0), narrower);
  EXPECT_EQ(TextOf(pane), text + u" more");
}

TEST_F(EditLayoutTest, ScrollBarFollowsTheLinesAndTheCaret) {
  HWND pane = Pane({0, 0, 300, 100});  // 96 px of client height: 6 lines of 16 px
  std::u16string text;
  for (int i = 0; i < 20; ++i)
    text += u"line\r\n";
  SetWindowTextW(pane, text.c_str());
  SCROLLINFO info;
  info.fMask = SIF_ALL;
  ASSERT_TRUE(GetScrollInfo(pane, SB_VERT, &info));
  EXPECT_EQ(info.nMin, 0);
  // Twenty line breaks make 21 lines, the last one empty. The range runs over line numbers, 0 to
  // 20, and the page is the number of whole lines in view.
  EXPECT_EQ(info.nMax, 20);
  EXPECT_EQ(info.nPage, 6u);
  EXPECT_EQ(info.nPos, 0);

  SendMessageW(pane, EM_SETSEL, 60, 60);                           // line 10
  EXPECT_EQ(SendMessageW(pane, EM_GETFIRSTVISIBLELINE, 0, 0), 0);  // EM_SETSEL does not scroll
  SendMessageW(pane, EM_SCROLLCARET, 0, 0);
  EXPECT_EQ(SendMessageW(pane, EM_GETFIRSTVISIBLELINE, 0, 0), 5);
  EXPECT_EQ(GetScrollPos(pane, SB_VERT), 5);

  SendMessageW(pane, WM_VSCROLL, SB_BOTTOM, 0);
  // The last position still fills the view: 21 lines less 6 visible gives 15.
  EXPECT_EQ(SendMessageW(pane, EM_GETFIRSTVISIBLELINE, 0, 0), 15);
  SendMessageW(pane, WM_VSCROLL, SB_PAGEUP, 0);
  // A page is the six visible lines, so 15 becomes 9, and the line step after it gives 8.
  EXPECT_EQ(SendMessageW(pane, EM_GETFIRSTVISIBLELINE, 0, 0), 9);
  SendMessageW(pane, WM_VSCROLL, SB_LINEUP, 0);
  EXPECT_EQ(SendMessageW(pane, EM_GETFIRSTVISIBLELINE, 0, 0), 8);
  SetFocus(pane);  // the wheel turns the focus window
  InjectWheel(ScreenPoint(pane, 20, 20), -WHEEL_DELTA);
  PumpMessages();
  // One wheel notch towards the user moves three lines down, from 8 to 11.
  EXPECT_EQ(SendMessageW(pane, EM_GETFIRSTVISIBLELINE, 0, 0), 11);

  PressKey(VK_HOME, kCtrl);
  EXPECT_EQ(SendMessageW(pane, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
  PressKey(VK_NEXT);
  EXPECT_EQ(SendMessageW(pane, EM_GETFIRSTVISIBLELINE, 0, 0), 6);
  EXPECT_EQ(SendMessageW(pane, EM_LINEFROMCHAR, static_cast<WPARAM>(-1), 0), 6);
}

TEST_F(EditLayoutTest, ThumbRequestsUseTheMessagePositionWithoutABar) {
  HWND edit = CreateChild(kEditClassName, ES_MULTILINE, 0, {0, 0, 300, 100});
  std::u16string text;
  for (int i = 0; i < 20; ++i)
    text += u"line\r\n";
  SetWindowTextW(edit, text.c_str());
  // The style has no WS_VSCROLL, so there is no bar to ask for a thumb position. The 4 in the high
  // word is the only source for the target line.
  SendMessageW(edit, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 4), 0);
  EXPECT_EQ(SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 4);
}

TEST_F(EditLayoutTest, TypingOnTheLastVisibleLineScrollsDown) {
  HWND pane = Pane({0, 0, 300, 100});
  SetFocus(pane);
  for (int i = 0; i < 8; ++i)
    PressKey(VK_RETURN);
  EXPECT_EQ(SendMessageW(pane, EM_GETFIRSTVISIBLELINE, 0, 0), 3);
}

TEST_F(EditLayoutTest, ExtendedStylesSwitchToRightToLeftAndBack) {
  HWND pane = Pane({0, 0, 300, 100});
  SetWindowTextW(pane, u"ab");
  UpdateWindow(pane);
  const POINT ltr_origin = ClientOrigin(pane);
  RECT ltr_client{};
  GetClientRect(pane, &ltr_client);
  EXPECT_EQ(WindowPixel(pane, 3, 5), kBlack);  // first box at the left margin
  const int bar = GetSystemMetrics(SM_CXVSCROLL);
  RECT window{};
  GetWindowRect(pane, &window);
  // The 2 is the width of the sunken edge. Half a bar further in is the middle of the bar, on
  // whichever side it stands.
  const POINT right_bar{window.right - 2 - bar / 2, window.top + 50};
  const POINT left_bar{window.left + 2 + bar / 2, window.top + 50};
  EXPECT_EQ(SendMessageW(pane, WM_NCHITTEST, 0, MAKELPARAM(right_bar.x, right_bar.y)), HTVSCROLL);

  // The bar is outside the client area, so changing the style must lay out the frame again as well
  // as repaint the text.
  SetWindowLongPtrW(pane, GWL_EXSTYLE, kRtlExStyle);
  UpdateWindow(pane);
  EXPECT_EQ(GetWindowLongPtrW(pane, GWL_EXSTYLE), kRtlExStyle);
  EXPECT_EQ(ClientOrigin(pane).x, ltr_origin.x + bar);  // the bar moved to the left
  RECT rtl_client{};
  GetClientRect(pane, &rtl_client);
  // The bar changes sides but not width, so the client area moves across the screen and keeps its
  // size.
  EXPECT_EQ(rtl_client.right, ltr_client.right);
  EXPECT_EQ(SendMessageW(pane, WM_NCHITTEST, 0, MAKELPARAM(left_bar.x, left_bar.y)), HTVSCROLL);
  EXPECT_NE(SendMessageW(pane, WM_NCHITTEST, 0, MAKELPARAM(right_bar.x, right_bar.y)), HTVSCROLL);
  const int right = rtl_client.right - 2;  // text ends at the right margin
  // The last 8 px cell begins at right - 8 and its box is 7 px wide, so right - 3 is inside the
  // box and clear of the gap after it.
  EXPECT_EQ(WindowPixel(pane, right - 3, 5), kBlack);
  EXPECT_EQ(WindowPixel(pane, 3, 5), kWhite);

  // Copying the dictionary pane's style back gives exactly the sunken edge again.
  SetWindowLongPtrW(pane, GWL_EXSTYLE, WS_EX_CLIENTEDGE);
  UpdateWindow(pane);
  EXPECT_EQ(GetWindowLongPtrW(pane, GWL_EXSTYLE), WS_EX_CLIENTEDGE);
  EXPECT_EQ(ClientOrigin(pane).x, ltr_origin.x);
  EXPECT_EQ(WindowPixel(pane, 3, 5), kBlack);
  // The position taken from the right-to-left layout can be used again because both layouts have
  // the same client width.
  EXPECT_EQ(WindowPixel(pane, right - 3, 5), kWhite);
}

// The parameter is the extended style, which decides the side of the bar. Both sides must react
// alike to the same clicks.
class EditScrollBarSideTest : public EditLayoutTest, public ::testing::WithParamInterface<DWORD> {};

TEST_P(EditScrollBarSideTest, ClickingTheBarScrollsThePane) {
  HWND pane = Pane({0, 0, 300, 100});
  // The style is set after creation, so the clicks test a bar that was moved, not one created in
  // place.
  SetWindowLongPtrW(pane, GWL_EXSTYLE, GetParam());
  std::u16string text;
  for (int i = 0; i < 20; ++i)
    text += u"line\r\n";
  SetWindowTextW(pane, text.c_str());
  PumpMessages();
  RECT window{};
  GetWindowRect(pane, &window);
  const int bar = GetSystemMetrics(SM_CXVSCROLL);
  const bool left = (GetParam() & WS_EX_LEFTSCROLLBAR) != 0;
  const int x = left ? window.left + 2 + bar / 2 : window.right - 2 - bar / 2;
  Click({x, window.bottom - 2 - GetSystemMetrics(SM_CYVSCROLL) / 2});  // down arrow
  EXPECT_EQ(SendMessageW(pane, EM_GETFIRSTVISIBLELINE, 0, 0), 1);
  AdvanceClock(1000);
  // Four pixels above the down arrow is track, as the thumb is still near the top at position 1. A
  // click there moves a page of six lines, from 1 to 7.
  Click({x, window.bottom - 2 - GetSystemMetrics(SM_CYVSCROLL) - 4});  // track below the thumb
  EXPECT_EQ(SendMessageW(pane, EM_GETFIRSTVISIBLELINE, 0, 0), 7);
  EXPECT_EQ(GetScrollPos(pane, SB_VERT), 7);
}

INSTANTIATE_TEST_SUITE_P(Sides, EditScrollBarSideTest,
                         ::testing::Values(WS_EX_CLIENTEDGE, kRtlExStyle));

TEST_F(EditLayoutTest, ClientEdgeIsDrawnSunken) {
  HWND pane = Pane({0, 0, 300, 100});
  UpdateWindow(pane);
  RECT window{};
  GetWindowRect(pane, &window);
  // The outer edge is shadow above and highlight below.
  EXPECT_EQ(ScreenPixel(window.left + 50, window.top), GetSysColor(COLOR_BTNSHADOW));
  // The bottom of a window rectangle is exclusive, so the last row of the edge is bottom - 1.
  EXPECT_EQ(ScreenPixel(window.left + 50, window.bottom - 1), GetSysColor(COLOR_BTNHIGHLIGHT));
}

TEST_F(EditLayoutTest, RightToLeftTextPlacesTheCaretFromTheRight) {
  HWND pane = Pane({0, 0, 300, 100});
  SetWindowLongPtrW(pane, GWL_EXSTYLE, kRtlExStyle);
  SetWindowTextW(pane, u"\u05D0\u05D1\u05D2");  // three Hebrew letters, 8 px each
  RECT client{};
  GetClientRect(pane, &client);
  const int right = client.right - 2;
  // One pixel in from the right margin is the right half of the first letter, and in right-to-left
  // text that half lies before the letter.
  Click(ScreenPoint(pane, right - 1, 5));
  EXPECT_EQ(Selection(pane), Sel(0, 0));  // the first letter stands at the right
  // Three letters reach 24 px leftwards from the margin. This is the left half of the last one, so
  // the caret goes behind it, to position 3.
  Click(ScreenPoint(pane, right - 24 + 1, 5));
  EXPECT_EQ(Selection(pane), Sel(3, 3));
  Click(ScreenPoint(pane, right - 8 + 3, 5));  // left half of the first letter
  EXPECT_EQ(Selection(pane), Sel(1, 1));
  // The left arrow moves on through right-to-left text.
  PressKey(VK_LEFT);
  EXPECT_EQ(Selection(pane), Sel(2, 2));
}

TEST_F(EditLayoutTest, BlanksEndingAWrappedLineDoNotShiftRightAlignedText) {
  HWND pane = CreateChild(kEditClassName, ES_MULTILINE | ES_RIGHT, 0, {0, 0, 100, 100});
  const int per_line = TextWidth(pane) / 8;
  // The first line is a word that fills it and the blank after it, which hangs over the edge.
  SetWindowTextW(pane, (std::u16string(per_line, u'x') + u" y").c_str());
  // The blank belongs to the first line although it has no room there. With 12 characters per
  // line, "y" is at position 13.
  ASSERT_EQ(SendMessageW(pane, EM_LINEINDEX, 1, 0), per_line + 1);
  UpdateWindow(pane);
  RECT client{};
  GetClientRect(pane, &client);
  // One pixel inside the last cell before the margin. If the hanging blank counted towards the
  // line's width, the text would stand 8 px further left and this pixel would be white.
  EXPECT_EQ(WindowPixel(pane, client.right - 2 - 8 + 1, 5), kBlack);       // last "x" at the margin
  EXPECT_EQ(WindowPixel(pane, client.right - 2 - 8 + 1, 16 + 5), kBlack);  // "y" too
}

TEST_F(EditLayoutTest, MouseSelectsByPressDragShiftAndDoubleClick) {
  HWND edit = CreateChild(kEditClassName, ES_MULTILINE, 0, {10, 10, 410, 210});
  SetWindowTextW(edit, u"alpha beta\r\ngamma");
  // Units are 8 px wide from x = 2; the second line starts at y = 16.
  Click(ScreenPoint(edit, 2 + 8 * 2 + 1, 5));
  EXPECT_EQ(GetFocus(), edit);
  // x = 19 is one pixel into the third cell, so the caret goes before the third letter.
  EXPECT_EQ(Selection(edit), Sel(2, 2));
  InjectMouseDown(ScreenPoint(edit, 2 + 8 * 1, 5));
  InjectMouseMove(ScreenPoint(edit, 2 + 8 * 3, 20));
  InjectMouseUp(ScreenPoint(edit, 2 + 8 * 3, 20));
  PumpMessages();
  // The first line and its CR LF take 12 units and the drag ends three letters into the second
  // line: 12 + 3 = 15.
  EXPECT_EQ(Selection(edit), Sel(1, 15));
  InjectKeyDown(VK_SHIFT);
  InjectMouseDown(ScreenPoint(edit, 2 + 8 * 8, 5));
  InjectMouseUp(ScreenPoint(edit, 2 + 8 * 8, 5));
  InjectKeyUp(VK_SHIFT);
  PumpMessages();
  // The shifted press keeps the anchor at 1, where the drag began, and moves only the other end.
  EXPECT_EQ(Selection(edit), Sel(1, 8));
  DoubleClick(ScreenPoint(edit, 2 + 8 * 7 + 2, 5));
  // A double click takes the whole word around the point, from 6 up to but not including 10,
  // whichever letter is hit.
  EXPECT_EQ(Selection(edit), Sel(6, 10));  // "beta"
  DoubleClick(ScreenPoint(edit, 2 + 8 * 1, 20));
  EXPECT_EQ(Selection(edit), Sel(12, 17));  // "gamma"
}

TEST_F(EditLayoutTest, CaretIsDrawnOnlyWhileFocused) {
  HWND edit = CreateChild(kEditClassName, ES_MULTILINE, 0, {10, 10, 410, 210});
  SetWindowTextW(edit, u"ab\r\ncd");
  SendMessageW(edit, EM_SETSEL, 5, 5);  // after "c": x = 2 + 8, second line
  UpdateWindow(edit);
  EXPECT_EQ(WindowPixel(edit, 10, 16 + 14), kWhite);
  SetFocus(edit);
  UpdateWindow(edit);
  EXPECT_EQ(WindowPixel(edit, 10, 16 + 14), kBlack);  // below the boxes: only the caret is there
  // The next column is still white, so the caret is one pixel wide.
  EXPECT_EQ(WindowPixel(edit, 11, 16 + 14), kWhite);
}

TEST_F(EditLayoutTest, SingleLineEditScrollsSidewaysToTheCaret) {
  HWND edit = CreateChild(kEditClassName, ES_AUTOHSCROLL, 0, {10, 10, 110, 30});
  SetFocus(edit);
  // The text is 64 px wider than its area, so the view must move sideways while typing to keep the
  // caret in sight.
  TypeText(u"0123456789abcdefghij");  // 160 px in a 96 px text area
  UpdateWindow(edit);
  RECT client{};
  GetClientRect(edit, &client);
  // The caret stands within the text area, right after the last box.
  int caret_x = -1;
  // Row 14 lies below the letter boxes, so a black pixel there can only be the caret. If none is
  // found, caret_x stays -1 and the next check fails.
  for (int x = 0; x < client.right; ++x) {
    if (WindowPixel(edit, x, 14) == kBlack)
      caret_x = x;
  }
  EXPECT_GE(caret_x, 2);
  EXPECT_LT(caret_x, client.right - 2);
  EXPECT_EQ(WindowPixel(edit, caret_x - 8 + 1, 5), kBlack);  // the box of "j"
  PressKey(VK_HOME);
  UpdateWindow(edit);
  EXPECT_EQ(WindowPixel(edit, 3, 5), kBlack);   // "0" is back at the margin
  EXPECT_EQ(WindowPixel(edit, 2, 14), kBlack);  // with the caret before it
}

TEST_F(EditLayoutTest, SelectionIsHighlightedOnlyWhileFocused) {
  HWND edit = CreateChild(kEditClassName, ES_MULTILINE, 0, {10, 10, 410, 210});
  SetWindowTextW(edit, u"ab");
  SendMessageW(edit, EM_SETSEL, 0, 1);
  UpdateWindow(edit);
  EXPECT_EQ(WindowPixel(edit, 3, 5), kBlack);
  SetFocus(edit);
  UpdateWindow(edit);
  EXPECT_EQ(WindowPixel(edit, 3, 5), GetSysColor(COLOR_HIGHLIGHTTEXT));
  // Row 14 is inside the selected cell but below its box, so it shows the background colour, while
  // row 5 shows the text colour.
  EXPECT_EQ(WindowPixel(edit, 3, 14), GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_EQ(WindowPixel(edit, 11, 5), kBlack);  // "b" is not selected
}

}  // namespace
}  // namespace win::testing
