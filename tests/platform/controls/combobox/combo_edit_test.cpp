// The edit field of the drop-down style: typing, the editing session and why it ended.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/system/code_pages.h"
#include "tests/platform/controls/combobox/combo_fixture.h"

namespace combo_test {
namespace {

using namespace win;
using win::testing::PressKey;
using win::testing::PumpMessages;
using win::testing::TypeText;
using Names = std::vector<std::string>;

// The members are public because the steps in the EndCase table are free lambdas that reach other_
// through the fixture.
class ComboEditTest : public ComboTest {
 public:
  void SetUp() override {
    ComboTest::SetUp();
    MakeCombo(CBS_DROPDOWN);
    for (auto t : {u"alpha", u"beta", u"gamma"})
      Insert(t);
    // A second window under the same parent gives the focus somewhere to go outside the combo.
    other_ = CreateWindowExW(0, u"ComboTestParent", u"", WS_CHILD | WS_VISIBLE, 10, 100, 50, 20,
                             parent_, nullptr, nullptr, nullptr);
    PumpMessages();
  }
  std::u16string EditText() {
    // The buffer holds 63 characters and the terminator; longer text would come back cut.
    char16_t buffer[64] = {};
    GetWindowTextW(Edit(), buffer, 64);
    return buffer;
  }
  HWND other_ = nullptr;
};

TEST_F(ComboEditTest, TheDropDownStyleHasAnEditInsideTheField) {
  ASSERT_NE(Edit(), nullptr);
  EXPECT_TRUE(IsChild(ex_, Edit()));
  RECT edit = ScreenRect(Edit());
  RECT field = ScreenRect(Combo());
  EXPECT_GE(edit.top, field.top);
  EXPECT_LE(edit.bottom, field.bottom);
  EXPECT_LT(edit.right, field.right - 10);  // the drop button stays free
}

TEST_F(ComboEditTest, TypingBeginsEditingAndReportsEachChange) {
  SetFocus(ex_);
  // Focus given to the outer control is passed on to the edit inside it, so callers need not know
  // about the edit.
  EXPECT_EQ(GetFocus(), Edit());
  TypeText(u"be");
  EXPECT_EQ(EditText(), u"be");
  // Each of the two letters gives an editupdate followed by an editchange. The session is
  // announced once, before the first of them.
  EXPECT_EQ(Log().Names(), (Names{"setfocus", "beginedit", "editupdate", "editchange", "editupdate",
                                  "editchange"}));
  EXPECT_TRUE(SendMessageW(ex_, CBEM_HASEDITCHANGED, 0, 0));
}

// One way to end an editing session, with the reason code that the end notification must carry for
// it.
struct EndCase {
  const char* name;
  std::function<void(ComboEditTest&)> end;
  int why;
};

void PrintTo(const EndCase& c, std::ostream* os) {
  *os << c.name;
}

class EndEditTest : public ComboEditTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(EndEditTest, EndEditCarriesTheReasonTheTextAndTheMatchingItem) {
  SetFocus(Edit());
  // The capitals differ from the item "gamma" on purpose. The notification must give the text as
  // typed, yet report index 2, so the match ignores letter case.
  TypeText(u"GAMMA");
  // Focus and typing have filled the log, and without them the end notification can be required to
  // come first.
  Log().events.clear();
  GetParam().end(*this);
  PumpMessages();
  ASSERT_EQ(Log().end_edits.size(), 1u);
  const EndEditRecord& r = Log().end_edits.front();
  EXPECT_EQ(r.why, GetParam().why);
  EXPECT_TRUE(r.changed);
  EXPECT_EQ(r.text, u"GAMMA");
  EXPECT_EQ(r.new_selection, 2);
  EXPECT_FALSE(r.ansi);
  // Other notifications may follow, such as the drop-down or the loss of focus, so only the first
  // place is checked and not the whole list.
  EXPECT_EQ(Log().events.front().name, "endedit");
  EXPECT_EQ(Log().events.front().sender, ex_);
}

INSTANTIATE_TEST_SUITE_P(
    Reasons, EndEditTest,
    ::testing::Values(EndCase{"Enter", [](ComboEditTest&) { PressKey(VK_RETURN); }, CBENF_RETURN},
                      EndCase{"Escape", [](ComboEditTest&) { PressKey(VK_ESCAPE); }, CBENF_ESCAPE},
                      EndCase{"DropDown", [](ComboEditTest&) { PressKey(VK_F4); }, CBENF_DROPDOWN},
                      EndCase{"FocusLoss", [](ComboEditTest& t) { SetFocus(t.other_); },
                              CBENF_KILLFOCUS}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ComboEditTest, EndEditComesBeforeTheDropDownAndOnlyOncePerSession) {
  SetFocus(Edit());
  TypeText(u"x");
  Log().events.clear();
  PressKey(VK_F4);
  // The session ended when F4 opened the list. Escape finds no session to end and only closes the
  // list, so no second endedit appears.
  PressKey(VK_ESCAPE);
  EXPECT_EQ(Log().Names(), (Names{"endedit", "dropdown", "selendcancel", "closeup"}));
}

TEST_F(ComboEditTest, AnsiNotificationsAfterTheUnicodeFormatIsSwitchedOff) {
  // The message answers with the former setting, which shows that Unicode is the format in force
  // at the start.
  EXPECT_TRUE(SendMessageW(ex_, CCM_SETUNICODEFORMAT, FALSE, 0));
  EXPECT_FALSE(SendMessageW(ex_, CCM_GETUNICODEFORMAT, 0, 0));
  SetFocus(Edit());
  TypeText(u"zeta");
  PressKey(VK_RETURN);
  ASSERT_EQ(Log().end_edits.size(), 1u);
  EXPECT_TRUE(Log().end_edits.front().ansi);
  EXPECT_EQ(Log().end_edits.front().text, u"zeta");
  // No item is called "zeta", and -1 reports that the typed text matches nothing.
  EXPECT_EQ(Log().end_edits.front().new_selection, -1);
}

TEST_F(ComboEditTest, ChoosingFromTheListPutsTheTextInTheEditWithoutAnEditChange) {
  SetFocus(Edit());
  // Nothing is selected at first, so the first Down goes from -1 to item 0 and the second to item
  // 1. Each is a selchange, but text put in by the control must not look like typing.
  PressKey(VK_DOWN);
  EXPECT_EQ(Selection(), 0);
  EXPECT_EQ(EditText(), u"alpha");
  PressKey(VK_DOWN);
  EXPECT_EQ(EditText(), u"beta");
  Names names = Log().Names();
  EXPECT_EQ(std::count(names.begin(), names.end(), "editchange"), 0);
  EXPECT_EQ(std::count(names.begin(), names.end(), "selchange"), 2);
  // Clearing the selection empties the edit as well, so no text of an item no longer selected
  // stays behind.
  SendMessageW(ex_, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
  EXPECT_EQ(EditText(), u"");
}

TEST_F(ComboEditTest, TextLimitReachesTheEdit) {
  EXPECT_TRUE(SendMessageW(ex_, CB_LIMITTEXT, 3, 0));
  SetFocus(Edit());
  TypeText(u"abcdef");
  EXPECT_EQ(EditText(), u"abc");
}

TEST_F(ComboEditTest, ArrowsAndPagesInTheEditMoveTheSelectionHomeAndEndMoveTheCaret) {
  SetFocus(Edit());
  // With three items a page reaches the end either way: from no selection to item 2, then back to
  // 0. End is left to the edit and keeps item 0.
  PressKey(VK_NEXT);
  EXPECT_EQ(Selection(), 2);
  PressKey(VK_PRIOR);
  EXPECT_EQ(Selection(), 0);
  PressKey(VK_END);
  EXPECT_EQ(Selection(), 0);
  EXPECT_FALSE(Dropped());
}

TEST_F(ComboEditTest, SelectionFieldReadsTheEditText) {
  SetFocus(Edit());
  TypeText(u"free text");
  char16_t buffer[32] = {};
  COMBOBOXEXITEMW item;
  item.mask = CBEIF_TEXT;
  // Index -1 means the selection field. With an edit present it gives the text being typed, even
  // when no item has that text.
  item.iItem = -1;
  item.pszText = buffer;
  item.cchTextMax = 32;
  ASSERT_TRUE(SendMessageW(ex_, CBEM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)));
  EXPECT_EQ(std::u16string(buffer), u"free text");
}

}  // namespace
}  // namespace combo_test

namespace combo_test {
namespace {

TEST_F(ComboTest, SimpleStyleShowsItsListInsideAndNeverDropsDown) {
  MakeCombo(CBS_SIMPLE, 200, 150);
  for (auto t : {u"alpha", u"beta", u"gamma"})
    Insert(t);
  ASSERT_NE(Edit(), nullptr);
  RECT r = ScreenRect(Combo());
  EXPECT_EQ(r.bottom - r.top, 150);
  SetFocus(Edit());
  win::testing::PressKey(VK_F4);
  EXPECT_FALSE(Dropped());
  SendMessageW(ex_, CB_SHOWDROPDOWN, TRUE, 0);
  EXPECT_FALSE(Dropped());
  // Focusing the edit was recorded, and only what the click causes is of interest below.
  Log().events.clear();
  const int field =
      static_cast<int>(SendMessageW(ex_, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0)) + 6;
  const int row = static_cast<int>(SendMessageW(ex_, CB_GETITEMHEIGHT, 0, 0));
  // The aim is the middle of row 2, below the field. With a field of 30 and rows of 22, that is 30
  // + 2 + 44 + 11 = 87 from the top.
  win::testing::Click({r.left + 30, r.top + field + 2 + 2 * row + row / 2});
  EXPECT_EQ(Selection(), 2);
  char16_t text[16] = {};
  GetWindowTextW(Edit(), text, 16);
  EXPECT_EQ(std::u16string(text), u"gamma");
  // The list never opens or closes in this style, so a click gives selchange alone, without
  // dropdown, selendok or closeup.
  EXPECT_EQ(Log().Names(), (std::vector<std::string>{"selchange"}));
  // A pixel at 150 lies to the right of the short text, so it shows the row's background and not a
  // letter.
  EXPECT_EQ(win::testing::WindowPixel(Combo(), 150, field + 2 + 2 * row + row / 2),
            GetSysColor(COLOR_HIGHLIGHT));
  win::testing::PressKey(VK_UP);
  EXPECT_EQ(Selection(), 1);
}

}  // namespace
}  // namespace combo_test
