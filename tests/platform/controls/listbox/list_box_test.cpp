// The "ListBox" class: rows and their messages, selection by keys, typing and mouse, scrolling,
// owner-drawn rows and keys offered to the parent.
#include "platform/controls/listbox/list_box.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "platform/controls/scrollbar/scroll_bar.h"
#include "platform/controls/static/owner_draw.h"
#include "tests/platform/controls/edit/control_host.h"

namespace win::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Drives a ListBox child window by messages and by injected keys, text, mouse and wheel, then
// reads back its rows, selection, top row, notifications and pixels. List makes the control five
// rows high and fills it, and the expected scroll positions and page steps follow from that
// height. Tests that need the parent's answer put a lambda in HostHook, which returns true with a
// result to answer a message and false to pass it on. Notifications are cleared where a check must
// not see those of the set-up.
constexpr int kRow = 16;  // the test font's line height

class ListBoxTest : public ControlHostTest {
 protected:
  // The base fixture is set up first; the class must then be registered before List can create a
  // window of it.
  void SetUp() override {
    ControlHostTest::SetUp();
    detail::RegisterListBoxClass();
  }

  // A list five rows high (without frame) holding `rows`.
  HWND List(DWORD style, const std::vector<std::u16string>& rows = {}) {
    HWND list = CreateChild(kListBoxClassName, style, 0, {10, 10, 210, 10 + 5 * kRow});
    for (const auto& row : rows)
      SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row.c_str()));
    return list;
  }
  // Reads the rows back one by one through LB_GETTEXT. The message gets no buffer size, so the
  // texts in these tests must stay under 64 characters with their terminator.
  static std::vector<std::u16string> Rows(HWND list) {
    std::vector<std::u16string> rows;
    const auto count = SendMessageW(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
      WCHAR text[64] = {};
      SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
      rows.push_back(text);
    }
    return rows;
  }
  static LRESULT Selection(HWND list) { return SendMessageW(list, LB_GETCURSEL, 0, 0); }
  static LRESULT Top(HWND list) { return SendMessageW(list, LB_GETTOPINDEX, 0, 0); }
  // The row counts from the top of the view, so it equals the list's row while the list is not
  // scrolled. Row 2 gives y = 2 * 16 + 8 = 40, the middle of that row.
  POINT RowPoint(HWND list, int row) { return ScreenPoint(list, 50, row * kRow + kRow / 2); }
  // Makes texts that differ for up to 676 rows: row 0 is "row Aa", row 25 "row Za" and row 26 "row
  // Ab".
  static std::vector<std::u16string> Numbered(int count) {
    std::vector<std::u16string> rows;
    for (int i = 0; i < count; ++i)
      rows.push_back(u"row " + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)) +
                     std::u16string(1, static_cast<char16_t>(u'a' + i / 26)));
    return rows;
  }
};

TEST_F(ListBoxTest, RowsKeepTheirOrderOrSortWithoutLetterCase) {
  HWND plain = List(0, {u"pear", u"Apple", u"fig"});
  SendMessageW(plain, LB_INSERTSTRING, 1, reinterpret_cast<LPARAM>(u"kiwi"));
  // An index past the end is refused and adds nothing, as the four rows read next show.
  EXPECT_EQ(SendMessageW(plain, LB_INSERTSTRING, 9, reinterpret_cast<LPARAM>(u"x")), LB_ERR);
  EXPECT_THAT(Rows(plain), ElementsAre(u"pear", u"kiwi", u"Apple", u"fig"));

  HWND sorted = List(LBS_SORT, {u"pear", u"Apple", u"fig", u"apple", u"Fig"});
  // Texts that differ in case alone count as equal and keep the order in which they were added:
  // "Apple" before "apple", but "fig" before "Fig".
  EXPECT_THAT(Rows(sorted), ElementsAre(u"Apple", u"apple", u"fig", u"Fig", u"pear"));
  // The result is the row where the text landed: 2, after the two apples. Deleting returns the
  // number of rows left, 6 - 1 = 5, and row 1 is then "banana" with 6 letters.
  EXPECT_EQ(SendMessageW(sorted, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"banana")), 2);
  EXPECT_EQ(SendMessageW(sorted, LB_DELETESTRING, 0, 0), 5);
  EXPECT_EQ(SendMessageW(sorted, LB_DELETESTRING, 7, 0), LB_ERR);
  EXPECT_EQ(SendMessageW(sorted, LB_GETTEXTLEN, 1, 0), 6);
  EXPECT_EQ(SendMessageW(sorted, LB_GETTEXTLEN, 9, 0), LB_ERR);
  SendMessageW(sorted, LB_RESETCONTENT, 0, 0);
  EXPECT_EQ(SendMessageW(sorted, LB_GETCOUNT, 0, 0), 0);
}

