/*
 * Exercises cOpenSaveDialog against a scripted file dialog. A test sets properties on the object,
 * installs an answer with Answer, shows the dialog, and then checks the properties read back, the
 * request the dialog received, or the RuntimeError raised. The answer must be in place before
 * ShowOpen or ShowSave is called, and it stays in force until the next Answer. Cancelling is the
 * usual way to look at a request, since it is recorded without any file being chosen.
 */
#include "app/file_dialog/open_save_dialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "framework/runtime_error.h"
#include "platform/dialogs/common_dialogs_testing.h"
#include "platform/testing/layer_test.h"
#include "platform/window/window.h"
#include "tests/support/scoped_temp_dir.h"

namespace app {
namespace {

using win::FileDialogAnswer;
using win::FileDialogRequest;

// Copies byte by byte, so it is right for ASCII only. Paths under the temporary folder go through
// it too.
std::u16string Widen(const std::string& ascii) {
  return {ascii.begin(), ascii.end()};
}

// The owner window is created after the base class has set up the layer, because creating it
// already uses the layer.
class OpenSaveDialogTest : public win::testing::LayerTest {
 protected:
  void SetUp() override {
    LayerTest::SetUp();
    owner_ =
        win::CreateWindowExW(0, u"Static", u"Lingvaro", win::WS_OVERLAPPEDWINDOW | win::WS_VISIBLE,
                             0, 0, 200, 100, nullptr, nullptr, nullptr, nullptr);
  }

  // The lambda holds its own copy of the answer, so it can be called for several dialogs after
  // this function has returned.
  void Answer(FileDialogAnswer answer) {
    win::testing::SetFileDialogResponder(
        [answer](const FileDialogRequest&) { return std::optional<FileDialogAnswer>(answer); });
  }

  // Gives a default request when no dialog was shown, so a test fails on its comparison instead of
  // reading the back of an empty list.
  FileDialogRequest LastRequest() const {
    const auto shown = win::testing::ShownFileDialogs();
    return shown.empty() ? FileDialogRequest{} : shown.back().request;
  }

  // The file really exists afterwards: the temporary stream is closed at the end of its statement,
  // before the path is returned. A folder named in `name` must be there already.
  std::u16string MakeFile(const std::string& name) const {
    std::ofstream(dir_.File(name)) << "x";
    return Widen(dir_.File(name));
  }

