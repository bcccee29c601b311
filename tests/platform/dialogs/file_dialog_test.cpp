/*
 * Tests the open and save file dialogs through their Win32 entry points, with no real user. The
 * fixture fills an OPENFILENAMEW whose buffers it owns, and a responder set before the call plays
 * the user: it receives the request built from the record and returns a choice, a cancel, a
 * failure or no answer yet. The tests then check what was written back to the record, the extended
 * error and the log of shown dialogs. A refused choice makes the dialog ask again with the reason
 * in the request, so one call can reach the responder several times.
 */
#include "platform/dialogs/file_dialog.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/dialogs/common_dialog_backend.h"
#include "platform/dialogs/common_dialogs_testing.h"
#include "platform/dialogs/dialogs_testing.h"
#include "platform/dialogs/message_box.h"
#include "platform/testing/layer_test.h"
#include "platform/window/window.h"
#include "tests/support/scoped_temp_dir.h"

namespace win {
namespace {

using namespace std::string_literals;

// Turns each char into one char16_t, which is right for ASCII only. The test folder's path goes
// through here too, so it has to be ASCII.
std::u16string Widen(const std::string& ascii) {
  return {ascii.begin(), ascii.end()};
}
std::string Narrow(const std::u16string& ascii) {
  return {ascii.begin(), ascii.end()};
}

// Counts the WM_TIMER messages that reach the owner. It is global because a window procedure has
// no access to the fixture, so SetUp has to reset it for each test.
int g_ticks = 0;

LRESULT OwnerProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_TIMER)
    ++g_ticks;
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

// Holds a valid record with room for 520 characters of path and 260 of title. A test adjusts ofn_,
// says how the user answers, calls the dialog and reads the buffers back.
class FileDialogTest : public testing::LayerTest {
 protected:
  void SetUp() override {
    LayerTest::SetUp();
    g_ticks = 0;
    WNDCLASSW wc{};
    wc.lpfnWndProc = OwnerProc;
    wc.lpszClassName = u"FileDialogOwner";
    RegisterClassW(&wc);
    owner_ = CreateWindowExW(0, u"FileDialogOwner", u"Lingvaro", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                             0, 0, 200, 100, nullptr, nullptr, nullptr, nullptr);
    // Filled with NULs, so the dialog starts without a file name. ofn_ keeps pointers into both
    // strings, so they must not be resized after this.
    file_.assign(520, u'\0');
    title_.assign(260, u'\0');
    ofn_.lStructSize = sizeof(OPENFILENAMEW);
    ofn_.hwndOwner = owner_;
    ofn_.lpstrFile = file_.data();
    // Counted in characters, not bytes.
    ofn_.nMaxFile = static_cast<DWORD>(file_.size());
    ofn_.lpstrFileTitle = title_.data();
    ofn_.nMaxFileTitle = static_cast<DWORD>(title_.size());
  }

  // Creates a file in the test folder and returns its full path.
  std::u16string MakeFile(const std::string& name) const {
    // The temporary stream is closed at the end of this statement, so the file is complete on disk
    // before a dialog looks for it.
    std::ofstream(dir_.File(name)) << "x";
    return Widen(dir_.File(name));
  }

  // Gives the same answer every time it is asked. If the dialog refuses that answer, it is offered
  // again unchanged.
  void Answer(FileDialogAnswer answer) {
    testing::SetFileDialogResponder(
        [answer](const FileDialogRequest&) { return std::optional<FileDialogAnswer>(answer); });
  }

  // Stops at the first NUL. A result with several files holds NULs between the names and has to be
  // read from file_ itself.
  std::u16string FileText() const { return file_.c_str(); }

