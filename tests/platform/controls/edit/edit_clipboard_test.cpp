// Copy, cut, paste and clear through the clipboard, and undo.
#include <cstring>
#include <string>

#include "platform/controls/edit/edit.h"
#include "tests/platform/controls/edit/control_host.h"

namespace win::testing {
namespace {

using Sel = std::pair<DWORD, DWORD>;

// Failure and a missing text format come back as marker strings, so a comparison in a test fails
// with a readable value. The clipboard has to be closed again before returning, or the next
// attempt to open it, by an Edit for example, could fail.
std::u16string ClipboardText() {
  std::u16string text;
  if (!OpenClipboard(nullptr))
    return u"<not open>";
  if (HANDLE memory = GetClipboardData(CF_UNICODETEXT)) {
    // CF_UNICODETEXT data ends in a null, so the pointer alone gives the whole string. The text is
    // copied before the unlock, and the memory is not freed because the clipboard owns it.
    text = static_cast<const char16_t*>(GlobalLock(memory));
    GlobalUnlock(memory);
  } else {
    text = u"<empty>";
  }
  CloseClipboard();
  return text;
}

class EditClipboardTest : public ControlHostTest {
 protected:
  // The base set-up must run first, as CreateChild needs its host window. The text is 14 units
  // long: "one two" fills 0 to 6, the line break 7 and 8, and "three" 9 to 13.
  void SetUp() override {
    ControlHostTest::SetUp();
    edit_ = CreateChild(kEditClassName, ES_MULTILINE | WS_VSCROLL, WS_EX_CLIENTEDGE,
                        {10, 10, 410, 210});
    SetWindowTextW(edit_, u"one two\r\nthree");
    SetFocus(edit_);
  }
  HWND edit_ = nullptr;
};

// Units 4 up to 12 are "two\r\nthr", 8 units with the line break counted as two. Cutting them
// leaves "one ee" with the caret at 4; pasting at its end, 6, puts the caret at 6 + 8 = 14.
TEST_F(EditClipboardTest, CopyCutPasteRoundTrip) {
  SendMessageW(edit_, EM_SETSEL, 4, 12);
  SendMessageW(edit_, WM_COPY, 0, 0);
  EXPECT_EQ(ClipboardText(), u"two\r\nthr");
  EXPECT_EQ(TextOf(edit_), u"one two\r\nthree");

  SendMessageW(edit_, WM_CUT, 0, 0);
  EXPECT_EQ(TextOf(edit_), u"one ee");
  EXPECT_EQ(Selection(edit_), Sel(4, 4));

  SendMessageW(edit_, EM_SETSEL, 6, 6);
  SendMessageW(edit_, WM_PASTE, 0, 0);
  EXPECT_EQ(TextOf(edit_), u"one eetwo\r\nthr");
  EXPECT_EQ(Selection(edit_), Sel(14, 14));
  EXPECT_EQ(SendMessageW(edit_, EM_GETLINECOUNT, 0, 0), 2);
}

TEST_F(EditClipboardTest, KeyboardShortcutsUseTheClipboard) {
  PressKey('A', kCtrl);
  PressKey('C', kCtrl);
  EXPECT_EQ(ClipboardText(), u"one two\r\nthree");
  // Moving to the end drops the selection made by Ctrl+A, so the paste appends instead of
  // replacing the whole text.
  PressKey(VK_END, kCtrl);
  PressKey('V', kCtrl);
  EXPECT_EQ(TextOf(edit_), u"one two\r\nthreeone two\r\nthree");
  PressKey(VK_HOME, kCtrl);
  PressKey(VK_RIGHT, kShift);
  PressKey('X', kCtrl);
  EXPECT_EQ(ClipboardText(), u"o");
  // Shift+Insert pastes as Ctrl+V does. The cut left "ne two" at the start, and two pastes of "o"
  // turn that into "oone two".
  PressKey(VK_INSERT, kShift);
  PressKey(VK_INSERT, kShift);
  EXPECT_EQ(TextOf(edit_).substr(0, 4), u"oone");
}

// With an empty selection, copy and cut must not even empty the clipboard, so the text put there
// beforehand has to survive both.
TEST_F(EditClipboardTest, CopyWithoutSelectionLeavesTheClipboard) {
  ASSERT_TRUE(SetClipboardTextFromOtherProgram(u"kept"));
  SendMessageW(edit_, EM_SETSEL, 2, 2);
  SendMessageW(edit_, WM_COPY, 0, 0);
  SendMessageW(edit_, WM_CUT, 0, 0);
  EXPECT_EQ(ClipboardText(), u"kept");
  EXPECT_EQ(TextOf(edit_), u"one two\r\nthree");
}

// The selection covers "one", which five Arabic letters replace. The comparison is in storage
// order, which does not depend on how right-to-left text is drawn.
TEST_F(EditClipboardTest, PasteTakesAnotherProgramsTextAndReplacesTheSelection) {
  ASSERT_TRUE(SetClipboardTextFromOtherProgram(u"\u0645\u0631\u062D\u0628\u0627"));
  SendMessageW(edit_, EM_SETSEL, 0, 3);
  SendMessageW(edit_, WM_PASTE, 0, 0);
  EXPECT_EQ(TextOf(edit_), u"\u0645\u0631\u062D\u0628\u0627 two\r\nthree");
}

// A second control is needed because the fixture's Edit is multi-line. Its id is 9 since the
// fixture's child already has the default 7.
TEST_F(EditClipboardTest, SingleLineEditPastesTheFirstLineOnly) {
  HWND single = CreateChild(kEditClassName, ES_AUTOHSCROLL, 0, {10, 220, 210, 240}, 9);
  ASSERT_TRUE(SetClipboardTextFromOtherProgram(u"first\r\nsecond"));
  SendMessageW(single, WM_PASTE, 0, 0);
  EXPECT_EQ(TextOf(single), u"first");
}

// WM_CLEAR removes "one " as a cut would, but the earlier clipboard text must remain.
TEST_F(EditClipboardTest, ClearDeletesWithoutTouchingTheClipboard) {
  ASSERT_TRUE(SetClipboardTextFromOtherProgram(u"kept"));
  SendMessageW(edit_, EM_SETSEL, 0, 4);
  SendMessageW(edit_, WM_CLEAR, 0, 0);
  EXPECT_EQ(TextOf(edit_), u"two\r\nthree");
  EXPECT_EQ(ClipboardText(), u"kept");
}

// Paste, cut and clear all run with "one" selected, so each would alter the text if it were
// allowed to. The selection must outlast the refusals, because the final copy relies on it.
TEST_F(EditClipboardTest, ReadOnlyEditCopiesButDoesNotChange) {
  SendMessageW(edit_, EM_SETREADONLY, TRUE, 0);
  ASSERT_TRUE(SetClipboardTextFromOtherProgram(u"new"));
  SendMessageW(edit_, EM_SETSEL, 0, 3);
  SendMessageW(edit_, WM_PASTE, 0, 0);
  SendMessageW(edit_, WM_CUT, 0, 0);
  SendMessageW(edit_, WM_CLEAR, 0, 0);
  EXPECT_EQ(TextOf(edit_), u"one two\r\nthree");
  SendMessageW(edit_, WM_COPY, 0, 0);
  EXPECT_EQ(ClipboardText(), u"one");
}

// The edit is a plain function pointer, so the lambdas in the table cannot capture anything; they
// get the control as their argument.
struct UndoCase {
  const char* name;
  void (*edit)(HWND);
  std::u16string after_edit;
};

void PrintTo(const UndoCase& c, std::ostream* os) {
  *os << c.name;
}

// WithParamInterface adds only the parameter, because the fixture already brings in the GoogleTest
// base class.
class EditUndoTest : public EditClipboardTest, public ::testing::WithParamInterface<UndoCase> {};

// Undo is itself undoable: the second Ctrl+Z brings the edit back and does not go further into the
// past. The assertion after the edit stops the test early, since the undo checks mean nothing if
// the edit went wrong.
TEST_P(EditUndoTest, UndoRestoresAndUndoAgainRedoes) {
  const UndoCase& c = GetParam();
  const std::u16string original = TextOf(edit_);
  c.edit(edit_);
  ASSERT_EQ(TextOf(edit_), c.after_edit);
  PressKey('Z', kCtrl);
  EXPECT_EQ(TextOf(edit_), original);
  PressKey('Z', kCtrl);
  EXPECT_EQ(TextOf(edit_), c.after_edit);
}

// Each case must be undone by one key press. The three typed letters count as one step, and typing
// over a selection joins the removal and the new letters. Backspace at 9, the start of "three",
// takes both units of the line break.
INSTANTIATE_TEST_SUITE_P(Edits, EditUndoTest,
                         ::testing::Values(UndoCase{"TypingIsOneStep",
                                                    [](HWND e) {
                                                      SendMessageW(e, EM_SETSEL, 3, 3);
                                                      TypeText(u"XYZ");
                                                    },
                                                    u"oneXYZ two\r\nthree"},
                                           UndoCase{"Backspace",
                                                    [](HWND e) {
                                                      SendMessageW(e, EM_SETSEL, 9, 9);
                                                      PressKey(VK_BACK);
                                                    },
                                                    u"one twothree"},
                                           UndoCase{"TypingOverASelection",
                                                    [](HWND e) {
                                                      SendMessageW(e, EM_SETSEL, 0, 7);
                                                      TypeText(u"AB");
                                                    },
                                                    u"AB\r\nthree"},
                                           UndoCase{"Paste",
                                                    [](HWND e) {
                                                      SetClipboardTextFromOtherProgram(u"P\r\nQ");
                                                      SendMessageW(e, EM_SETSEL, 14, 14);
                                                      SendMessageW(e, WM_PASTE, 0, 0);
                                                    },
                                                    u"one two\r\nthreeP\r\nQ"},
                                           UndoCase{"Cut",
                                                    [](HWND e) {
                                                      SendMessageW(e, EM_SETSEL, 0, 4);
                                                      SendMessageW(e, WM_CUT, 0, 0);
                                                    },
                                                    u"two\r\nthree"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Without the caret move the two letters could join into one step, as in TypingIsOneStep. After
// "a" the text is "aone two\r\nthree"; the undo may take back only the "b" typed at 5.
TEST_F(EditClipboardTest, TypingAfterMovingTheCaretStartsANewStep) {
  SendMessageW(edit_, EM_SETSEL, 0, 0);
  TypeText(u"a");
  SendMessageW(edit_, EM_SETSEL, 5, 5);
  TypeText(u"b");
  SendMessageW(edit_, WM_UNDO, 0, 0);
  EXPECT_EQ(TextOf(edit_), u"aone two\r\nthree");
}

}  // namespace
}  // namespace win::testing
