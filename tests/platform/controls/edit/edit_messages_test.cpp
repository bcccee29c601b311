// The text, selection, line and limit messages of an Edit and its notifications.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/controls/edit/edit.h"
#include "tests/platform/controls/edit/control_host.h"

namespace win::testing {
namespace {

using Sel = std::pair<DWORD, DWORD>;

class EditMessagesTest : public ControlHostTest {
 protected:
  // There is no ES_AUTOHSCROLL, so long lines wrap. No id is given either, so the control gets the
  // default of CreateChild, which NotificationsArriveInOrder expects to be 7.
  HWND MultiLine() {
    return CreateChild(kEditClassName, ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL, WS_EX_CLIENTEDGE,
                       {10, 10, 410, 210});
  }
  // The host records the notifications of all its children in one list. This picks those of one
  // control and keeps their order, so tests can compare whole sequences.
  std::vector<WORD> CodesFrom(HWND edit) const {
    std::vector<WORD> codes;
    for (const Notification& n : Notifications()) {
      if (n.from == edit)
        codes.push_back(n.code);
    }
    return codes;
  }
};

TEST_F(EditMessagesTest, SetTextStopsAtTheFirstNul) {
  HWND edit = MultiLine();
  // The explicit length keeps the NUL and "cd" in the string, so there really is text behind the
  // NUL for the control to leave out.
  const std::u16string with_nul(u"ab\0cd", 5);
  EXPECT_EQ(SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(with_nul.c_str())), TRUE);
  EXPECT_EQ(SendMessageW(edit, WM_GETTEXTLENGTH, 0, 0), 2);
  EXPECT_EQ(TextOf(edit), u"ab");
}

TEST_F(EditMessagesTest, GetTextFitsTheBufferAndTerminates) {
  HWND edit = MultiLine();
  SetWindowTextW(edit, u"hello");
  char16_t buffer[4] = {u'x', u'x', u'x', u'x'};
  // The size counts the terminator: room for three units gives two letters and a NUL. The result
  // counts the letters only.
  EXPECT_EQ(SendMessageW(edit, WM_GETTEXT, 3, reinterpret_cast<LPARAM>(buffer)), 2);
  EXPECT_EQ(std::u16string(buffer), u"he");
  // The fourth unit lies beyond the size that was passed and must keep its old value.
  EXPECT_EQ(buffer[3], u'x');
  EXPECT_EQ(SendMessageW(edit, WM_GETTEXT, 0, reinterpret_cast<LPARAM>(buffer)), 0);
  // A null text empties the control.
  SetWindowTextW(edit, nullptr);
  EXPECT_EQ(TextOf(edit), u"");
}

TEST_F(EditMessagesTest, SetTextPutsTheCaretAtTheStartAndEmptiesUndo) {
  HWND edit = MultiLine();
  SetFocus(edit);
  TypeText(u"typed");
  ASSERT_TRUE(SendMessageW(edit, EM_CANUNDO, 0, 0));
  SetWindowTextW(edit, u"new text");
  EXPECT_EQ(Selection(edit), Sel(0, 0));
  // Undo would otherwise bring back text from before the replacement. The modified flag is cleared
  // too, as the new text comes from the program and not the user.
  EXPECT_FALSE(SendMessageW(edit, EM_CANUNDO, 0, 0));
  EXPECT_FALSE(SendMessageW(edit, EM_GETMODIFY, 0, 0));
}

struct SelCase {
  const char* name;
  int start;
  int end;
  Sel expected;
};

// GoogleTest finds this by name and type and prints the case's name in failures instead of its raw
// bytes.
void PrintTo(const SelCase& c, std::ostream* os) {
  *os << c.name;
}

class EditSetSelTest : public EditMessagesTest, public ::testing::WithParamInterface<SelCase> {};

TEST_P(EditSetSelTest, NormalisesTheRange) {
  const SelCase& c = GetParam();
  HWND edit = MultiLine();
  SetWindowTextW(edit, u"ab\r\ncdef");  // 8 units
  // Leaves a selection from 5 to 6 for the case with start -1, which collapses it to its end, 6.
  // The other cases replace it outright.
  SendMessageW(edit, EM_SETSEL, 5, 6);
  SendMessageW(edit, EM_SETSEL, static_cast<WPARAM>(c.start), c.end);
  EXPECT_EQ(Selection(edit), c.expected);
  // Without pointers the answer is packed into the result, start in the low word and end in the
  // high word.
  const LRESULT packed = SendMessageW(edit, EM_GETSEL, 0, 0);
  EXPECT_EQ(LOWORD(packed), c.expected.first);
  EXPECT_EQ(HIWORD(packed), c.expected.second);
}

// In the eight units of the text, CR is at 2 and LF at 3, so position 3 would split the pair and
// moves back to 2.
INSTANTIATE_TEST_SUITE_P(Ranges, EditSetSelTest,
                         ::testing::Values(SelCase{"Forward", 4, 6, {4, 6}},
                                           SelCase{"ReversedIsSwapped", 6, 4, {4, 6}},
                                           SelCase{"MinusOneEndIsTheEnd", 0, -1, {0, 8}},
                                           SelCase{"PastTheEndIsClamped", 2, 100, {2, 8}},
                                           SelCase{"MinusOneStartDeselects", -1, 0, {6, 6}},
                                           SelCase{"InsideCrLfMovesBeforeIt", 3, 3, {2, 2}},
                                           SelCase{"Empty", 4, 4, {4, 4}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditMessagesTest, GetSelBeyondSixteenBitsAnswersThroughThePointersOnly) {
  HWND edit = MultiLine();
  // WM_SETTEXT is not held to the text limit, which is 32767 by default, so 70000 characters go in
  // whole.
  SetWindowTextW(edit, std::u16string(70000, u'a').c_str());
  SendMessageW(edit, EM_SETSEL, 0, -1);
  EXPECT_EQ(Selection(edit), Sel(0, 70000));
  // An end of 70000 does not fit in 16 bits, so the packed answer is -1 rather than a cut-off
  // number.
  EXPECT_EQ(SendMessageW(edit, EM_GETSEL, 0, 0), -1);
}

TEST_F(EditMessagesTest, CrLfLinesRoundTripAndCount) {
  HWND edit = MultiLine();
  const std::u16string text = u"line one\r\nline two\r\n";
  SetWindowTextW(edit, text.c_str());
  EXPECT_EQ(TextOf(edit), text);
  // The break at the end opens a third, empty line, which starts at 20, the length of the text.
  EXPECT_EQ(SendMessageW(edit, EM_GETLINECOUNT, 0, 0), 3);
  EXPECT_EQ(SendMessageW(edit, EM_LINEINDEX, 1, 0), 10);
  EXPECT_EQ(SendMessageW(edit, EM_LINEINDEX, 2, 0), 20);
  EXPECT_EQ(SendMessageW(edit, EM_LINEINDEX, 3, 0), -1);
  EXPECT_EQ(SendMessageW(edit, EM_LINEFROMCHAR, 12, 0), 1);
  // Position 12 is within the second line, which covers 10 to 19. Its length is 8 because the CR
  // LF is not counted.
  EXPECT_EQ(SendMessageW(edit, EM_LINELENGTH, 12, 0), 8);
  // A lone CR is text, not a line break (a lone LF is one: edit_line_ends_test.cpp).
  SetWindowTextW(edit, u"a\rc");
  EXPECT_EQ(SendMessageW(edit, EM_GETLINECOUNT, 0, 0), 1);
  SetWindowTextW(edit, u"");
  EXPECT_EQ(SendMessageW(edit, EM_GETLINECOUNT, 0, 0), 1);
}

TEST_F(EditMessagesTest, ReplaceSelInsertsAtTheCaretAndCanBeUndone) {
  HWND edit = MultiLine();
  SetWindowTextW(edit, u"hello world");
  SendMessageW(edit, EM_SETSEL, 6, 11);
  SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(u"there\r\nfriend"));
  EXPECT_EQ(TextOf(edit), u"hello there\r\nfriend");
  // The caret ends behind the inserted text: 6 units stay in front and 13 go in, the CR LF
  // counting as two.
  EXPECT_EQ(Selection(edit), Sel(19, 19));
  EXPECT_EQ(SendMessageW(edit, EM_GETLINECOUNT, 0, 0), 2);
  EXPECT_TRUE(SendMessageW(edit, EM_UNDO, 0, 0));
  EXPECT_EQ(TextOf(edit), u"hello world");
  // FALSE marks the replacement as one that cannot be undone, so nothing is left to undo
  // afterwards.
  SendMessageW(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(u"!"));
  EXPECT_FALSE(SendMessageW(edit, EM_CANUNDO, 0, 0));
}

TEST_F(EditMessagesTest, LimitTextCutsTypingAndPastingButNotSetText) {
  HWND edit = MultiLine();
  EXPECT_EQ(SendMessageW(edit, EM_GETLIMITTEXT, 0, 0), 32767);
  SendMessageW(edit, EM_LIMITTEXT, 5, 0);
  SetFocus(edit);
  Notifications().clear();
  TypeText(u"abcdefg");
  EXPECT_EQ(TextOf(edit), u"abcde");
  const std::vector<WORD> codes = CodesFrom(edit);
  // Seven characters are typed and five fit. Each of the two refused ones is reported separately.
  EXPECT_EQ(std::count(codes.begin(), codes.end(), EN_MAXTEXT), 2);

  // A paste is cut to what fits, never between CR and LF.
  SendMessageW(edit, EM_SETSEL, 3, 5);
  ASSERT_TRUE(SetClipboardTextFromOtherProgram(u"X\r\nYZ"));
  SendMessageW(edit, WM_PASTE, 0, 0);
  // Replacing positions 3 to 5 leaves three characters and room for two. "X" and CR would fit by
  // count, but that would split the CR LF, so only "X" goes in.
  EXPECT_EQ(TextOf(edit), u"abcX");

  SetWindowTextW(edit, u"longer than five");
  EXPECT_EQ(TextOf(edit), u"longer than five");

  SendMessageW(edit, EM_LIMITTEXT, 0, 0);
  // A limit of 0 asks for the largest one. The cast compares 32 bits, whatever the sign of the
  // wider result.
  EXPECT_EQ(static_cast<DWORD>(SendMessageW(edit, EM_GETLIMITTEXT, 0, 0)), 0xFFFFFFFFu);
}

TEST_F(EditMessagesTest, NotificationsArriveInOrder) {
  HWND edit = MultiLine();
  HWND other = CreateChild(kEditClassName, ES_MULTILINE, 0, {420, 10, 520, 110}, 8);
  // Drops what the setup caused, so the list begins with the click.
  Notifications().clear();
  Click(ScreenPoint(edit, 20, 5));
  TypeText(u"x");
  PressKey(VK_BACK);
  SendMessageW(edit, EM_SETSEL, 0, 0);
  SetWindowTextW(edit, u"program text");  // a multi-line Edit does not report it
  SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(u"more "));
  SetFocus(other);
  const WORD id = 7;
  // Typing, Backspace and EM_REPLACESEL each give EN_UPDATE and then EN_CHANGE. EM_SETSEL changes
  // no text and gives neither.
  EXPECT_EQ(CodesFrom(edit), (std::vector<WORD>{EN_SETFOCUS, EN_UPDATE, EN_CHANGE, EN_UPDATE,
                                                EN_CHANGE, EN_UPDATE, EN_CHANGE, EN_KILLFOCUS}));
  for (const Notification& n : Notifications()) {
    if (n.from == edit) {
      EXPECT_EQ(GetDlgCtrlID(n.from), id);
    }
  }
}

TEST_F(EditMessagesTest, ParentMayDestroyTheEditFromANotification) {
  HWND edit = MultiLine();
  // The hook destroys the control while it is still handling the typed character, between changing
  // the text and reporting EN_CHANGE. The control must not use its own state once that
  // notification returns.
  HostHook() = [edit](UINT msg, WPARAM wparam, LPARAM, LRESULT*) {
    if (msg == WM_COMMAND && HIWORD(wparam) == EN_UPDATE)
      DestroyWindow(edit);
    return false;
  };
  SetFocus(edit);
  TypeText(u"x");
  EXPECT_FALSE(IsWindow(edit));
  HostHook() = nullptr;
}

TEST_F(EditMessagesTest, SingleLineEditReportsSetText) {
  HWND edit = CreateChild(kEditClassName, ES_AUTOHSCROLL, 0, {10, 10, 210, 30});
  Notifications().clear();
  SetWindowTextW(edit, u"abc");
  // Unlike a multi-line Edit, a single-line one reports text set by the program, with the same
  // pair as for typing.
  EXPECT_EQ(CodesFrom(edit), (std::vector<WORD>{EN_UPDATE, EN_CHANGE}));
}

TEST_F(EditMessagesTest, FontIsKeptAndReturned) {
  HWND edit = MultiLine();
  EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(edit, WM_GETFONT, 0, 0)), TestFont());
  SendMessageW(edit, WM_SETFONT, 0, TRUE);
  // A null font is kept as such, so the getter answers 0 and not a default font.
  EXPECT_EQ(SendMessageW(edit, WM_GETFONT, 0, 0), 0);
}

TEST_F(EditMessagesTest, ParentColoursPaintTheEdit) {
  HWND edit = MultiLine();
  HBRUSH yellow = CreateSolidBrush(RGB(255, 255, 0));
  // Returning true makes *result the answer to the message, here the background brush; the text
  // colour travels through the device context. All other messages return false and take their
  // usual course.
  HostHook() = [yellow](UINT msg, WPARAM wparam, LPARAM, LRESULT* result) {
    if (msg != WM_CTLCOLOREDIT)
      return false;
    SetTextColor(reinterpret_cast<HDC>(wparam), RGB(0, 0, 255));
    *result = reinterpret_cast<LRESULT>(yellow);
    return true;
  };
  SetWindowTextW(edit, u"W");
  UpdateWindow(edit);
  // This point is well below the single line of text, so it shows the brush that the parent
  // returned.
  EXPECT_EQ(WindowPixel(edit, 40, 40), RGB(255, 255, 0));
  EXPECT_EQ(WindowPixel(edit, 3, 5), RGB(0, 0, 255));  // inside the first box (x 2..8)
  // The hook goes before the brush, so that no later paint is answered with a deleted handle.
  HostHook() = nullptr;
  DeleteObject(yellow);
}

}  // namespace
}  // namespace win::testing