  HWND owner_ = nullptr;
  std::u16string file_;
  std::u16string title_;
  OPENFILENAMEW ofn_{};
  test_support::ScopedTempDir dir_;
};

TEST_F(FileDialogTest, WithoutResponderOrDisplayTheDialogIsCancelled) {
  file_[0] = u'k';
  EXPECT_FALSE(GetOpenFileNameW(&ofn_));
  // FALSE with an error of 0 means a cancel; a real failure leaves a code here.
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  EXPECT_EQ(FileText(), u"k");
  ASSERT_EQ(testing::ShownFileDialogs().size(), 1u);
  EXPECT_FALSE(testing::ShownFileDialogs()[0].result);
}

TEST_F(FileDialogTest, ResponderSeesTheDialogWhileTheOwnerIsDisabled) {
  // The s suffix keeps the NULs inside the literal; a plain char16_t pointer would end at the
  // first one. The list is pairs of description and pattern, and Odd is followed by an empty
  // pattern.
  const std::u16string filter = u"Text (*.TXT;*.ini)\0*.TXT;*.ini\0All (*.*)\0*.*\0Odd\0\0"s;
  ofn_.lpstrFilter = filter.c_str();
  // Counted from 1, so 2 is the All filter, which is filters[1] in the request.
  ofn_.nFilterIndex = 2;
  ofn_.lpstrInitialDir = u"/home/user/";
  ofn_.lpstrTitle = u"Open...";
  ofn_.lpstrDefExt = u"txt";
  ofn_.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;
  std::u16string(u"start.txt").copy(file_.data(), 9);

  FileDialogRequest seen;
  BOOL owner_enabled = TRUE;
  // The responder runs inside GetOpenFileNameW, so it can see that the owner is disabled while the
  // dialog is up.
  testing::SetFileDialogResponder([&](const FileDialogRequest& request) {
    seen = request;
    owner_enabled = IsWindowEnabled(owner_);
    return std::optional(FileDialogAnswer::Cancel());
  });
  EXPECT_FALSE(GetOpenFileNameW(&ofn_));

  EXPECT_EQ(seen.kind, FileDialogRequest::Kind::kOpen);
  EXPECT_EQ(seen.owner, owner_);
  EXPECT_EQ(seen.title, u"Open...");
  ASSERT_EQ(seen.filters.size(), 2u);  // a description without a pattern is left out
  EXPECT_EQ(seen.filters[0].description, u"Text (*.TXT;*.ini)");
  EXPECT_EQ(seen.filters[0].pattern, u"*.TXT;*.ini");
  EXPECT_EQ(seen.filters[1].pattern, u"*.*");
  EXPECT_EQ(seen.filter_index, 2u);
  EXPECT_EQ(seen.initial_dir, u"/home/user/");
  EXPECT_EQ(seen.initial_file, u"start.txt");
  EXPECT_EQ(seen.default_ext, u"txt");
  EXPECT_EQ(seen.flags, OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST);
  EXPECT_EQ(seen.max_file, 520u);
  EXPECT_FALSE(owner_enabled);
  EXPECT_TRUE(IsWindowEnabled(owner_));
}

TEST_F(FileDialogTest, DefaultTitlesAndFilterIndex) {
  // Each string ends with its own NUL, and the one that c_str() adds after the last of them closes
  // the list.
  const std::u16string filter = u"A\0*.a\0B\0*.b\0"s;
  ofn_.lpstrFilter = filter.c_str();
  ofn_.nFilterIndex = 7;  // out of range: the first filter
  Answer(FileDialogAnswer::Cancel());
  GetOpenFileNameW(&ofn_);
  GetSaveFileNameW(&ofn_);
  const auto shown = testing::ShownFileDialogs();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].request.title, u"Open");
  EXPECT_EQ(shown[1].request.title, u"Save As");
  EXPECT_EQ(shown[1].request.kind, FileDialogRequest::Kind::kSave);
  EXPECT_EQ(shown[0].request.filter_index, 1u);
}

