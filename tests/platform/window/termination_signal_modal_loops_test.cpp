// A termination signal that comes while a modal loop of the layer runs (a message box, a file
// dialog, the drawn dialogs, a popup menu) ends that loop as well as the session: nobody is left
// to answer the box once the program's windows have unloaded. The loop gives its cancel answer
// and leaves a WM_QUIT with code 0 for the program's own loop; a code the program posts as it
// unloads is kept, and a box opened while it unloads ends at once.
#include <gmock/gmock.h>

#include <csignal>
#include <functional>
#include <optional>
#include <ostream>

#include "platform/controls/menu/menu.h"
#include "platform/dialogs/common_dialogs_testing.h"
#include "platform/dialogs/dialogs.h"
#include "platform/dialogs/dialogs_testing.h"
#include "platform/window/termination_signals.h"
#include "tests/platform/window/recording_window.h"

namespace win::testing {
namespace {

// The clock window's timer keeps every loop turning, as the program's own timers do, so that a
// loop the signal did not end goes on until the test gives up after this many turns.
constexpr UINT_PTR kClockTimer = 0x5347;
constexpr UINT kClockMs = 50;
constexpr int kGiveUpTurns = 200;
constexpr int kGiveUpQuitCode = 99;

struct ModalCase {
  const char* name;
  void (*prepare)();        // responders, drawn dialogs
  bool (*is_open)();        // whether the modal window is open yet
  long (*run)(HWND clock);  // runs the modal loop; returns its answer
  long cancelled;           // the answer of a loop ended without a choice
};

void PrintTo(const ModalCase& modal_case, std::ostream* out) {
  *out << modal_case.name;
}

bool g_responder_asked = false;

void BoxResponderWaits() {
  SetMessageBoxResponder([](const MessageBoxRequest&) -> std::optional<int> {
    g_responder_asked = true;
    return std::nullopt;
  });
}
void FileResponderWaits() {
  SetFileDialogResponder([](const FileDialogRequest&) -> std::optional<FileDialogAnswer> {
    g_responder_asked = true;
    return std::nullopt;
  });
}
void DrawDialogs() {
  UseDrawnCommonDialogs(true);
}
void NothingToPrepare() {}

bool ResponderAsked() {
  return g_responder_asked;
}
bool DrawnDialogShows() {
  const HWND dialog = FindWindowW(u"LingvaroDialog", nullptr);
  return dialog && IsWindowVisible(dialog);
}
bool MenuHasTheMouse() {
  return GetCapture() != nullptr;
}

long OwnerlessBox(HWND) {
  return MessageBoxW(nullptr, u"Not connected", u"Notice", MB_OKCANCEL);
}
long OwnerlessFileDialog(BOOL (*show)(OPENFILENAMEW*)) {
  WCHAR buffer[260] = {};
  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.lpstrFile = buffer;
  ofn.nMaxFile = 260;
  return show(&ofn);
}
long OwnerlessOpenDialog(HWND) {
  return OwnerlessFileDialog(&GetOpenFileNameW);
}
long OwnerlessSaveDialog(HWND) {
  return OwnerlessFileDialog(&GetSaveFileNameW);
}
long FontDialog(HWND clock) {
  LOGFONTW font{};
  CHOOSEFONTW record{};
  record.lStructSize = sizeof record;
  record.hwndOwner = clock;
  record.lpLogFont = &font;
  return ChooseFontW(&record);
}
long PopupMenu(HWND clock) {
  const HMENU menu = CreatePopupMenu();
  AppendMenuW(menu, MF_STRING, 1, u"First");
  AppendMenuW(menu, MF_STRING, 2, u"Second");
  const long chosen = TrackPopupMenuEx(menu, TPM_RETURNCMD, 20, 20, clock, nullptr);
  DestroyMenu(menu);
  return chosen;
}

const ModalCase kModalCases[] = {
    {"OwnerlessMessageBox", &BoxResponderWaits, &ResponderAsked, &OwnerlessBox, IDCANCEL},
    {"FileDialog", &FileResponderWaits, &ResponderAsked, &OwnerlessOpenDialog, FALSE},
    {"DrawnSaveDialog", &DrawDialogs, &DrawnDialogShows, &OwnerlessSaveDialog, FALSE},
    {"DrawnFontDialog", &DrawDialogs, &DrawnDialogShows, &FontDialog, FALSE},
    {"PopupMenu", &NothingToPrepare, &MenuHasTheMouse, &PopupMenu, 0},
};

class SignalModalLoopTest : public RecordingWindowTest,
                            public ::testing::WithParamInterface<ModalCase> {
 protected:
  void SetUp() override {
    RecordingWindowTest::SetUp();
    g_responder_asked = false;
    earlier_ = std::signal(SIGTERM, SIG_DFL);
    clock_ = CreateTopLevel({0, 0, 200, 200});
    SetTimer(clock_, kClockTimer, kClockMs, nullptr);
  }
  void TearDown() override {
    if (idle_)
      RemoveIdleCallback(idle_);
    std::signal(SIGTERM, earlier_);
    RecordingWindowTest::TearDown();
  }

  // Raises SIGTERM once `open` says the modal window is open; gives the loop up (with a WM_QUIT
  // of its own code) when it goes on too long after that.
  void RaiseOnceOpen(bool (*open)()) {
    idle_ = AddIdleCallback([this, open] {
      if (!raised_) {
        if (open())
          raised_ = std::raise(SIGTERM) == 0;
        return false;
      }
      if (++turns_after_ == kGiveUpTurns)
        PostQuitMessage(kGiveUpQuitCode);
      return false;
    });
  }

  // The code of the WM_QUIT waiting for the program's loop, if any.
  static std::optional<WPARAM> WaitingQuit() {
    MSG msg{};
    if (PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) && msg.message == WM_QUIT)
      return msg.wParam;
    return std::nullopt;
  }

