// The drop-down list: opening, moving and closing it with the notifications in order, its
// placement and colours, and which selection changes count as the user's.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/platform/controls/combobox/combo_fixture.h"

namespace combo_test {
namespace {

using namespace win;
using win::testing::Click;
using win::testing::kAlt;
using win::testing::PressKey;
using win::testing::PumpMessages;
using Names = std::vector<std::string>;

// The tests start from six items, a closed list, the focus on the combo and item 1 selected. Item
// 1 has neighbours on both sides, so a move up, a move down and no move give different results.
class DropDownTest : public ComboTest {
 protected:
  void SetUp() override {
    ComboTest::SetUp();
    MakeCombo(CBS_DROPDOWNLIST);
    for (auto t : {u"zero", u"one", u"two", u"three", u"four", u"five"})
      Insert(t);
    SendMessageW(ex_, CB_SETCURSEL, 1, 0);
    SetFocus(Combo());
    PumpMessages();
    // Taking the focus records a setfocus event. Clearing after the pump makes the recorded names
    // begin with the test's own action.
    Log().events.clear();
  }
};

// One way to open the list paired with one way to close it. The expected names cover both halves
// in order, and selection is the index left at the end, where 1 means unchanged. The steps take
// the fixture because the points to click are known only once the windows exist.
struct PathCase {
  const char* name;
  std::function<void(DropDownTest&)> open;
  std::function<void(DropDownTest&)> close;
  Names expected;
  int selection;
};

void PrintTo(const PathCase& c, std::ostream* os) {
  *os << c.name;
}

class DropDownPathTest : public DropDownTest, public ::testing::WithParamInterface<PathCase> {};

TEST_P(DropDownPathTest, OpensAndClosesWithNotificationsInOrder) {
  const PathCase& c = GetParam();
  c.open(*this);
  // The list makes itself known through the colour request it sends when painting, so the paint
  // must run before List() can answer.
  PumpMessages();
  ASSERT_TRUE(Dropped());
  ASSERT_NE(List(), nullptr);
  EXPECT_TRUE(IsWindowVisible(List()));
  c.close(*this);
  PumpMessages();
  EXPECT_FALSE(Dropped());
  // List() still gives the recorded handle after closing, which lets the test ask about the window
  // that was shown.
  EXPECT_FALSE(IsWindowVisible(List()));
  EXPECT_EQ(Log().Names(), c.expected);
  EXPECT_EQ(Selection(), c.selection);
  // Notifications must name the outer ComboBoxEx and its id, although the inner combo box is where
  // the action takes place.
  for (const Event& e : Log().events) {
    EXPECT_EQ(e.sender, ex_) << e.name;
    EXPECT_EQ(e.id, kId) << e.name;
  }
}

void ClickField(DropDownTest& t) {
  Click(t.FieldPoint());
}
void PressF4(DropDownTest&) {
  PressKey(VK_F4);
}
void PressAltDown(DropDownTest&) {
  PressKey(VK_DOWN, kAlt);
}
void ShowByMessage(DropDownTest& t) {
  SendMessageW(t.ex_, CB_SHOWDROPDOWN, TRUE, 0);
}

// A confirmed close sends selendok and an abandoned one selendcancel, both ahead of closeup. A
// click on another row reports selchange last, after closeup, while a click on the row already
// selected reports none. When the focus is lost, the list closes first and killfocus follows.
INSTANTIATE_TEST_SUITE_P(
    Paths, DropDownPathTest,
    ::testing::Values(
        PathCase{"ClickThenClickRow",
                 ClickField,
                 [](DropDownTest& t) { Click(t.RowPoint(3)); },
                 {"dropdown", "selendok", "closeup", "selchange"},
                 3},
        PathCase{"ClickThenClickSameRow",
                 ClickField,
                 [](DropDownTest& t) { Click(t.RowPoint(1)); },
                 {"dropdown", "selendok", "closeup"},
                 1},
        PathCase{"F4ThenEsc",
                 PressF4,
                 [](DropDownTest&) { PressKey(VK_ESCAPE); },
                 {"dropdown", "selendcancel", "closeup"},
                 1},
        PathCase{"AltDownThenDownEnter",
                 PressAltDown,
                 [](DropDownTest&) {
                   // With the list open, Down moves from item 1 to 2 and reports selchange at
                   // once. Enter then only confirms, so selchange stands before selendok here,
                   // unlike in the mouse case.
                   PressKey(VK_DOWN);
                   PressKey(VK_RETURN);
                 },
                 {"dropdown", "selchange", "selendok", "closeup"},
                 2},
        PathCase{"F4ThenAltUp",
                 PressF4,
                 [](DropDownTest&) { PressKey(VK_UP, kAlt); },
                 {"dropdown", "selendok", "closeup"},
                 1},
        PathCase{"F4ThenF4", PressF4, PressF4, {"dropdown", "selendok", "closeup"}, 1},
        PathCase{"ClickThenClickOutside",
                 ClickField,
                 [](DropDownTest& t) {
                   // The parent is 500 by 400 at 100,100, so this point is 570,470: still on the
                   // parent, but right of and below both the field and the list.
                   RECT r = t.ScreenRect(t.parent_);
                   Click({r.right - 30, r.bottom - 30});
                 },
                 {"dropdown", "selendcancel", "closeup"},
                 1},
        PathCase{"ClickThenClickField",
                 ClickField,
                 ClickField,
                 {"dropdown", "selendcancel", "closeup"},
                 1},
        PathCase{"MessageThenFocusLoss",
                 ShowByMessage,
                 [](DropDownTest& t) { SetFocus(t.parent_); },
                 {"dropdown", "selendcancel", "closeup", "killfocus"},
                 1},
        PathCase{"F4ThenOtherProgramActivated",
                 PressF4,
                 [](DropDownTest&) { win::testing::ActivateOtherProgram(); },
                 {"dropdown", "selendcancel", "closeup", "killfocus"},
                 1},
        PathCase{"MessageThenMessage",
                 ShowByMessage,
                 [](DropDownTest& t) { SendMessageW(t.ex_, CB_SHOWDROPDOWN, FALSE, 0); },
                 {"dropdown", "selendcancel", "closeup"},
                 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DropDownTest, ListLiesBelowTheFieldAsTallAsTheComboLessTheField) {
  // The width is set apart from the 200 of the field, so the check below shows that the list uses
  // the dropped width and not the field's.
  SendMessageW(ex_, CB_SETDROPPEDWIDTH, 260, 0);
  PressKey(VK_F4);
  ASSERT_TRUE(Dropped());
  RECT field = ScreenRect(Combo());
  RECT list = ScreenRect(List());
  EXPECT_EQ(list.left, field.left);
  EXPECT_EQ(list.top, field.bottom);
  EXPECT_EQ(list.right - list.left, 260);
  // The height given to MakeCombo, 200, covers the field and the list together. With a field 30
  // high the list would get 170.
  EXPECT_EQ(list.bottom - list.top, 200 - (field.bottom - field.top));
  EXPECT_EQ(GetAncestor(List(), GA_PARENT), GetDesktopWindow());  // a top-level popup
  EXPECT_FALSE(GetWindowLongW(List(), GWL_STYLE) & WS_CHILD);
}

TEST_F(DropDownTest, ListOpensAboveTheFieldWhenTheWorkAreaEndsBelowIt) {
  RECT field = ScreenRect(Combo());
  // The combo keeps its place and gets a total height that leaves exactly 100 for the list.
  MoveWindow(Combo(), 0, 0, 200, (field.bottom - field.top) + 100, TRUE);
  // Only 40 pixels remain below the field for a list of 100, while above it there are at least
  // 110, as the parent starts at 100 and the control 10 further down. The list therefore fits only
  // above. The work area must be set before the list opens.
  win::testing::SetWorkArea({0, 0, 1280, field.bottom + 40});
  PressKey(VK_F4);
  RECT list = ScreenRect(List());
  EXPECT_EQ(list.bottom, field.top);
  EXPECT_EQ(list.bottom - list.top, 100);
}

TEST_F(DropDownTest, EveryPaintOfTheListAsksTheComboBoxExForItsColours) {
  // The brush is set before opening because the very first paint already asks for it.
  Log().list_brush = CreateSolidBrush(RGB(255, 0, 0));
  PressKey(VK_F4);
  ASSERT_EQ(Log().ctlcolor_lists.size(), 1u);
  HWND list = List();
  InvalidateRect(list, nullptr, TRUE);
  PumpMessages();
  InvalidateRect(list, nullptr, TRUE);
  PumpMessages();
  // One request comes from opening and one from each of the two invalidations, all for the same
  // window. An answer remembered from the first paint would leave a single entry.
  EXPECT_EQ(Log().ctlcolor_lists, (std::vector<HWND>{list, list, list}));
  RECT r = ScreenRect(list);
  // Below the last of the six rows the list shows the brush it was given.
  EXPECT_EQ(win::testing::ScreenPixel(r.left + 10, r.bottom - 4), RGB(255, 0, 0));
  DeleteObject(Log().list_brush);
}

TEST_F(DropDownTest, ListMovedAtItsFirstPaintStaysWorking) {
  // The hook is a plain function pointer, so this lambda cannot capture anything. It moves the
  // list in the middle of its own paint.
  Log().on_ctlcolor = [](HWND list) {
    RECT r{};
    GetWindowRect(list, &r);
    // Moving with repaint leads to another colour request and so back into this hook. The test on
    // the left edge stops the repetition after the first move.
    if (r.left != 600)
      MoveWindow(list, 600, r.top + 50, 250, r.bottom - r.top, TRUE);
  };
  Click(FieldPoint());
  RECT list = ScreenRect(List());
  EXPECT_EQ(list.left, 600);
  EXPECT_EQ(list.right - list.left, 250);
  EXPECT_TRUE(Dropped());
  // RowPoint measures the list where it now is, so this click works only if hit testing follows
  // the moved window.
  Click(RowPoint(4));
  EXPECT_FALSE(Dropped());
  EXPECT_EQ(Selection(), 4);
}

// The selection is the index reached from item 1 by a single key press with the list closed.
struct KeyCase {
  const char* name;
  int vk;
  int selection;
};

void PrintTo(const KeyCase& c, std::ostream* os) {
  *os << c.name;
}

class ClosedKeyTest : public DropDownTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(ClosedKeyTest, KeysMoveTheSelectionWithOneSelchange) {
  const KeyCase& c = GetParam();
  PressKey(c.vk);
  EXPECT_EQ(Selection(), c.selection);
  EXPECT_FALSE(Dropped());
  Names expected;
  // A key that left item 1 selected would have to stay silent. Each key listed below does move,
  // and even a jump from 1 to 5 counts as one change.
  if (c.selection != 1)
    expected.push_back("selchange");
  EXPECT_EQ(Log().Names(), expected);
}

INSTANTIATE_TEST_SUITE_P(Keys, ClosedKeyTest,
                         ::testing::Values(KeyCase{"Down", VK_DOWN, 2}, KeyCase{"Up", VK_UP, 0},
                                           KeyCase{"Home", VK_HOME, 0}, KeyCase{"End", VK_END, 5},
                                           KeyCase{"PageDown", VK_NEXT, 5},
                                           KeyCase{"PageUp", VK_PRIOR, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DropDownTest, UpAtTheFirstItemChangesNothing) {
  // A selection set by the program sends nothing, so the log is still empty when the key is
  // pressed and shows only what the key caused.
  SendMessageW(ex_, CB_SETCURSEL, 0, 0);
  PressKey(VK_UP);
  EXPECT_EQ(Selection(), 0);
  EXPECT_TRUE(Log().events.empty());
}

TEST_F(DropDownTest, PageDownInTheShownListMovesByAPageOfRows) {
  // Three rows fit: a page is two rows.
  const int row = static_cast<int>(SendMessageW(ex_, CB_GETITEMHEIGHT, 0, 0));
  const int field = ScreenRect(Combo()).bottom - ScreenRect(Combo()).top;
  // The total height is the field, three rows and two more pixels for the list's top and bottom
  // edges.
  MoveWindow(Combo(), 0, 0, 200, field + 3 * row + 2, TRUE);
  PressKey(VK_F4);
  PressKey(VK_NEXT);
  // From item 1 a page of two rows leads to 3 and the next to 5. Each step reports its own
  // selchange while the list stays open.
  EXPECT_EQ(Selection(), 3);
  PressKey(VK_NEXT);
  EXPECT_EQ(Selection(), 5);
  PressKey(VK_RETURN);
  EXPECT_EQ(Log().Names(), (Names{"dropdown", "selchange", "selchange", "selendok", "closeup"}));
}

TEST_F(DropDownTest, ExtendedInterfaceOpensWithDownAndIgnoresF4) {
  SendMessageW(ex_, CB_SETEXTENDEDUI, TRUE, 0);
  EXPECT_TRUE(SendMessageW(ex_, CB_GETEXTENDEDUI, 0, 0));
  PressKey(VK_F4);
  EXPECT_FALSE(Dropped());
  PressKey(VK_DOWN);
  EXPECT_TRUE(Dropped());
  // The Down that opens the list is used up by opening it, so the selection does not move to 2.
  EXPECT_EQ(Selection(), 1);
}

TEST_F(DropDownTest, ClickOnAnInactiveWindowAnsweredNoActivateStillOpensTheList) {
  Log().mouse_activate = MA_NOACTIVATE;
  win::testing::ActivateOtherProgram();
  ASSERT_NE(GetActiveWindow(), parent_);
  // Activating the other program takes the focus away and is recorded too, so the log is emptied
  // just before the click under test.
  Log().events.clear();
  Click(ButtonPoint());
  EXPECT_TRUE(Dropped());
  // The combo takes the focus itself before dropping down, even though the parent refused the
  // activation.
  EXPECT_EQ(Log().Names(), (Names{"setfocus", "dropdown"}));
}

TEST_F(DropDownTest, HandlerThatDestroysTheControlOnSelchangeEndsCleanly) {
  // The handler is a plain function pointer and cannot capture, so the window to destroy is passed
  // through a static variable.
  static HWND doomed;
  doomed = ex_;
  Log().on_command = [](WORD code) {
    if (code == CBN_SELCHANGE)
      DestroyWindow(doomed);
  };
  PressKey(VK_F4);
  // The destruction happens inside the selchange notification, while the control is still handling
  // the key. Whatever runs after that notification must cope with the window being gone, and the
  // capture must not stay behind.
  PressKey(VK_DOWN);
  EXPECT_FALSE(IsWindow(ex_));
  PumpMessages();
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(DropDownTest, DestroyingTheComboRemovesTheList) {
  PressKey(VK_F4);
  // The handle is kept before the destruction, because the check needs the window itself. The list
  // is not a child of the control, so its removal is worth a test of its own.
  HWND list = List();
  ASSERT_TRUE(IsWindow(list));
  DestroyWindow(ex_);
  EXPECT_FALSE(IsWindow(list));
  EXPECT_EQ(GetCapture(), nullptr);
}

}  // namespace
}  // namespace combo_test