TEST_F(FileDialogTest, ChosenFileFillsPathOffsetsTitleAndFilterIndex) {
  const std::u16string filter = u"A\0*.a\0B\0*.b\0"s;
  ofn_.lpstrFilter = filter.c_str();
  ofn_.Flags = OFN_FILEMUSTEXIST;
  const std::u16string path = MakeFile("b.txt");
  // The second argument is the filter the user has switched to, which must come back in
  // nFilterIndex.
  Answer(FileDialogAnswer::Choose(path, 2));

  ASSERT_TRUE(GetOpenFileNameW(&ofn_));
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  EXPECT_EQ(FileText(), path);
  // Both offsets index into the full path. nFileExtension points just past the dot, so the rest of
  // the path is "txt" and not ".txt".
  EXPECT_EQ(path.substr(ofn_.nFileOffset), u"b.txt");
  EXPECT_EQ(path.substr(ofn_.nFileExtension), u"txt");
  EXPECT_EQ(std::u16string(title_.c_str()), u"b.txt");
  EXPECT_EQ(ofn_.nFilterIndex, 2u);
  EXPECT_TRUE(testing::ShownFileDialogs().at(0).result);
}

// One name the user enters and what the record should hold afterwards. A null default_ext means
// that nothing is appended.
struct NameCase {
  std::u16string chosen;
  const char16_t* default_ext;
  std::u16string path;
  std::u16string extension;  // what nFileExtension points at
  // Set for a name that ends in a dot, where nFileExtension is 0. A name with no dot gives the
  // position of the closing NUL instead: 4 for "/a/b".
  bool extension_zero;
  // Whether OFN_EXTENSIONDIFFERENT comes back set: the name has its own extension and it isn't the
  // default one. Case doesn't count, so TXT matches txt.
  bool extension_different;
};

TEST_F(FileDialogTest, DefaultExtensionAndExtensionOffsets) {
  // The default extension is added only if the file name itself has none. A dot in a folder does
  // not count, so "/a.d/b" becomes "/a.d/b.txt", and with several dots the last one starts the
  // extension, as in "gz".
  const NameCase cases[] = {
      {u"/a/b.txt", nullptr, u"/a/b.txt", u"txt", false, false},
      {u"/a/b", nullptr, u"/a/b", u"", false, false},
      {u"/a/b.", nullptr, u"/a/b.", u"", true, false},
      {u"/a/b", u"txt", u"/a/b.txt", u"txt", false, false},
      {u"/a.d/b", u"txt", u"/a.d/b.txt", u"txt", false, false},
      {u"/a/b.TXT", u"txt", u"/a/b.TXT", u"TXT", false, false},
      {u"/a/b.log", u"txt", u"/a/b.log", u"log", false, true},
      {u"/a/b.tar.gz", nullptr, u"/a/b.tar.gz", u"gz", false, false},
  };
  for (const auto& c : cases) {
    ofn_.lpstrDefExt = c.default_ext;
    ofn_.Flags = OFN_EXTENSIONDIFFERENT;  // an output flag: cleared unless it applies
    Answer(FileDialogAnswer::Choose(c.chosen));
    ASSERT_TRUE(GetSaveFileNameW(&ofn_)) << Narrow(c.chosen);
    EXPECT_EQ(FileText(), c.path) << Narrow(c.chosen);
    // For "/a/b.txt" the last slash is at 2, so the file name starts at 3.
    EXPECT_EQ(ofn_.nFileOffset, c.path.rfind(u'/') + 1) << Narrow(c.chosen);
    if (c.extension_zero)
      EXPECT_EQ(ofn_.nFileExtension, 0u) << Narrow(c.chosen);
    else
      EXPECT_EQ(c.path.substr(ofn_.nFileExtension), c.extension) << Narrow(c.chosen);
    EXPECT_EQ((ofn_.Flags & OFN_EXTENSIONDIFFERENT) != 0, c.extension_different)
        << Narrow(c.chosen);
  }
}

TEST_F(FileDialogTest, BufferTooSmallLeavesTheNeededSize) {
  const std::u16string path = u"/folder/name.txt";  // 16 characters and the NUL
  Answer(FileDialogAnswer::Choose(path));
  ofn_.nMaxFile = 16;
  EXPECT_FALSE(GetSaveFileNameW(&ofn_));
  EXPECT_EQ(CommDlgExtendedError(), FNERR_BUFFERTOOSMALL);
  // The first character of the buffer holds the size needed, NUL included, as a number and not as
  // text.
  EXPECT_EQ(file_[0], 17);
  EXPECT_EQ(testing::ShownFileDialogs().at(0).error, FNERR_BUFFERTOOSMALL);

  // Exactly enough: 16 characters and the NUL.
  ofn_.nMaxFile = 17;
  ASSERT_TRUE(GetSaveFileNameW(&ofn_));
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  EXPECT_EQ(FileText(), path);
}

