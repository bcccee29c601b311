#include <gmock/gmock.h>

#include <csignal>
#include <cstdio>
#include <fstream>

#include "platform/dialogs/dialogs_testing.h"
#include "platform/dialogs/file_dialog.h"
#include "platform/dialogs/message_box.h"
#include "platform/system/code_pages.h"
#include "platform/window/termination_signals.h"
#include "tests/platform/backend/x11/x11_bus_fixture.h"
#include "tests/support/dbus/file_chooser_portal_stand_in.h"
#include "tests/support/scoped_temp_dir.h"

namespace win::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::Pair;

// Pairs of label and patterns, each ended by a null. The literal's implicit terminator, after the
// last written one, forms the empty string that ends the list.
constexpr char16_t kFilter[] = u"Text (*.TXT)\0*.txt;*.log\0All files\0*.*\0";

class X11FileChooserTest : public X11BusTest {
 protected:
  void SetUp() override {
    X11BusTest::SetUp();
    // A skip or fatal failure in the base returns only from that call, so it is checked again
    // before a window is made.
    if (IsSkipped() || HasFatalFailure())
      return;
    owner_ = CreateShown(u"Owner", {100, 100, 500, 400}, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    // A name with a blank and a letter outside ASCII, as the chooser's address escapes them.
    file_ = temp_.File("my notes \xC3\xA9.txt");
    // The temporary stream is closed at the end of the statement, so the file is complete on disk
    // before the dialog looks for it.
    std::ofstream(file_) << "text";
  }
  void TearDown() override {
    portal_.reset();
    X11BusTest::TearDown();
  }

  // portal_ is null until this has run, so it comes before AnswerWith or AnswerCancel.
  void StartPortal() {
    portal_ = std::make_unique<lingvaro::testing::FileChooserPortalStandIn>(BusAddress());
    ASSERT_TRUE(portal_->Start());
  }
  // Escapes blanks and bytes from 0x80 up: "my notes é.txt" ends as "my%20notes%20%C3%A9.txt".
  // Other characters pass as they are, so the path must hold none that need escaping, such as '%'.
  std::string FileUri() const {
    std::string uri = "file://";
    // Unsigned, because a signed char would be negative for bytes from 0x80 up and fail the
    // comparison below.
    for (unsigned char c : file_) {
      if (c == ' ' || c >= 0x80) {
        char escaped[4];
        std::snprintf(escaped, sizeof escaped, "%%%02X", c);
        uri += escaped;
      } else {
        uri += static_cast<char>(c);
      }
    }
    return uri;
  }
  // The record points at buffer_: what it holds before the call is the name offered, and the
  // dialog's result is read from it afterwards.
  OPENFILENAMEW Record(DWORD flags) {
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = owner_;
    ofn.lpstrFilter = kFilter;
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = buffer_;
    // Counted in characters, not bytes.
    ofn.nMaxFile = sizeof buffer_ / sizeof buffer_[0];
    ofn.lpstrTitle = u"Open a text";
    ofn.Flags = flags;
    return ofn;
  }

  HWND owner_ = nullptr;
  test_support::ScopedTempDir temp_;
  std::string file_;
  WCHAR buffer_[520] = {};
  std::unique_ptr<lingvaro::testing::FileChooserPortalStandIn> portal_;
};

TEST_F(X11FileChooserTest, OpenAsksThePortalAndTakesTheDecodedPathAndFilter) {
  StartPortal();
  portal_->AnswerWith({FileUri()}, "All files");
  OPENFILENAMEW ofn = Record(OFN_FILEMUSTEXIST);
  ASSERT_TRUE(GetOpenFileNameW(&ofn));
  EXPECT_EQ(std::u16string(buffer_), MultiByteToWide(file_, CP_UTF8));
  // The index counts from 1: it went in as 1, and the answer names the second pair.
  EXPECT_EQ(ofn.nFilterIndex, 2u) << "the filter the user chose last";

  auto requests = portal_->requests();
  ASSERT_EQ(requests.size(), 1u);
  const auto& request = requests[0];
  EXPECT_EQ(request.method, "OpenFile");
  EXPECT_EQ(request.title, "Open a text");
  char parent[32];
  // The portal takes an X11 parent as "x11:" and the window's id in hexadecimal.
  std::snprintf(parent, sizeof parent, "x11:%lx", XWindowOf(owner_));
  EXPECT_EQ(request.parent_window, parent);
  EXPECT_TRUE(request.modal);
  EXPECT_FALSE(request.multiple);
  using Globs = std::vector<std::string>;
  // Windows patterns ignore case and portal globs do not, so each letter becomes a set of both
  // cases. "*.*" also matches names without a dot on Windows, hence the plain "*".
  EXPECT_THAT(request.filters,
              ElementsAre(Pair("Text (*.TXT)", Globs{"*.[tT][xX][tT]", "*.[lL][oO][gG]"}),
                          Pair("All files", Globs{"*"})));
  EXPECT_EQ(request.current_filter, "Text (*.TXT)");
}

TEST_F(X11FileChooserTest, SaveOffersTheNameAndFolderAndAddsTheDefaultExtension) {
  StartPortal();
  const std::string chosen = temp_.File("result");
  portal_->AnswerWith({"file://" + chosen});
  std::u16string offered = MultiByteToWide(temp_.File("Lingvaro.txt"), CP_UTF8);
  // The extra character is the terminating null. The full path offered here should reach the
  // portal split into folder and name.
  std::char_traits<char16_t>::copy(buffer_, offered.c_str(), offered.size() + 1);
  OPENFILENAMEW ofn = Record(OFN_OVERWRITEPROMPT);
  ofn.lpstrDefExt = u"txt";
  ASSERT_TRUE(GetSaveFileNameW(&ofn));
  EXPECT_EQ(std::u16string(buffer_), MultiByteToWide(chosen + ".txt", CP_UTF8));
  auto requests = portal_->requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "SaveFile");
  EXPECT_EQ(requests[0].current_name, "Lingvaro.txt");
  EXPECT_EQ(requests[0].current_folder, temp_.path().string());
}

