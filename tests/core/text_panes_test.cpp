// The four text panes as real Edit windows in a pane area.
#include "core/text_panes.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/shared_state.h"
#include "platform/controls/edit/edit.h"
#include "platform/controls/edit/system_classes.h"
#include "platform/dialogs/dialogs_testing.h"
#include "platform/dialogs/message_box.h"
#include "platform/testing/layer_test.h"
#include "platform/window/subclass.h"
#include "platform/window/window.h"

namespace core {
namespace {

// Focus changes of the pane area, and the clipboard changes a viewer sees.
struct Recorder {
  // Holds windows of the PaneArea class, which are the form and the area. Edit windows have their
  // own procedure and never appear here.
  std::vector<win::HWND> focus_order;
  std::vector<std::pair<bool, std::u16string>> clipboard_changes;  // bSelfCopy, text
};
// A window procedure gets no test object, so it reaches the running test's record through this
// pointer. It is null outside a test, and AreaProc then records nothing.
Recorder* recorder = nullptr;

// Gives an empty string both when the clipboard holds no text and when it cannot be opened. The
// characters are copied before GlobalUnlock because the pointer is good only while locked, and the
// clipboard is closed again so that the next caller can open it.
std::u16string ClipboardText() {
  std::u16string text;
  if (!win::OpenClipboard(nullptr))
    return text;
  if (win::HANDLE data = win::GetClipboardData(win::CF_UNICODETEXT)) {
    if (auto* chars = static_cast<const char16_t*>(win::GlobalLock(data))) {
      text = chars;
      win::GlobalUnlock(data);
    }
  }
  win::CloseClipboard();
  return text;
}

win::LRESULT AreaProc(win::HWND hwnd, win::UINT message, win::WPARAM wparam, win::LPARAM lparam) {
  if (message == win::WM_SETFOCUS && recorder)
    recorder->focus_order.push_back(hwnd);
  if (message == win::WM_DRAWCLIPBOARD && recorder) {
    // The flag and the text are read while the message is being handled, so the pair shows what a
    // viewer would find at that very moment, not the state after the copy has finished.
    recorder->clipboard_changes.emplace_back(Shared().bSelfCopy, ClipboardText());
  }
  return win::DefWindowProcW(hwnd, message, wparam, lparam);
}

// Builds a form holding an area, and in the area two panes and a plain Edit. Form and area share
// AreaProc, so their focus and clipboard messages land in record.
class TextPanesTest : public win::testing::LayerTest {
 protected:
  void SetUp() override {
    LayerTest::SetUp();
    win::RegisterSystemControlClasses();
    recorder = &record;
    win::WNDCLASSEXW wc;
    wc.lpfnWndProc = AreaProc;
    wc.lpszClassName = u"PaneArea";
    ASSERT_NE(win::RegisterClassExW(&wc), 0);
    form = win::CreateWindowExW(0, u"PaneArea", u"Form", win::WS_OVERLAPPEDWINDOW | win::WS_VISIBLE,
                                10, 10, 760, 520, nullptr, nullptr, nullptr, nullptr);
    area = win::CreateWindowExW(0, u"PaneArea", u"", win::WS_CHILD | win::WS_VISIBLE, 0, 0, 740,
                                460, form, nullptr, nullptr, nullptr);
    // A place for the focus to rest before a click, so that clicking a pane is a real change of
    // focus.
    other = win::CreateWindowExW(0, win::kEditClassName, u"", win::WS_CHILD | win::WS_VISIBLE, 0,
                                 440, 100, 20, area, nullptr, nullptr, nullptr);
    source = MakePane(kSourcePanePlacement);
    dict = MakePane(kDictPanePlacement);
    ASSERT_NE(source, nullptr);
    ASSERT_NE(dict, nullptr);
  }
  void TearDown() override {
    // Cleared before the base class tears down, so messages sent during the clean-up are not
    // recorded and the pointer does not outlive record.
    recorder = nullptr;
    LayerTest::TearDown();
  }

  win::HWND MakePane(const PanePlacement& at) {
    return CreateTextBox(area, at.left, at.top, at.width, at.height);
  }
  // Click takes screen coordinates, so the client point (20, 20) has to be converted first.
  win::POINT ScreenPointIn(win::HWND hwnd) {
    win::POINT point{20, 20};
    win::ClientToScreen(hwnd, &point);
    return point;
  }