TEST_F(FileDialogTest, CancelAndDialogFailures) {
  struct Case {
    FileDialogAnswer answer;
    DWORD error;
  };
  const Case cases[] = {
      {FileDialogAnswer::Cancel(), 0},
      {FileDialogAnswer::Fail(CDERR_NOHOOK), CDERR_NOHOOK},
      {FileDialogAnswer::Fail(FNERR_INVALIDFILENAME), FNERR_INVALIDFILENAME},
  };
  for (const auto& c : cases) {
    // Leaves an old error behind, so the cancel case proves that the dialog clears it and doesn't
    // just leave it at 0.
    detail::SetCommDlgExtendedError(12345);
    Answer(c.answer);
    EXPECT_FALSE(GetOpenFileNameW(&ofn_));
    EXPECT_EQ(CommDlgExtendedError(), c.error);
    EXPECT_EQ(FileText(), u"");
  }
}

// Each of these records is refused before the user is asked, so the responder's counter must still
// be 0 at the end.
TEST_F(FileDialogTest, RecordsThatCannotBeShownFailWithoutAsking) {
  struct Case {
    const char* what;
    void (*spoil)(OPENFILENAMEW&);
    DWORD error;
  };
  const Case cases[] = {
      {"size 0", [](OPENFILENAMEW& o) { o.lStructSize = 0; }, CDERR_STRUCTSIZE},
      {"size + 1", [](OPENFILENAMEW& o) { o.lStructSize = sizeof(OPENFILENAMEW) + 1; },
       CDERR_STRUCTSIZE},
      {"no buffer", [](OPENFILENAMEW& o) { o.lpstrFile = nullptr; }, CDERR_INITIALIZATION},
      {"no buffer size", [](OPENFILENAMEW& o) { o.nMaxFile = 0; }, CDERR_INITIALIZATION},
      {"hook flag without hook", [](OPENFILENAMEW& o) { o.Flags = OFN_ENABLEHOOK; }, CDERR_NOHOOK},
      {"template flag without instance", [](OPENFILENAMEW& o) { o.Flags = OFN_ENABLETEMPLATE; },
       CDERR_NOHINSTANCE},
  };
  int asked = 0;
  testing::SetFileDialogResponder([&](const FileDialogRequest&) {
    ++asked;
    return std::optional(FileDialogAnswer::Cancel());
  });
  for (const auto& c : cases) {
    // A fresh copy for each case, so that one spoiled field doesn't carry over into the next.
    OPENFILENAMEW ofn = ofn_;
    c.spoil(ofn);
    EXPECT_FALSE(GetOpenFileNameW(&ofn)) << c.what;
    EXPECT_EQ(CommDlgExtendedError(), c.error) << c.what;
  }
  // ofn_ is otherwise still valid, but its hwndOwner now names a window that no longer exists.
  DestroyWindow(owner_);
  EXPECT_FALSE(GetSaveFileNameW(&ofn_));
  EXPECT_EQ(CommDlgExtendedError(), CDERR_DIALOGFAILURE);
  EXPECT_EQ(asked, 0);
  EXPECT_FALSE(GetOpenFileNameW(nullptr));
}

TEST_F(FileDialogTest, TheShortRecordSizeIsAccepted) {
  // The size of the record without the fields later added at its end. Callers that use the shorter
  // layout pass it.
  ofn_.lStructSize = OPENFILENAME_SIZE_VERSION_400W;
  Answer(FileDialogAnswer::Choose(u"/x.txt"));
  EXPECT_TRUE(GetSaveFileNameW(&ofn_));
}