  HWND clock_ = nullptr;
  int idle_ = 0;
  bool raised_ = false;
  int turns_after_ = 0;
  void (*earlier_)(int) = nullptr;
};

TEST_P(SignalModalLoopTest, TheSignalEndsTheLoopWithItsCancelAnswer) {
  const TerminationSignalsEndSession guard;
  GetParam().prepare();
  RaiseOnceOpen(GetParam().is_open);
  const long answer = GetParam().run(clock_);
  ASSERT_TRUE(raised_) << "the modal window never opened";
  EXPECT_LT(turns_after_, kGiveUpTurns) << "the loop went on after the signal";
  EXPECT_EQ(answer, GetParam().cancelled);
  EXPECT_EQ(Count(clock_, WM_ENDSESSION), 1) << "the session ended too";
  EXPECT_EQ(WaitingQuit(), std::optional<WPARAM>(0)) << "the program's own loop ends next";
}

INSTANTIATE_TEST_SUITE_P(Loops, SignalModalLoopTest, ::testing::ValuesIn(kModalCases),
                         [](const auto& info) { return info.param.name; });

// A program that posts its own exit code as it unloads keeps that code; a box it opens then
// (nobody is there to answer) ends at once with its cancel answer.
class UnloadingProgramTest : public LayerTest {
 protected:
  static LRESULT Procedure(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
    if (msg != WM_ENDSESSION)
      return DefWindowProcW(hwnd, msg, wparam, lparam);
    box_answer_ = MessageBoxW(nullptr, u"Save your work?", u"Unloading", MB_YESNOCANCEL);
    PostQuitMessage(kOwnQuitCode);
    return 0;
  }

  static constexpr int kOwnQuitCode = 3;
  static inline int box_answer_ = 0;
};

TEST_F(UnloadingProgramTest, KeepsItsQuitCodeAndItsBoxEndsAtOnce) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = &Procedure;
  wc.lpszClassName = u"UnloadingProgram";
  RegisterClassW(&wc);
  const HWND window = CreateWindowExW(0, u"UnloadingProgram", u"", WS_POPUP | WS_VISIBLE, 0, 0, 50,
                                      50, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  SetTimer(window, kClockTimer, kClockMs, nullptr);  // a box left open would wait for ever
  int box_asks = 0;
  SetMessageBoxResponder([&box_asks](const MessageBoxRequest&) -> std::optional<int> {
    if (++box_asks == kGiveUpTurns)
      return IDYES;  // the test gives up: a box nobody can answer stayed open
    return std::nullopt;
  });
  auto earlier = std::signal(SIGINT, SIG_DFL);
  {
    const TerminationSignalsEndSession guard;
    ASSERT_EQ(std::raise(SIGINT), 0);
    MSG msg{};
    ASSERT_EQ(GetMessageW(&msg, nullptr, 0, 0), FALSE) << "the session's end ends the loop";
    EXPECT_EQ(msg.wParam, static_cast<WPARAM>(kOwnQuitCode));
  }
  std::signal(SIGINT, earlier);
  EXPECT_EQ(box_answer_, IDCANCEL);
  EXPECT_LT(box_asks, kGiveUpTurns);
}

}  // namespace
}  // namespace win::testing