  Recorder record;
  win::HWND form = nullptr;
  win::HWND area = nullptr;
  win::HWND other = nullptr;
  win::HWND source = nullptr;
  win::HWND dict = nullptr;
};

TEST_F(TextPanesTest, PaneIsAWrappingMultiLineEditWithSunkenEdge) {
  const auto style = static_cast<win::DWORD>(win::GetWindowLongPtrW(source, win::GWL_STYLE));
  // The upper half of the style holds the general window bits and the lower half those of the Edit
  // control. Comparing whole halves also catches extra bits: a horizontal scroll style, for
  // instance, would stop the lines from wrapping.
  EXPECT_EQ(style & 0xFFFF0000u,
            win::WS_CHILD | win::WS_VISIBLE | win::WS_VSCROLL | win::WS_TABSTOP);
  EXPECT_EQ(style & 0xFFFFu, win::ES_AUTOVSCROLL | win::ES_MULTILINE);
  EXPECT_EQ(static_cast<win::DWORD>(win::GetWindowLongPtrW(source, win::GWL_EXSTYLE)),
            win::WS_EX_CLIENTEDGE);
  EXPECT_EQ(win::GetParent(source), area);
  EXPECT_TRUE(win::GetWindowSubclass(source, &TextBoxWndProc, 0, nullptr));
}

TEST_F(TextPanesTest, TextsOfAnyLengthComeBackWhole) {
  EXPECT_EQ(GetTextBoxText(source), u"");
  // The 100000 characters rule out a fixed-size buffer on the way in or out. The empty text comes
  // last to show that setting it clears what was there before.
  const std::u16string texts[] = {u"line one\r\nline two\r\n", std::u16string(100000, u'x'),
                                  u"\U0001F600 \u05E9\u05DC\u05D5\u05DD", u""};
  for (const std::u16string& text : texts) {
    SetTextBoxText(source, text);
    EXPECT_EQ(GetTextBoxText(source), text);
  }
  // The pane takes the text up to its first NUL, as the window text does.
  SetTextBoxText(source, std::u16string(u"ab\0cd", 5));
  // The explicit length 5 puts the NUL inside the string; a bare literal would have ended there by
  // itself.
  EXPECT_EQ(GetTextBoxText(source), u"ab");
  EditPaneTexts panes;
  panes.SetTextBoxText(dict, u"Grüße");
  EXPECT_EQ(panes.GetTextBoxText(dict), u"Grüße");
}

TEST_F(TextPanesTest, HandleThatIsNoWindowDoesNothing) {
  SetTextBoxText(nullptr, u"x");
  EXPECT_EQ(GetTextBoxText(nullptr), u"");
  CopyTextBox(nullptr);
  PasteTextBox(nullptr);
  // The flag may be set just for a copy that takes place, so a call without a window must leave it
  // false.
  EXPECT_FALSE(Shared().bSelfCopy);
}

TEST_F(TextPanesTest, RightToLeftAndBackByTheDictionarysStyle) {
  SetTextBoxRtl(source);
  EXPECT_EQ(static_cast<win::DWORD>(win::GetWindowLongPtrW(source, win::GWL_EXSTYLE)),
            kPaneRtlExStyle);
  // The first argument is the pane to change and the second the model. The dictionary pane was
  // never turned, so its plain sunken edge replaces the right-to-left style.
  CopyTextBoxExStyle(source, dict);
  EXPECT_EQ(static_cast<win::DWORD>(win::GetWindowLongPtrW(source, win::GWL_EXSTYLE)),
            win::WS_EX_CLIENTEDGE);
}

TEST_F(TextPanesTest, EitherButtonFocusesTheAreaThenThePane) {
  for (auto button : {win::testing::MouseButton::kLeft, win::testing::MouseButton::kRight}) {
    win::SetFocus(other);
    // Cleared after the focus has moved away, so that the first entry comes from the click.
    record.focus_order.clear();
    win::testing::Click(ScreenPointIn(source), button);
    EXPECT_EQ(win::GetFocus(), source);
    ASSERT_FALSE(record.focus_order.empty());
    // The area gets the focus first and the pane ends up with it; an area that took it last would
    // leave the pane without a caret.
    EXPECT_EQ(record.focus_order.front(), area);
  }
}

TEST_F(TextPanesTest, UnhookGivesBackTheEditProcedure) {
  win::WNDCLASSEXW edit_class;
  ASSERT_TRUE(win::GetClassInfoExW(nullptr, win::kEditClassName, &edit_class));
  UnhookTextBox(source);
  // Compared with the procedure registered for the Edit class, which shows that no layer of the
  // hook is left.
  EXPECT_EQ(win::GetWindowLongPtrW(source, win::GWLP_WNDPROC),
            reinterpret_cast<win::LONG_PTR>(edit_class.lpfnWndProc));
  win::SetFocus(other);
  record.focus_order.clear();
  win::testing::Click(ScreenPointIn(source));
  // The Edit control takes the focus on a click by itself; the detour through the area belonged to
  // the hook and must be gone.
  EXPECT_EQ(win::GetFocus(), source);
  EXPECT_TRUE(record.focus_order.empty());
}

TEST_F(TextPanesTest, CopyMarksItsOwnChangeAndLeavesAllSelected) {
  // Null is an ordinary answer here, as it means that no other viewer was registered before.
  ASSERT_NE(win::SetClipboardViewer(area), reinterpret_cast<win::HWND>(-1));
  SetTextBoxText(source, u"hello\r\nworld");
  // Becoming a viewer can bring a clipboard message of its own, so the record starts afresh just
  // before the copy.
  record.clipboard_changes.clear();
  CopyTextBox(source);
  EXPECT_EQ(ClipboardText(), u"hello\r\nworld");
  EXPECT_TRUE(Shared().bSelfCopy);
  // The emptying arrives first, unmarked and blank; the copy arrives marked.
  ASSERT_GE(record.clipboard_changes.size(), 2u);
  EXPECT_EQ(record.clipboard_changes.front(), std::make_pair(false, std::u16string()));
  EXPECT_EQ(record.clipboard_changes.back(),
            std::make_pair(true, std::u16string(u"hello\r\nworld")));
  win::DWORD start = 0, end = 0;
  win::SendMessageW(source, win::EM_GETSEL, reinterpret_cast<win::WPARAM>(&start),
                    reinterpret_cast<win::LPARAM>(&end));
  EXPECT_EQ(start, 0u);
  // The line break counts as two characters: 5 + 2 + 5 = 12, which is the whole text.
  EXPECT_EQ(end, 12u);
}

// Spaces alone count as blank. The clipboard must not even be emptied, or the other program's text
// would be lost for nothing.
TEST_F(TextPanesTest, CopyOfBlankPaneTouchesNothing) {
  ASSERT_TRUE(win::testing::SetClipboardTextFromOtherProgram(u"kept"));
  SetTextBoxText(source, u"   ");
  CopyTextBox(source);
  EXPECT_EQ(ClipboardText(), u"kept");
  EXPECT_FALSE(Shared().bSelfCopy);
}

TEST_F(TextPanesTest, PasteReplacesTheSelectionWithTheClipboardText) {
  ASSERT_TRUE(win::testing::SetClipboardTextFromOtherProgram(u"\u4E2D\u6587"));
  SetTextBoxText(source, u"abcdef");
  // Selects "cd", the characters from 2 up to but not including 4, so "ab" and "ef" must survive
  // around the pasted text.
  win::SendMessageW(source, win::EM_SETSEL, 2, 4);
  PasteTextBox(source);
  EXPECT_EQ(GetTextBoxText(source), u"ab\u4E2D\u6587ef");
}

TEST_F(TextPanesTest, FailedCreationSaysSoAndGivesZero) {
  // Answers the message box at once with OK, so the test does not wait for a user.
  win::testing::SetMessageBoxResponder(
      [](const win::testing::MessageBoxRequest&) { return std::optional<int>(win::IDOK); });
  win::HWND gone = win::CreateWindowExW(0, u"PaneArea", u"", win::WS_CHILD, 0, 0, 10, 10, area,
                                        nullptr, nullptr, nullptr);
  // The handle of a destroyed window is no valid parent, which makes the creation of the pane
  // below fail.
  win::DestroyWindow(gone);
  EXPECT_EQ(CreateTextBox(gone, 0, 0, 10, 10), nullptr);
  const auto boxes = win::testing::ShownMessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].request.text, u"CreateTextBox ???");
  EXPECT_EQ(boxes[0].request.type, win::MB_OK);
  // The panes made before keep working with their saved procedure.
  SetTextBoxText(source, u"still here");
  EXPECT_EQ(GetTextBoxText(source), u"still here");
}

}  // namespace
}  // namespace core