TEST_F(FileDialogTest, AMissingFileKeepsTheDialogOpenWithTheReason) {
  ofn_.Flags = OFN_FILEMUSTEXIST;
  const std::u16string existing = MakeFile("there.txt");
  const std::u16string missing = Widen(dir_.File("gone.txt"));
  std::vector<std::u16string> problems;
  testing::SetFileDialogResponder([&](const FileDialogRequest& request) {
    problems.push_back(request.problem);
    // The first request has no problem yet and gets the missing file. The second carries the
    // reason for the refusal and gets the existing one, which ends the dialog.
    return std::optional(FileDialogAnswer::Choose(request.problem.empty() ? missing : existing));
  });
  ASSERT_TRUE(GetOpenFileNameW(&ofn_));
  EXPECT_EQ(FileText(), existing);
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_NE(problems[1].find(u"File not found."), std::u16string::npos);
  // Asking twice still counts as one dialog: the log's single entry has its asked count raised to
  // 2.
  EXPECT_EQ(testing::ShownFileDialogs().at(0).request.asked, 2);
}

// The responder plays the user typing a name: an existing file in a save dialog with
// OFN_OVERWRITEPROMPT is first put to the user; No keeps the dialog open with the reason.
TEST_F(FileDialogTest, SavingOverAnExistingFileAsksTheUserFirst) {
  ofn_.Flags = OFN_OVERWRITEPROMPT;
  ofn_.lpstrTitle = u"Save Results";
  const std::u16string existing = MakeFile("results.txt");
  std::vector<std::u16string> problems;
  testing::SetFileDialogResponder([&](const FileDialogRequest& request) {
    problems.push_back(request.problem);
    return std::optional(FileDialogAnswer::Choose(existing));
  });
  // Used up from the front, one for each box. No sends the dialog back to the responder, which
  // picks the same file again, and Yes to the second box accepts it.
  std::vector<int> answers{IDNO, IDYES};
  testing::SetMessageBoxResponder([&](const testing::MessageBoxRequest&) {
    const int answer = answers.front();
    answers.erase(answers.begin());
    return std::optional<int>(answer);
  });
  ASSERT_TRUE(GetSaveFileNameW(&ofn_));
  EXPECT_EQ(FileText(), existing);
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_EQ(problems[1], u"The file was not replaced.");
  const auto boxes = testing::ShownMessageBoxes();
  ASSERT_EQ(boxes.size(), 2u);
  // The question names the file without its folder, and the box takes its caption from the
  // dialog's title.
  EXPECT_EQ(boxes[0].request.text, u"results.txt already exists.\nDo you want to replace it?");
  EXPECT_EQ(boxes[0].request.caption, u"Save Results");
  // MB_DEFBUTTON2 makes No the default, so pressing Enter without reading does not replace the
  // file.
  EXPECT_EQ(boxes[0].request.type, static_cast<UINT>(MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2));
}

TEST_F(FileDialogTest, NothingIsAskedForANewFileOrWithoutTheFlag) {
  const std::u16string existing = MakeFile("results.txt");
  Answer(FileDialogAnswer::Choose(existing));
  ASSERT_TRUE(GetSaveFileNameW(&ofn_));  // no OFN_OVERWRITEPROMPT
  // Set again before each call, since Flags is also an output: the dialog changes
  // OFN_EXTENSIONDIFFERENT in it.
  ofn_.Flags = OFN_OVERWRITEPROMPT;
  Answer(FileDialogAnswer::Choose(Widen(dir_.File("new.txt"))));
  ASSERT_TRUE(GetSaveFileNameW(&ofn_));
  ofn_.Flags = OFN_OVERWRITEPROMPT;
  Answer(FileDialogAnswer::Choose(existing));
  ASSERT_TRUE(GetOpenFileNameW(&ofn_)) << "an open dialog never asks";
  // Checked once at the end, which covers the three calls above.
  EXPECT_TRUE(testing::ShownMessageBoxes().empty());
}

// Answer repeats a path whose folder was never created, so each try is refused. The dialog gives
// up in the end, reports a stall and returns as if cancelled, with the last reason still in the
// logged request.
TEST_F(FileDialogTest, AnAnswerThatIsNeverTakenEndsAsACancelAndAStall) {
  ofn_.Flags = OFN_PATHMUSTEXIST;
  std::string stall;
  testing::SetStallHandler([&](const std::string& why) { stall = why; });
  Answer(FileDialogAnswer::Choose(Widen(dir_.File("no-folder/new.txt"))));
  EXPECT_FALSE(GetSaveFileNameW(&ofn_));
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  EXPECT_FALSE(stall.empty());
  EXPECT_NE(testing::ShownFileDialogs().at(0).request.problem.find(u"Path does not exist."),
            std::u16string::npos);
}

