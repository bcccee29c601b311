// Typing and moving through an Edit with the keyboard.
#include <string>
#include <vector>

#include "platform/controls/edit/edit.h"
#include "tests/platform/controls/edit/control_host.h"

namespace win::testing {
namespace {

// An empty typed string is what marks a key press, so Type(u"") would press key 0 instead of
// typing nothing.
struct Step {
  int vk = 0;  // a key press, or
  unsigned modifiers = kNoModifiers;
  std::u16string typed;  // typed text when not empty
};

Step Key(int vk, unsigned modifiers = kNoModifiers) {
  return Step{vk, modifiers, u""};
}

Step Type(std::u16string text) {
  return Step{0, kNoModifiers, std::move(text)};
}

// All positions count UTF-16 units, so a line break or a surrogate pair takes two. The expected
// start and end are in ascending order, whichever end the caret is on.
struct KeyCase {
  const char* name;
  std::u16string initial;
  int sel_start;
  int sel_end;
  std::vector<Step> steps;
  std::u16string text;
  DWORD start;
  DWORD end;
};

// GoogleTest uses this operator to print the parameter, so a failure shows the case name.
std::ostream& operator<<(std::ostream& out, const KeyCase& c) {
  return out << c.name;
}

class EditKeyboardTest : public ControlHostTest, public ::testing::WithParamInterface<KeyCase> {};

// The text is set before the selection because the positions refer to it, and the control takes
// the focus before the steps because key presses name no window.
TEST_P(EditKeyboardTest, EditsAndMovesTheCaret) {
  const KeyCase& c = GetParam();
  HWND edit = CreateChild(kEditClassName, ES_MULTILINE | ES_AUTOVSCROLL, WS_EX_CLIENTEDGE,
                          {10, 10, 410, 210});
  SetWindowTextW(edit, c.initial.c_str());
  SetFocus(edit);
  SendMessageW(edit, EM_SETSEL, static_cast<WPARAM>(c.sel_start), c.sel_end);
  for (const Step& step : c.steps) {
    if (step.typed.empty())
      PressKey(step.vk, step.modifiers);
    else
      TypeText(step.typed);
  }
  EXPECT_EQ(TextOf(edit), c.text);
  EXPECT_EQ(Selection(edit), std::make_pair(c.start, c.end));
}

// "abc" fills 0 to 2, the line break 3 and 4, and "def" 5 to 7; the text ends at 8.
const std::u16string kTwoLines = u"abc\r\ndef";

// The emoji in the surrogate cases fills units 1 and 2, so Backspace at 3 must remove both and
// leave the caret at 1. In ShiftLeftShrinksBack the anchor stays at 1 while the caret goes to 2, 3
// and back to 2. In CtrlShiftLeftSelectsWord the caret ends at 4, before the anchor at 7, yet the
// result reads 4, 7. UpKeepsColumn goes from 7, column 2 of the second line, to 2. Ctrl+B produces
// a control character, which must not reach the text.
INSTANTIATE_TEST_SUITE_P(
    Keys, EditKeyboardTest,
    ::testing::Values(
        KeyCase{"TypeIntoEmpty", u"", 0, 0, {Type(u"Hello!")}, u"Hello!", 6, 6},
        KeyCase{
            "TypingReplacesSelection", u"hello world", 0, 5, {Type(u"bye")}, u"bye world", 3, 3},
        KeyCase{"BackspaceDeletesBefore", u"abc", 3, 3, {Key(VK_BACK)}, u"ab", 2, 2},
        KeyCase{"BackspaceAtStartDoesNothing", u"abc", 0, 0, {Key(VK_BACK)}, u"abc", 0, 0},
        KeyCase{"BackspaceJoinsLines", u"a\r\nb", 3, 3, {Key(VK_BACK)}, u"ab", 1, 1},
        KeyCase{"DeleteJoinsLines", u"a\r\nb", 1, 1, {Key(VK_DELETE)}, u"ab", 1, 1},
        KeyCase{"DeleteRemovesSelection", u"abcdef", 1, 4, {Key(VK_DELETE)}, u"aef", 1, 1},
        KeyCase{
            "BackspaceTakesWholeSurrogatePair", u"a\U0001F600b", 3, 3, {Key(VK_BACK)}, u"ab", 1, 1},
        KeyCase{"RightSkipsSurrogatePair",
                u"a\U0001F600b",
                1,
                1,
                {Key(VK_RIGHT)},
                u"a\U0001F600b",
                3,
                3},
        KeyCase{"EnterInsertsCrLf", u"ab", 1, 1, {Key(VK_RETURN)}, u"a\r\nb", 3, 3},
        KeyCase{"RightStepsOverCrLf", u"a\r\nb", 1, 1, {Key(VK_RIGHT)}, u"a\r\nb", 3, 3},
        KeyCase{"LeftCollapsesSelectionToStart", u"abcd", 1, 3, {Key(VK_LEFT)}, u"abcd", 1, 1},
        KeyCase{"RightCollapsesSelectionToEnd", u"abcd", 1, 3, {Key(VK_RIGHT)}, u"abcd", 3, 3},
        KeyCase{"ShiftRightExtends",
                u"abcd",
                1,
                1,
                {Key(VK_RIGHT, kShift), Key(VK_RIGHT, kShift)},
                u"abcd",
                1,
                3},
        KeyCase{"ShiftLeftShrinksBack",
                u"abcd",
                1,
                1,
                {Key(VK_RIGHT, kShift), Key(VK_RIGHT, kShift), Key(VK_LEFT, kShift)},
                u"abcd",
                1,
                2},
        KeyCase{"CtrlRightToNextWord",
                u"one two three",
                0,
                0,
                {Key(VK_RIGHT, kCtrl)},
                u"one two three",
                4,
                4},
        KeyCase{"CtrlLeftToWordStart",
                u"one two three",
                13,
                13,
                {Key(VK_LEFT, kCtrl)},
                u"one two three",
                8,
                8},
        KeyCase{"CtrlShiftLeftSelectsWord",
                u"one two",
                7,
                7,
                {Key(VK_LEFT, kCtrl | kShift)},
                u"one two",
                4,
                7},
        KeyCase{"HomeToLineStart", kTwoLines, 7, 7, {Key(VK_HOME)}, kTwoLines, 5, 5},
        KeyCase{"EndToLineEnd", kTwoLines, 0, 0, {Key(VK_END)}, kTwoLines, 3, 3},
        KeyCase{"ShiftHomeSelectsToLineStart",
                kTwoLines,
                7,
                7,
                {Key(VK_HOME, kShift)},
                kTwoLines,
                5,
                7},
        KeyCase{"CtrlEndToTextEnd", kTwoLines, 0, 0, {Key(VK_END, kCtrl)}, kTwoLines, 8, 8},
        KeyCase{"CtrlHomeToTextStart", kTwoLines, 7, 7, {Key(VK_HOME, kCtrl)}, kTwoLines, 0, 0},
        KeyCase{"UpKeepsColumn", kTwoLines, 7, 7, {Key(VK_UP)}, kTwoLines, 2, 2},
        KeyCase{"DownKeepsColumn", kTwoLines, 1, 1, {Key(VK_DOWN)}, kTwoLines, 6, 6},
        KeyCase{"DownOnLastLineStays", kTwoLines, 6, 6, {Key(VK_DOWN)}, kTwoLines, 6, 6},
        KeyCase{"CtrlASelectsAll", kTwoLines, 2, 2, {Key('A', kCtrl)}, kTwoLines, 0, 8},
        KeyCase{"ControlCharactersAreNotTyped", u"ab", 2, 2, {Key('B', kCtrl)}, u"ab", 2, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// The second line starts at 8 and holds one letter, so the caret stops at its end, 9. The wanted
// column must be remembered apart from the actual one: the third line starts at 11, and 11 + 5 =
// 16. Tests written with TEST_F on this fixture have no parameter, so they must not call
// GetParam().
TEST_F(EditKeyboardTest, DownKeepsTheColumnAcrossAShortLine) {
  HWND edit = CreateChild(kEditClassName, ES_MULTILINE, 0, {10, 10, 410, 210});
  SetWindowTextW(edit, u"abcdef\r\nx\r\nabcdef");
  SetFocus(edit);
  SendMessageW(edit, EM_SETSEL, 5, 5);
  PressKey(VK_DOWN);
  EXPECT_EQ(Selection(edit), std::make_pair(DWORD{9}, DWORD{9}));  // end of "x"
  PressKey(VK_DOWN);
  EXPECT_EQ(Selection(edit), std::make_pair(DWORD{16}, DWORD{16}));  // column 5 again
}

// Without ES_MULTILINE, Enter must add no line break and Up must leave the caret at 2, after the
// two typed letters.
TEST_F(EditKeyboardTest, SingleLineEditIgnoresEnterAndVerticalKeys) {
  HWND edit = CreateChild(kEditClassName, ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, {10, 10, 210, 34});
  SetFocus(edit);
  TypeText(u"ab");
  PressKey(VK_RETURN);
  PressKey(VK_UP);
  EXPECT_EQ(TextOf(edit), u"ab");
  EXPECT_EQ(Selection(edit), std::make_pair(DWORD{2}, DWORD{2}));
}

// ES_READONLY blocks edits from the keyboard but not SetWindowTextW, which still supplies the
// text. End must still work and puts the caret at 5, the length of "fixed"; the Delete after it
// changes neither text nor caret.
TEST_F(EditKeyboardTest, ReadOnlyEditRefusesTypingButMovesTheCaret) {
  HWND edit = CreateChild(kEditClassName, ES_MULTILINE | ES_READONLY, 0, {10, 10, 410, 210});
  SetWindowTextW(edit, u"fixed");
  SetFocus(edit);
  TypeText(u"x");
  PressKey(VK_BACK);
  PressKey(VK_END);
  PressKey(VK_DELETE);
  EXPECT_EQ(TextOf(edit), u"fixed");
  EXPECT_EQ(Selection(edit), std::make_pair(DWORD{5}, DWORD{5}));
}

}  // namespace
}  // namespace win::testing
