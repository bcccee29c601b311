// The clipboard monitor: another program's copy is translated at once; the translator's own copy,
// a blank text and copies while monitoring is off are not; the viewer chain stays intact.
#include "platform/window/clipboard.h"
#include "app/clipboard/clip_monitor.h"
#include "app/ui_language/ui_text.h"
#include "platform/controls/edit/edit.h"
#include "platform/dialogs/dialogs_testing.h"
#include "platform/window/window.h"
#include "tests/app/main_window/main_window_test.h"

namespace app::testing {
namespace {

class ClipboardTest : public MainWindowTest {
 protected:
  FormMian& StartMonitoring() {
    SaveSetting(core::kSetupSection, core::kOptionsKey, u"17|22|1|1|15|1|1");
    return Start();
  }
  void CopyInOtherProgram(std::u16string_view text) {
    ASSERT_TRUE(win::testing::SetClipboardTextFromOtherProgram(text));
    win::testing::PumpMessages();
  }
};

TEST_F(ClipboardTest, AnotherProgramsCopyIsTranslated) {
  StartMonitoring();
  core::SetTextBoxText(State().hEditSource, u"old text");
  CopyInOtherProgram(u"Guten Tag, Welt");
  EXPECT_EQ(Source(), u"Guten Tag, Welt");
  EXPECT_EQ(Translation(), u"GUTEN TAG, WELT");
  EXPECT_EQ(TranslateRequests(), 1u);
}

// Another program's lines end with LF: the source pane shows each on a line of its own.
TEST_F(ClipboardTest, AnotherProgramsLinesShowOneALine) {
  StartMonitoring();
  CopyInOtherProgram(u"line one\nline two");
  EXPECT_EQ(Source(), u"line one\r\nline two");
  EXPECT_EQ(win::SendMessageW(State().hEditSource, win::EM_GETLINECOUNT, 0, 0), 2);
}

TEST_F(ClipboardTest, OwnCopyIsNotTranslatedButTheNextOtherCopyIs) {
  StartMonitoring();
  CopyInOtherProgram(u"one");
  ASSERT_EQ(TranslateRequests(), 1u);
  ClickButton(kCopyButton);
  EXPECT_EQ(ClipboardText(), u"ONE");
  EXPECT_EQ(TranslateRequests(), 1u);
  EXPECT_EQ(Source(), u"one");
  CopyInOtherProgram(u"two");
  EXPECT_EQ(TranslateRequests(), 2u);
  EXPECT_EQ(Translation(), u"TWO");
}

TEST_F(ClipboardTest, BlankCopiesChangeNothing) {
  StartMonitoring();
  CopyInOtherProgram(u"kept");
  for (std::u16string_view blank : {u"   ", u""}) {
    CopyInOtherProgram(blank);
    EXPECT_EQ(Source(), u"kept");
  }
  EXPECT_EQ(TranslateRequests(), 1u);
}

// A password manager's copy is marked to be left alone by clipboard monitors: it is neither put
// into the source pane nor sent to the service, it can still be pasted, and the next copy of
// another program is translated as ever.
TEST_F(ClipboardTest, APasswordManagersCopyIsNotTranslated) {
  StartMonitoring();
  CopyInOtherProgram(u"kept");
  ASSERT_EQ(TranslateRequests(), 1u);
  ASSERT_TRUE(win::testing::SetClipboardTextFromPasswordManager(u"hunter2 secret"));
  win::testing::PumpMessages();
  EXPECT_EQ(Source(), u"kept");
  EXPECT_EQ(Translation(), u"KEPT");
  EXPECT_EQ(TranslateRequests(), 1u);
  EXPECT_EQ(ClipboardText(), u"hunter2 secret");

  CopyInOtherProgram(u"next");
  EXPECT_EQ(TranslateRequests(), 2u);
  EXPECT_EQ(Translation(), u"NEXT");
}

TEST_F(ClipboardTest, MonitoringOffAndOnAgainKeepsOneProcedure) {
  FormMian& form = StartMonitoring();
  SaveSetting(core::kSetupSection, core::kOptionsKey, u"17|22|1|1|15|0|1");
  form.loadSetup();
  CopyInOtherProgram(u"ignored");
  EXPECT_EQ(TranslateRequests(), 0u);
  EXPECT_NE(Source(), u"ignored");
  // Joining the chain again hears of the clipboard's text at once, as every new viewer does.
  SaveSetting(core::kSetupSection, core::kOptionsKey, u"17|22|1|1|15|1|1");
  form.loadSetup();
  EXPECT_EQ(TranslateRequests(), 1u);
  EXPECT_EQ(Translation(), u"IGNORED");
  form.loadSetup();
  EXPECT_EQ(TranslateRequests(), 1u);
  CopyInOtherProgram(u"again");
  EXPECT_EQ(TranslateRequests(), 2u);
  EXPECT_EQ(Translation(), u"AGAIN");
}

TEST_F(ClipboardTest, OfflineCopySaysSoOnceWithoutAnOwner) {
  StartMonitoring();
  win::testing::SetOnlineState(false);
  CopyInOtherProgram(u"offline text");
  EXPECT_EQ(Source(), u"offline text");
  EXPECT_EQ(TranslateRequests(), 0u);
  const auto boxes = win::testing::ShownMessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].request.owner, nullptr);
  EXPECT_EQ(boxes[0].request.text, UiText(102));
}

// A viewer that joined the chain before the translator.
struct CountingViewer {
  static inline int changes = 0;
  static win::LRESULT Procedure(win::HWND hwnd, win::UINT msg, win::WPARAM wparam,
                                win::LPARAM lparam) {
    if (msg == win::WM_DRAWCLIPBOARD)
      ++changes;
    return win::DefWindowProcW(hwnd, msg, wparam, lparam);
  }
  static win::HWND Create() {
    changes = 0;
    win::WNDCLASSW wc{};
    wc.lpfnWndProc = &Procedure;
    wc.lpszClassName = u"CountingViewer";
    win::RegisterClassW(&wc);
    return win::CreateWindowExW(0, u"CountingViewer", u"", 0, 0, 0, 10, 10, nullptr, nullptr,
                                nullptr, nullptr);
  }
};

TEST_F(ClipboardTest, ChangesGoOnToTheNextViewerUntilItLeaves) {
  const win::HWND other = CountingViewer::Create();
  ASSERT_EQ(win::SetClipboardViewer(other), nullptr);
  FormMian& form = StartMonitoring();
  EXPECT_EQ(form.ClipboardMonitor().NextViewer(), other);
  CountingViewer::changes = 0;
  CopyInOtherProgram(u"first");
  EXPECT_EQ(CountingViewer::changes, 1);
  win::ChangeClipboardChain(other, nullptr);
  EXPECT_EQ(form.ClipboardMonitor().NextViewer(), nullptr);
  CopyInOtherProgram(u"second");
  EXPECT_EQ(CountingViewer::changes, 1);
  EXPECT_EQ(Translation(), u"SECOND");
}

}  // namespace
}  // namespace app::testing