// The chooser asks about the name the user gave it; when the default extension makes that the
// name of an existing file, the layer asks before the file is replaced.
struct ExtendedNameCase {
  // Becomes part of the test's name, so it may hold only letters, digits and underscores.
  const char* name;
  const char* typed;              // the name the user gave the chooser
  std::optional<int> box_answer;  // the answer to the question, none when none is asked
  const char* chosen;             // the file the dialog returns, none when it was cancelled
};
void PrintTo(const ExtendedNameCase& c, std::ostream* os) {
  *os << c.name;
}

class X11FileChooserReplaceTest : public X11FileChooserTest,
                                  public ::testing::WithParamInterface<ExtendedNameCase> {};

// With result.txt on disk, "result" is extended to an existing name and brings up one box.
// "result.txt" is taken without a second question, and "other" becomes other.txt, which does not
// exist.
TEST_P(X11FileChooserReplaceTest, AFileNamedByTheDefaultExtensionIsNotReplacedUnasked) {
  const ExtendedNameCase& c = GetParam();
  std::ofstream(temp_.File("result.txt")) << "kept";
  StartPortal();
  portal_->AnswerWith({"file://" + temp_.File(c.typed)});
  // Stands in for the user. Rows that expect no question still answer IDCANCEL, and the count of
  // boxes below reports an unexpected one.
  SetMessageBoxResponder([&](const MessageBoxRequest&) {
    return std::optional<int>(c.box_answer.value_or(IDCANCEL));
  });
  OPENFILENAMEW ofn = Record(OFN_OVERWRITEPROMPT);
  ofn.lpstrDefExt = u"txt";
  EXPECT_EQ(GetSaveFileNameW(&ofn), c.chosen != nullptr);
  // Zero tells a cancelled dialog from one that failed.
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  const auto boxes = ShownMessageBoxes();
  ASSERT_EQ(boxes.size(), c.box_answer ? 1u : 0u);
  if (c.box_answer) {
    EXPECT_EQ(boxes[0].request.text, u"result.txt already exists.\nDo you want to replace it?");
  }
  EXPECT_EQ(std::u16string(buffer_),
            c.chosen ? MultiByteToWide(temp_.File(c.chosen), CP_UTF8) : u"");
  EXPECT_TRUE(IsWindowEnabled(owner_));
}