TEST_F(FileDialogTest, SeveralFilesComeBackAsFolderAndNames) {
  ofn_.Flags = OFN_ALLOWMULTISELECT | OFN_EXPLORER | OFN_FILEMUSTEXIST;
  const std::u16string a = MakeFile("a.txt");
  const std::u16string b = MakeFile("b.log");
  Answer(FileDialogAnswer::ChooseSeveral({a, b}));
  ASSERT_TRUE(GetOpenFileNameW(&ofn_));
  const std::u16string folder = Widen(dir_.path().string());
  // The folder comes first, then the names without their path, each ended by a NUL, and one more
  // NUL closes the list.
  const std::u16string expected = folder + u'\0' + u"a.txt" + u'\0' + u"b.log" + u'\0' + u'\0';
  EXPECT_EQ(file_.substr(0, expected.size()), expected);
  // Points at the first name, just past the folder and its NUL.
  EXPECT_EQ(ofn_.nFileOffset, folder.size() + 1);
  // With several names there is no single extension to point at.
  EXPECT_EQ(ofn_.nFileExtension, 0u);
}

TEST_F(FileDialogTest, TimersKeepRunningWhileTheDialogIsOpen) {
  ASSERT_NE(SetTimer(owner_, 1, 100, nullptr), 0u);
  // No value means that the user hasn't answered yet. The dialog keeps handling messages and asks
  // again, which is how the owner's timer can reach three ticks. The return type is spelled out
  // because the two return statements have different types.
  testing::SetFileDialogResponder([](const FileDialogRequest&) -> std::optional<FileDialogAnswer> {
    if (g_ticks < 3)
      return std::nullopt;
    return FileDialogAnswer::Choose(u"/after/ticks.txt");
  });
  ASSERT_TRUE(GetSaveFileNameW(&ofn_));
  EXPECT_EQ(g_ticks, 3);
  EXPECT_EQ(FileText(), u"/after/ticks.txt");
}

// A display backend that chooses one file and counts its dialogs.
class FakeDisplayDialogs : public detail::CommonDialogBackend {
 public:
  FileDialogAnswer RunFileDialog(const FileDialogRequest& request) override {
    ++file_dialogs;
    last_title = request.title;
    return FileDialogAnswer::Choose(u"/shown/by/display.txt");
  }
  // Answers with a cancel and is not counted, as these tests open file dialogs only.
  FontDialogAnswer RunFontDialog(const FontDialogRequest&) override {
    return FontDialogAnswer::Cancel();
  }
  int file_dialogs = 0;
  std::u16string last_title;
};

TEST_F(FileDialogTest, ADisplayBackendAnswersWhenNoResponderIsSet) {
  FakeDisplayDialogs display;
  detail::SetCommonDialogBackend(&display);
  ofn_.lpstrTitle = u"Save Results";
  const BOOL by_display = GetSaveFileNameW(&ofn_);
  // Copied now, because the second call writes its own path into the same buffer.
  const std::u16string chosen = FileText();
  Answer(FileDialogAnswer::Choose(u"/from/responder.txt"));
  const BOOL by_responder = GetSaveFileNameW(&ofn_);
  // display is a local object and the backend is kept by pointer, so it has to be unset before the
  // test returns.
  detail::SetCommonDialogBackend(nullptr);

  EXPECT_TRUE(by_display);
  EXPECT_EQ(chosen, u"/shown/by/display.txt");
  EXPECT_EQ(display.last_title, u"Save Results");
  EXPECT_TRUE(by_responder);
  EXPECT_EQ(FileText(), u"/from/responder.txt");
  // Still 1 after two calls: once a responder is set it is asked instead of the backend.
  EXPECT_EQ(display.file_dialogs, 1);
}

}  // namespace
}  // namespace win