TEST_F(ListBoxTest, FindingRowsWrapsRoundWithoutLetterCase) {
  HWND list = List(0, {u"alpha", u"beta", u"Alphabet", u"gamma"});
  auto find = [&](UINT msg, int start, const char16_t* text) {
    return SendMessageW(list, msg, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(text));
  };
  // A start of -1 begins the search at row 0. The text need only match the beginning of a row,
  // which is why "alpha" also finds "Alphabet" below.
  EXPECT_EQ(find(LB_FINDSTRING, -1, u"ALPHA"), 0);
  EXPECT_EQ(find(LB_FINDSTRING, 0, u"alpha"), 2) << "the search starts after the row given";
  EXPECT_EQ(find(LB_FINDSTRING, 2, u"alpha"), 0) << "and wraps round";
  // The exact search passes over "Alphabet" at row 2, wraps round and comes back to the start row
  // 0 itself, which is thus looked at last.
  EXPECT_EQ(find(LB_FINDSTRINGEXACT, 0, u"ALPHA"), 0);
  EXPECT_EQ(find(LB_FINDSTRING, -1, u"delta"), LB_ERR);
  EXPECT_EQ(find(LB_SELECTSTRING, -1, u"gam"), 3);
  EXPECT_EQ(Selection(list), 3);
  EXPECT_THAT(Notifications(), IsEmpty()) << "a program's selection is not announced";
}

TEST_F(ListBoxTest, RowsCarryDataAndOneSelection) {
  HWND list = List(0, {u"a", u"b", u"c"});
  EXPECT_EQ(Selection(list), LB_ERR);
  SendMessageW(list, LB_SETITEMDATA, 1, 77);
  EXPECT_EQ(SendMessageW(list, LB_GETITEMDATA, 1, 0), 77);
  EXPECT_EQ(SendMessageW(list, LB_SETCURSEL, 2, 0), 2);
  EXPECT_EQ(SendMessageW(list, LB_GETSEL, 2, 0), 1);
  EXPECT_EQ(SendMessageW(list, LB_GETSEL, 1, 0), 0);
  SendMessageW(list, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(u"first"));
  EXPECT_EQ(Selection(list), 3) << "the selection stays on its row";
  // Clearing the selection returns LB_ERR even though it works, so the next line reads the
  // selection to tell success from failure.
  EXPECT_EQ(SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(-1), 0), LB_ERR);
  EXPECT_EQ(Selection(list), LB_ERR);
}

// One key press: the row selected before it, the key, and the row expected after it. A start of -1
// means no selection.
struct KeyCase {
  const char* name;
  int start;
  int key;
  int selected;
};
void PrintTo(const KeyCase& c, std::ostream* os) {
  *os << c.name;
}

class ListBoxKeyTest : public ListBoxTest, public ::testing::WithParamInterface<KeyCase> {};

// Checks three things after a key: the selected row, the message to the parent, and that the row
// is among the five in view.
TEST_P(ListBoxKeyTest, AKeyMovesTheSelectionAndTheParentHears) {
  const KeyCase& c = GetParam();
  HWND list = List(LBS_NOTIFY, Numbered(20));
  SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(c.start), 0);
  SetFocus(list);
  // Taking the focus sends a notification of its own, which must be gone before the key is
  // pressed.
  Notifications().clear();
  PressKey(c.key);
  EXPECT_EQ(Selection(list), c.selected);
  // A key that leaves the selection where it was, such as Up at row 0, must not be announced as a
  // change.
  if (c.selected != c.start)
    EXPECT_THAT(Notifications(), ElementsAre(Notification{list, LBN_SELCHANGE}));
  else
    EXPECT_THAT(Notifications(), IsEmpty());
  EXPECT_LE(Top(list), c.selected);
  EXPECT_GT(Top(list) + 5, c.selected) << "the selection is in view";
}