INSTANTIATE_TEST_SUITE_P(
    Names, X11FileChooserReplaceTest,
    ::testing::Values(ExtendedNameCase{"ExtendedNameReplacedOnYes", "result", IDYES, "result.txt"},
                      ExtendedNameCase{"ExtendedNameKeptOnNo", "result", IDNO, nullptr},
                      ExtendedNameCase{
                          "NameTheChooserAskedAboutIsTaken", "result.txt", {}, "result.txt"},
                      ExtendedNameCase{"NewNameIsTaken", "other", {}, "other.txt"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(X11FileChooserTest, CancellingInThePortalCancelsTheDialog) {
  StartPortal();
  portal_->AnswerCancel();
  OPENFILENAMEW ofn = Record(0);
  EXPECT_FALSE(GetOpenFileNameW(&ofn));
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  EXPECT_EQ(buffer_[0], u'\0');
  EXPECT_TRUE(IsWindowEnabled(owner_));
}

struct ModalWatch {
  HWND owner = nullptr;
  lingvaro::testing::FileChooserPortalStandIn* portal = nullptr;
  int ticks = 0;
  bool owner_was_disabled = false;
};
// OnTick uses this unchecked, so it is set before the timer starts and cleared after the timer is
// killed.
ModalWatch* g_watch = nullptr;

void OnTick(HWND, UINT, UINT_PTR, DWORD) {
  ModalWatch& watch = *g_watch;
  // Equality makes the answer go out once. The owner's state is read first, while the chooser is
  // still open. Since the answer depends on this tick, the dialog can only succeed if timers run
  // during it.
  if (++watch.ticks == 3) {
    watch.owner_was_disabled = !IsWindowEnabled(watch.owner);
    watch.portal->Respond();
  }
}

TEST_F(X11FileChooserTest, WhileTheChooserIsOpenTheOwnerIsDisabledAndTimersRun) {
  StartPortal();
  portal_->AnswerWith({FileUri()}, {}, /*later=*/true);
  ModalWatch watch{owner_, portal_.get()};
  g_watch = &watch;
  SetTimer(owner_, 1, 10, OnTick);
  OPENFILENAMEW ofn = Record(0);
  ASSERT_TRUE(GetOpenFileNameW(&ofn));
  KillTimer(owner_, 1);
  g_watch = nullptr;
  EXPECT_GE(watch.ticks, 3);
  EXPECT_TRUE(watch.owner_was_disabled);
  EXPECT_TRUE(IsWindowEnabled(owner_));
  EXPECT_EQ(std::u16string(buffer_), MultiByteToWide(file_, CP_UTF8));
}

// A termination signal while the chooser is open ends the program: the chooser is given up as a
// cancel (the user's choice, had it come later, would go nowhere) and the program's loop ends.
constexpr int kTicksBeforeTheSignal = 3;
// At 10 ms a tick this is about two seconds: a late answer that ends the dialog if the signal did
// not, so the test fails instead of hanging.
constexpr int kTicksBeforeTheUserChooses = 200;
int g_signal_ticks = 0;
lingvaro::testing::FileChooserPortalStandIn* g_signal_portal = nullptr;

void OnSignalTick(HWND, UINT, UINT_PTR, DWORD) {
  // The handler runs on this thread before raise returns, so the signal arrives while the dialog's
  // loop is dispatching the timer.
  if (++g_signal_ticks == kTicksBeforeTheSignal)
    std::raise(SIGTERM);
  if (g_signal_ticks == kTicksBeforeTheUserChooses)
    g_signal_portal->Respond();
}

TEST_F(X11FileChooserTest, ATerminationSignalCancelsTheOpenChooser) {
  StartPortal();
  portal_->AnswerWith({FileUri()}, {}, /*later=*/true);
  g_signal_ticks = 0;
  g_signal_portal = portal_.get();
  // Keeps the earlier handler, to be put back once the guard's scope has closed. Under the default
  // action alone, SIGTERM would end the test process.
  const auto earlier = std::signal(SIGTERM, SIG_DFL);
  BOOL chosen = TRUE;
  {
    const TerminationSignalsEndSession guard;
    SetTimer(owner_, 1, 10, OnSignalTick);
    OPENFILENAMEW ofn = Record(0);
    chosen = GetOpenFileNameW(&ofn);
    KillTimer(owner_, 1);
  }
  std::signal(SIGTERM, earlier);
  g_signal_portal = nullptr;
  EXPECT_FALSE(chosen);
  // Fewer ticks than the late answer needs shows that the signal, not the portal, ended the
  // chooser.
  EXPECT_LT(g_signal_ticks, kTicksBeforeTheUserChooses) << "the chooser outlived the signal";
  EXPECT_EQ(buffer_[0], u'\0');
  MSG quit{};
  // Removing the message also keeps it from ending a later loop on this thread; its wParam is the
  // exit code.
  ASSERT_TRUE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE))
      << "a quit is left for the program's own loop";
  EXPECT_EQ(quit.wParam, 0u);
}

TEST_F(X11FileChooserTest, WithoutAPortalTheLayerDrawsItsOwnDialog) {
  OPENFILENAMEW ofn = Record(0);  // the bus runs, but no portal is on it
  bool drawn = false;
  // Called from the dialog's loop while GetOpenFileNameW blocks. `drawn` limits it to one
  // WM_CLOSE, which is posted so that the loop handles it after the callback has returned.
  const int idle = AddIdleCallback([&] {
    HWND dialog = FindWindowW(u"LingvaroDialog", nullptr);
    if (!dialog || drawn)
      return false;
    drawn = true;
    PostMessageW(dialog, WM_CLOSE, 0, 0);
    return true;
  });
  EXPECT_FALSE(GetOpenFileNameW(&ofn));
  // The callback refers to the local `drawn`, so it must not outlive this test.
  RemoveIdleCallback(idle);
  EXPECT_TRUE(drawn);
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  EXPECT_TRUE(IsWindowEnabled(owner_));
}

}  // namespace
}  // namespace win::testing