  win::HWND owner_ = nullptr;
  test_support::ScopedTempDir dir_;
};

// The sizes read as their defaults, 520 and 260, even before a name has been set.
TEST_F(OpenSaveDialogTest, AFreshObjectStartsEmptyWithDefaultSizes) {
  cOpenSaveDialog dialog;
  EXPECT_EQ(dialog.MaxFileSize(), 520);
  EXPECT_EQ(dialog.MaxFileTitleSize(), 260);
  EXPECT_EQ(dialog.FileName(), u"");
  EXPECT_EQ(dialog.FilePath(), u"");
  EXPECT_EQ(dialog.FileExtension(), u"");
  EXPECT_EQ(dialog.Filter(), u"");
  EXPECT_EQ(dialog.FilterIndex(), 0);
  EXPECT_EQ(dialog.Flags(), 0);
  EXPECT_FALSE(dialog.CancelError());
  EXPECT_EQ(dialog.MinimumBufferSizeRequired(), 0);
}

// 0x1400 is 0x1000 plus 0x0400, and the 0x0400 bit is not kept, so 0x1000 reads back. A negative
// value changes nothing, which leaves that 0x1000 in place.
TEST_F(OpenSaveDialogTest, FlagsDropTheExtensionAnswerAndIgnoreNegatives) {
  cOpenSaveDialog dialog;
  dialog.SetFlags(4096);
  EXPECT_EQ(dialog.Flags(), 4096);
  dialog.SetFlags(0x1400);
  EXPECT_EQ(dialog.Flags(), 0x1000);
  dialog.SetFlags(-1);
  EXPECT_EQ(dialog.Flags(), 0x1000);
}

// `flags` is what the caller sets, `open` picks the dialog, and `shown` is what the dialog must
// receive.
struct ShownFlagsCase {
  std::int32_t flags;
  bool open;
  win::DWORD shown;
};

// The same flags are adapted to the dialog being shown: 0x1000 reaches the open dialog as 0x1800
// but the save dialog as 0. The adapting must work on a copy, or showing one kind of dialog would
// spoil the flags for the next.
TEST_F(OpenSaveDialogTest, EachDialogGetsTheFlagsThatFitIt) {
  const ShownFlagsCase cases[] = {
      {0x1000, true, 0x1800},   // a file that must exist needs its folder too
      {0x1000, false, 0},       // a saved file need not exist
      {0x0002, true, 0},        // no overwrite question when opening
      {0x0002, false, 0x0002},  // but when saving
      {0x0804, true, 0x0804},
  };
  Answer(FileDialogAnswer::Cancel());
  for (const auto& c : cases) {
    cOpenSaveDialog dialog;
    dialog.SetFlags(c.flags);
    c.open ? dialog.ShowOpen(owner_) : dialog.ShowSave(owner_);
    EXPECT_EQ(LastRequest().flags, c.shown) << c.flags << " " << c.open;
    EXPECT_EQ(dialog.Flags(), c.flags);  // the object's own flags stay as set
  }
}

// The filter text is split at its bars and taken in pairs, so four parts make two filters of
// description and pattern. The folder arrives with a final slash that the caller did not give, and
// the buffer size is the default because none was set.
TEST_F(OpenSaveDialogTest, SettingsReachTheDialog) {
  cOpenSaveDialog dialog;
  dialog.SetFilter(u"Text (*.TXT;*.ini;*.inf;*.log)|*.TXT;*.ini;*.inf;*.log|All (*.*)|*.*");
  dialog.SetDialogTitle(u"Open...");
  dialog.SetDefaultExt(u"txt");
  dialog.SetInitDir(u"/home/user");
  dialog.SetFilterIndex(2);
  Answer(FileDialogAnswer::Cancel());
  EXPECT_FALSE(dialog.ShowOpen(owner_));

  const FileDialogRequest request = LastRequest();
  EXPECT_EQ(request.owner, owner_);
  EXPECT_EQ(request.kind, FileDialogRequest::Kind::kOpen);
  EXPECT_EQ(request.title, u"Open...");
  ASSERT_EQ(request.filters.size(), 2u);
  EXPECT_EQ(request.filters[0].description, u"Text (*.TXT;*.ini;*.inf;*.log)");
  EXPECT_EQ(request.filters[1].pattern, u"*.*");
  EXPECT_EQ(request.filter_index, 2u);
  EXPECT_EQ(request.default_ext, u"txt");
  EXPECT_EQ(request.initial_dir, u"/home/user/");
  EXPECT_EQ(request.max_file, 520u);
}

// The trailing bar closes the last pair. An empty filter stays empty and does not turn into a lone
// bar.
TEST_F(OpenSaveDialogTest, FilterReadsBackWithATrailingBar) {
  cOpenSaveDialog dialog;
  dialog.SetFilter(u"Text|*.txt");
  EXPECT_EQ(dialog.Filter(), u"Text|*.txt|");
  dialog.SetFilter(u"");
  EXPECT_EQ(dialog.Filter(), u"");
}

// The file is created first because flag 4096 asks for one that exists. The folder reads back
// without a final slash, and the filter index of 2 comes from the answer, since the test sets none
// itself.
TEST_F(OpenSaveDialogTest, TheChosenFileGivesNameFolderExtensionAndTitle) {
  std::filesystem::create_directory(dir_.path() / "a");
  const std::u16string folder = Widen((dir_.path() / "a").string());
  const std::u16string path = MakeFile("a/b.txt");
  cOpenSaveDialog dialog;
  dialog.SetFilter(u"Text|*.txt|All|*.*");
  dialog.SetFlags(4096);
  Answer(FileDialogAnswer::Choose(path, 2));
  ASSERT_TRUE(dialog.ShowOpen(owner_));
  EXPECT_EQ(dialog.FileName(), path);
  EXPECT_EQ(dialog.FilePath(), folder);
  EXPECT_EQ(dialog.FileExtension(), u"txt");
  EXPECT_EQ(dialog.FileTitle(), u"b.txt");
  EXPECT_EQ(dialog.FilterIndex(), 2);
}

// Elsewhere the folder loses its final slash. Here that would leave an empty path, so the slash
// has to stay.
TEST_F(OpenSaveDialogTest, AFileInTheRootFolderHasTheRootAsItsPath) {
  cOpenSaveDialog dialog;
  Answer(FileDialogAnswer::Choose(u"/results.txt"));
  ASSERT_TRUE(dialog.ShowSave(owner_));
  EXPECT_EQ(dialog.FileName(), u"/results.txt");
  EXPECT_EQ(dialog.FilePath(), u"/");
  EXPECT_EQ(dialog.FileExtension(), u"txt");
  EXPECT_EQ(dialog.FileTitle(), u"results.txt");
}

// The typed name has no extension, so the default one is added with its dot, and the extension
// property then reports it as well.
TEST_F(OpenSaveDialogTest, TheDefaultExtensionIsAddedToATypedName) {
  cOpenSaveDialog dialog;
  dialog.SetDefaultExt(u"txt");
  Answer(FileDialogAnswer::Choose(u"/home/user/results"));
  ASSERT_TRUE(dialog.ShowSave(owner_));
  EXPECT_EQ(dialog.FileName(), u"/home/user/results.txt");
  EXPECT_EQ(dialog.FileExtension(), u"txt");
}

// The first name has 26 characters and the second 16. The same object takes both, so the last ten
// characters of the first must not show up behind the second.
TEST_F(OpenSaveDialogTest, AShorterNameChosenLaterComesBackWhole) {
  cOpenSaveDialog dialog;
  Answer(FileDialogAnswer::Choose(u"/home/user/a-long-name.txt"));
  ASSERT_TRUE(dialog.ShowSave(owner_));
  Answer(FileDialogAnswer::Choose(u"/home/user/b.txt"));
  ASSERT_TRUE(dialog.ShowSave(owner_));
  EXPECT_EQ(dialog.FileName(), u"/home/user/b.txt");
  EXPECT_EQ(dialog.FileExtension(), u"txt");
}

// Several files come back as the folder and then the bare names, separated by NULs. The expected
// text is joined with single NUL characters because a literal holding them would be cut at the
// first. There is no one extension to report, so it is empty.
TEST_F(OpenSaveDialogTest, SeveralFilesReadAsFolderAndNames) {
  const std::u16string a = MakeFile("a.txt");
  const std::u16string b = MakeFile("b.txt");
  cOpenSaveDialog dialog;
  dialog.SetFlags(win::OFN_ALLOWMULTISELECT | win::OFN_EXPLORER);
  Answer(FileDialogAnswer::ChooseSeveral({a, b}));
  ASSERT_TRUE(dialog.ShowOpen(owner_));
  const std::u16string folder = Widen(dir_.path().string());
  EXPECT_EQ(dialog.FileName(), folder + u'\0' + u"a.txt" + u'\0' + u"b.txt");
  EXPECT_EQ(dialog.FilePath(), folder);
  EXPECT_EQ(dialog.FileExtension(), u"");
}

// Checks a cancel both before any choice and after one. The second must leave the earlier choice
// in place and not clear it.
TEST_F(OpenSaveDialogTest, CancellingWithoutCancelErrorKeepsTheName) {
  cOpenSaveDialog dialog;
  Answer(FileDialogAnswer::Cancel());
  EXPECT_FALSE(dialog.ShowOpen(owner_));
  EXPECT_EQ(dialog.FileName(), u"");

  Answer(FileDialogAnswer::Choose(u"/x/first.txt"));
  ASSERT_TRUE(dialog.ShowSave(owner_));
  Answer(FileDialogAnswer::Cancel());
  EXPECT_FALSE(dialog.ShowSave(owner_));
  EXPECT_EQ(dialog.FileName(), u"/x/first.txt");
}

// With CancelError on, a cancel is an exception and not a false result. The error's source tells
// which of the two dialogs was shown, so both are tried.
TEST_F(OpenSaveDialogTest, CancellingWithCancelErrorRaisesFromTheDialogShown) {
  Answer(FileDialogAnswer::Cancel());
  for (bool open : {true, false}) {
    cOpenSaveDialog dialog;
    dialog.SetCancelError(true);
    try {
      open ? dialog.ShowOpen(owner_) : dialog.ShowSave(owner_);
      ADD_FAILURE() << "no error raised";
    } catch (const framework::RuntimeError& error) {
      EXPECT_EQ(error.Number(), -2147221504);
      EXPECT_EQ(error.Source(), open ? u"Common Dialog Open" : u"Common Dialog Save");
      EXPECT_EQ(error.Description(), u"Cancel was seleted");
    }
  }
}

// An error code the dialog reports and the description expected in the raised error.
struct FailureCase {
  win::DWORD code;
  std::u16string description;
};

// The code becomes the error number unchanged. Codes 6 and 7 share one text, while 11 and 0x2001
// have none of their own and get the general text with the code in decimal, so 0x2001 shows as
// 8193.
TEST_F(OpenSaveDialogTest, DialogFailuresAreRaisedWithTheirNumbersAndTexts) {
  const FailureCase cases[] = {
      {1,
       u"The lStructSize member of the initialization structure for the corresponding common "
       u"dialog box is invalid."},
      {6, u"The common dialog box function failed to find a specified resource."},
      {7, u"The common dialog box function failed to find a specified resource."},
      {11, u"Unknown error code of 11"},
      {12290, u"A file name is invalid."},
      {65535, u"The dialog box could not be created"},
      {0x2001, u"Unknown error code of 8193"},
  };
  for (const auto& c : cases) {
    Answer(FileDialogAnswer::Fail(c.code));
    cOpenSaveDialog dialog;  // CancelError off: failures are raised all the same
    try {
      dialog.ShowSave(owner_);
      ADD_FAILURE() << "no error raised for " << c.code;
    } catch (const framework::RuntimeError& error) {
      EXPECT_EQ(error.Number(), static_cast<std::int32_t>(c.code));
      EXPECT_EQ(error.Source(), u"Common Dialog Save");
      EXPECT_EQ(error.Description(), c.description);
    }
  }
}

// The path needs 24 characters and a NUL, so a buffer of 10 reports a minimum of 25. With a buffer
// of only 4 the property reads -1 in place of a size. In both cases the error is 12291, raised
// although CancelError is off.
TEST_F(OpenSaveDialogTest, ATooSmallBufferTellsTheSizeNeeded) {
  struct Case {
    int size;
    int minimum;
  };
  const std::u16string path = u"/home/user/some-file.txt";  // 24 characters
  for (const Case& c : {Case{10, 25}, Case{4, -1}}) {
    Answer(FileDialogAnswer::Choose(path));
    cOpenSaveDialog dialog;
    dialog.SetMaxFileSize(c.size);
    try {
      dialog.ShowOpen(owner_);
      ADD_FAILURE() << "no error raised";
    } catch (const framework::RuntimeError& error) {
      EXPECT_EQ(error.Number(), 12291);
      EXPECT_EQ(error.Description(),
                u"The PathFileBufferSize is too small for the file name(s) specified by the user.");
    }
    EXPECT_EQ(dialog.MinimumBufferSizeRequired(), c.minimum) << c.size;

    // The minimum belongs to the last dialog shown, so a plain cancel afterwards sets it back to
    // 0.
    Answer(FileDialogAnswer::Cancel());
    dialog.ShowOpen(owner_);
    EXPECT_EQ(dialog.MinimumBufferSizeRequired(), 0);
  }
}

// SetFilePath is read back through InitDir, which shows that it sets the same starting folder. An
// empty folder stays empty; a slash added there would mean the root.
TEST_F(OpenSaveDialogTest, FoldersGetAFinalSeparator) {
  struct Case {
    std::u16string set;
    std::u16string read;
  };
  const Case cases[] = {{u"/a", u"/a/"}, {u"/a/", u"/a/"}, {u"", u""}};
  for (const auto& c : cases) {
    cOpenSaveDialog dialog;
    dialog.SetInitDir(c.set);
    EXPECT_EQ(dialog.InitDir(), c.read);
    cOpenSaveDialog other;
    other.SetFilePath(c.set);
    EXPECT_EQ(other.InitDir(), c.read);
  }
}

// Follows one object through a series of buffer sizes, so the order of the steps matters: each
// expectation rests on the size and name left by the step before.
TEST_F(OpenSaveDialogTest, FileNameLetFitsTheBuffer) {
  cOpenSaveDialog dialog;
  dialog.SetFileName(u"start.txt");  // no size yet: the default buffer
  EXPECT_EQ(dialog.FileName(), u"start.txt");
  EXPECT_EQ(dialog.MaxFileSize(), 520);
  Answer(FileDialogAnswer::Cancel());
  dialog.ShowSave(owner_);
  EXPECT_EQ(LastRequest().initial_file, u"start.txt");

  dialog.SetMaxFileSize(4);  // the name is lost with the old buffer
  EXPECT_EQ(dialog.FileName(), u"");
  dialog.SetFileName(u"abcdef");  // longer than the size: the size grows to the name
  EXPECT_EQ(dialog.MaxFileSize(), 6);
  EXPECT_EQ(dialog.FileName(), u"abcdef");
  // A shorter name in the buffer that held abcdef must read back as just xy, without the old tail.
  dialog.SetFileName(u"xy");
  EXPECT_EQ(dialog.FileName(), u"xy");
  dialog.SetFileName(u"");
  EXPECT_EQ(dialog.FileName(), u"");
  // Zero does not mean an empty buffer; it brings back the default size.
  dialog.SetMaxFileSize(0);
  EXPECT_EQ(dialog.MaxFileSize(), 520);
}

// The title has its own size, 260 by default, and grows in the same way: with a size of 2, setting
// the three characters of abc raises it to 3.
TEST_F(OpenSaveDialogTest, FileTitleLetWorksLikeFileName) {
  cOpenSaveDialog dialog;
  dialog.SetFileTitle(u"title");
  EXPECT_EQ(dialog.FileTitle(), u"title");
  EXPECT_EQ(dialog.MaxFileTitleSize(), 260);
  dialog.SetMaxFileTitleSize(2);
  dialog.SetFileTitle(u"abc");
  EXPECT_EQ(dialog.MaxFileTitleSize(), 3);
  EXPECT_EQ(dialog.FileTitle(), u"abc");
}

// A negative filter index or custom filter size is stored as 0. The earlier 40 shows that the last
// 0 comes from the setter and not from the starting value.
TEST_F(OpenSaveDialogTest, SmallSettersKeepTheirValues) {
  cOpenSaveDialog dialog;
  dialog.SetFilterIndex(-3);
  EXPECT_EQ(dialog.FilterIndex(), 0);
  dialog.SetFlagsEx(win::OFN_EX_NOPLACESBAR);
  EXPECT_EQ(dialog.FlagsEx(), 1);
  dialog.SetCustomHookData(42);
  EXPECT_EQ(dialog.CustomHookData(), 42);
  dialog.SetCustomFilterSize(40);
  EXPECT_EQ(dialog.CustomFilterSize(), 40);
  dialog.SetCustomFilterSize(-1);
  EXPECT_EQ(dialog.CustomFilterSize(), 0);
}

// Changes several settings and chooses a file first, so that Clear has something to undo in each
// property checked below.
TEST_F(OpenSaveDialogTest, ClearReturnsToTheStartingState) {
  cOpenSaveDialog dialog;
  dialog.SetMaxFileSize(1000);
  dialog.SetFilter(u"Text|*.txt");
  dialog.SetFlags(4096);
  dialog.SetCancelError(true);
  dialog.SetDialogTitle(u"Save Results");
  Answer(FileDialogAnswer::Choose(u"/x/y.txt"));
  ASSERT_TRUE(dialog.ShowSave(owner_));

  dialog.Clear();
  EXPECT_EQ(dialog.FileName(), u"");
  EXPECT_EQ(dialog.FilePath(), u"");
  EXPECT_EQ(dialog.Filter(), u"");
  EXPECT_EQ(dialog.Flags(), 0);
  EXPECT_FALSE(dialog.CancelError());
  EXPECT_EQ(dialog.MaxFileSize(), 520);

  // Shows the dialog again to check that the request is back to defaults too: the title set before
  // Clear is replaced by Save As. A CancelError left on would make this call throw.
  Answer(FileDialogAnswer::Cancel());
  EXPECT_FALSE(dialog.ShowSave(owner_));  // no error: CancelError is off again
  const FileDialogRequest request = LastRequest();
  EXPECT_EQ(request.max_file, 520u);
  EXPECT_EQ(request.title, u"Save As");
  EXPECT_TRUE(request.filters.empty());
  EXPECT_EQ(win::CommDlgExtendedError(), 0u);  // the record size was accepted again
}

}  // namespace
}  // namespace app