// A page step is four rows, one less than the view holds: Page Down goes from 3 to 3 + 4 = 7, and
// Page Up from 2 would pass the top and stops at 0. Down without a selection picks row 0.
INSTANTIATE_TEST_SUITE_P(
    Keys, ListBoxKeyTest,
    ::testing::Values(KeyCase{"Down", 3, VK_DOWN, 4}, KeyCase{"Up", 3, VK_UP, 2},
                      KeyCase{"UpAtTheTop", 0, VK_UP, 0}, KeyCase{"DownAtTheEnd", 19, VK_DOWN, 19},
                      KeyCase{"PageDown", 3, VK_NEXT, 7},
                      KeyCase{"PageUpStopsAtTheTop", 2, VK_PRIOR, 0},
                      KeyCase{"Home", 12, VK_HOME, 0}, KeyCase{"End", 2, VK_END, 19},
                      KeyCase{"DownWithoutSelection", -1, VK_DOWN, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ListBoxTest, TypedLettersFindRowsAndAPauseStartsAgain) {
  HWND list = List(LBS_NOTIFY, {u"cherry", u"banana", u"blueberry", u"bilberry", u"apple"});
  SetFocus(list);
  TypeText(u"b");
  EXPECT_EQ(Selection(list), 1);
  // Taken as the prefix "bb" this would match no row, so the repeated letter has to count as a new
  // search that starts after the selected row.
  TypeText(u"b");
  EXPECT_EQ(Selection(list), 2) << "the same letter again steps to the next such row";
  // The clock is moved on so that the next letters start a new prefix and do not join the ones
  // typed before.
  AdvanceClock(1500);
  TypeText(u"bi");
  EXPECT_EQ(Selection(list), 3) << "letters typed together make one prefix";
  AdvanceClock(1500);
  TypeText(u"x");
  EXPECT_EQ(Selection(list), 3) << "no row begins with it";
}

TEST_F(ListBoxTest, TheMouseSelectsDragsAndDoubleClicks) {
  HWND list = List(LBS_NOTIFY, Numbered(20));
  Click(RowPoint(list, 2));
  EXPECT_EQ(Selection(list), 2);
  EXPECT_EQ(GetFocus(), list);
  // The click also gives the list the focus, and the parent hears of that before it hears of the
  // selection.
  EXPECT_EQ(Notifications().front(), (Notification{list, LBN_SETFOCUS}));
  Notifications().clear();
  // The button goes down on row 0 and is let go on row 3, so the selection has to follow the
  // pointer while the button is held.
  InjectMouseDown(RowPoint(list, 0));
  InjectMouseMove(RowPoint(list, 3));
  InjectMouseUp(RowPoint(list, 3));
  PumpMessages();
  EXPECT_EQ(Selection(list), 3) << "dragging moves the selection";
  Notifications().clear();
  DoubleClick(RowPoint(list, 1));
  EXPECT_EQ(Selection(list), 1);
  EXPECT_EQ(Notifications().back(), (Notification{list, LBN_DBLCLK}));
  Notifications().clear();
  Click(ScreenPoint(list, 50, 4 * kRow + 8));  // row 4 of the view
  // This click must leave the selection on row 4, where the click before put it.
  Click(ScreenPoint(list, 50, 200));           // below the list: nothing there
  EXPECT_EQ(Selection(list), 4);
}

TEST_F(ListBoxTest, ItScrollsByWheelBarAndTopIndex) {
  HWND list = List(WS_VSCROLL, Numbered(20));
  SetFocus(list);
  SCROLLINFO info;
  info.fMask = SIF_ALL;
  ASSERT_TRUE(GetScrollInfo(list, SB_VERT, &info));
  // nMax is the last row, 20 - 1, and the page is the five whole rows in view. The highest
  // position is then 19 - 5 + 1 = 15, as the scroll to the bottom shows.
  EXPECT_EQ(info.nMax, 19);
  EXPECT_EQ(info.nPage, 5u);
  InjectWheel(ScreenPoint(list, 20, 20), -WHEEL_DELTA);
  PumpMessages();
  // One wheel notch towards the user moves three rows, and the page step that follows moves four,
  // from 3 to 7.
  EXPECT_EQ(Top(list), 3);
  SendMessageW(list, WM_VSCROLL, SB_PAGEDOWN, 0);
  EXPECT_EQ(Top(list), 7);
  SendMessageW(list, WM_VSCROLL, SB_BOTTOM, 0);
  EXPECT_EQ(Top(list), 15) << "the last row ends the view";
  GetScrollInfo(list, SB_VERT, &info);
  EXPECT_EQ(info.nPos, 15);
  SendMessageW(list, LB_SETTOPINDEX, 1, 0);
  EXPECT_EQ(Top(list), 1);
  RECT bar = detail::VerticalScrollBarRect(list);
  RECT window{};
  GetWindowRect(list, &window);
  // The bar's rectangle is relative to the window's corner, so the window's screen position is
  // added. Four pixels above the bar's bottom lies the down arrow, which scrolls one row.
  Click({window.left + (bar.left + bar.right) / 2, window.top + bar.bottom - 4});
  EXPECT_EQ(Top(list), 2) << "the bar's down arrow";
}

TEST_F(ListBoxTest, OwnerDrawnRowsAreDrawnByTheParent) {
  std::vector<DRAWITEMSTRUCT> drawn;
  HostHook() = [&](UINT msg, WPARAM, LPARAM lparam, LRESULT* result) {
    if (msg != WM_DRAWITEM)
      return false;
    // The structure is copied because the pointer belongs to the sender and is good only while the
    // message is handled.
    drawn.push_back(*reinterpret_cast<const DRAWITEMSTRUCT*>(lparam));
    *result = TRUE;
    return true;
  };
  HWND list = List(LBS_OWNERDRAWFIXED | LBS_HASSTRINGS, Numbered(8));
  SendMessageW(list, LB_SETITEMHEIGHT, 0, 20);
  SendMessageW(list, LB_SETITEMDATA, 1, 42);
  SendMessageW(list, LB_SETCURSEL, 1, 0);
  SetFocus(list);
  // Rows drawn during the set-up are dropped, so the count below covers the one update that
  // follows.
  drawn.clear();
  UpdateWindow(list);
  ASSERT_EQ(drawn.size(), 5u) << "the rows in view, the last one cut";
  EXPECT_EQ(drawn[1].CtlType, ODT_LISTBOX);
  EXPECT_EQ(drawn[1].itemID, 1u);
  EXPECT_EQ(drawn[1].itemData, 42u);
  EXPECT_EQ(drawn[1].itemState, ODS_SELECTED | ODS_FOCUS);
  // Rows are now 20 pixels high, so row 1 spans 20 to 40.
  EXPECT_EQ(drawn[1].rcItem.top, 20);
  EXPECT_EQ(drawn[1].rcItem.bottom, 40);
  EXPECT_EQ(drawn[0].itemState, 0u);
  EXPECT_EQ(SendMessageW(list, LB_FINDSTRING, static_cast<WPARAM>(-1),
                         reinterpret_cast<LPARAM>(u"row C")),
            2)
      << "rows keep their texts with LBS_HASSTRINGS";
}

TEST_F(ListBoxTest, TheParentMayTakeKeysFirst) {
  std::vector<std::pair<int, int>> offered;  // key, caret row
  // The hook holds this variable by reference, so a new value set between key presses is the
  // parent's reply to the next key.
  LRESULT answer = -1;
  HostHook() = [&](UINT msg, WPARAM wparam, LPARAM, LRESULT* result) {
    if (msg != WM_VKEYTOITEM)
      return false;
    offered.emplace_back(LOWORD(wparam), HIWORD(wparam));
    *result = answer;
    return true;
  };
  HWND list = List(LBS_WANTKEYBOARDINPUT, Numbered(10));
  SendMessageW(list, LB_SETCURSEL, 4, 0);
  SetFocus(list);
  PressKey(VK_DOWN);
  EXPECT_EQ(Selection(list), 5) << "-1: the list's own handling";
  answer = -2;
  PressKey(VK_DOWN);
  EXPECT_EQ(Selection(list), 5) << "-2: the parent handled it";
  answer = 8;
  PressKey(VK_BACK);
  EXPECT_EQ(Selection(list), 8) << "a row: that row";
  // The second number is the row the caret was on before the key took effect: 4 for the first
  // Down, then 5 twice, since the answer -2 moved nothing.
  EXPECT_THAT(offered,
              ElementsAre(std::pair(VK_DOWN, 4), std::pair(VK_DOWN, 5), std::pair(VK_BACK, 5)));
}

TEST_F(ListBoxTest, TheSelectedRowIsHighlightedAndRowsFollowTheFont) {
  HWND list = List(0, {u"one", u"two"});
  EXPECT_EQ(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0), kRow);
  SendMessageW(list, LB_SETCURSEL, 1, 0);
  PumpMessages();
  // At x = 190 the pixel is well to the right of the short texts and shows the row's background.
  // The heights are 24 for row 1, 8 for row 0 and 48 for the area below both rows, which end at
  // 32.
  EXPECT_EQ(WindowPixel(list, 190, kRow + kRow / 2), GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_EQ(WindowPixel(list, 190, kRow / 2), GetSysColor(COLOR_WINDOW));
  EXPECT_EQ(WindowPixel(list, 190, 3 * kRow), GetSysColor(COLOR_WINDOW)) << "below the rows";
}

}  // namespace
}  // namespace win::testing
