// Open and Save Results end to end: the dialogs answered through the test API, the files on
// disk, the translation from the loopback service.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/command_bar/command_dispatch.h"
#include "app/open_save/results_report.h"
#include "app/text_files/text_encoding.h"
#include "app/text_files/text_file.h"
#include "platform/controls/edit/edit.h"
#include "platform/dialogs/common_dialogs_testing.h"
#include "platform/dialogs/dialogs.h"
#include "platform/dialogs/dialogs_testing.h"
#include "platform/shell/shell_testing.h"
#include "platform/system/system_testing.h"
#include "platform/testing/testing.h"
#include "platform/window/window.h"
#include "tests/app/main_window/main_window_test.h"
#include "tests/support/non_regular_files.h"

namespace app::testing {
namespace {

// Drives the Open and Save Results commands through DispatchCommand on a started main window and
// checks panes, message boxes, shell opens and file bytes. Each test first puts its answers in
// place, a file dialog responder and where needed a message box responder, because the command
// shows its dialogs and finishes before DispatchCommand returns. TextCommandsTest holds the shared
// set-up and helpers, and the parameterised fixtures derive from it. The focus tests take another
// path: they use the drawn dialog and play the user's keys from an idle callback while the command
// is still running.
std::string Bytes(std::initializer_list<int> values) {
  std::string bytes;
  for (int value : values)
    bytes.push_back(static_cast<char>(value));
  return bytes;
}

std::string ReadBytes(const std::string& path) {
  // Binary mode keeps marks and line ends as they are on disk. A file that can't be opened gives
  // an empty string, so callers compare with known content or check the size first.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class TextCommandsTest : public MainWindowTest {
 protected:
  void SetUp() override {
    // The base fixture goes first; the language and the code page must be in place before a test
    // calls Start, as the tests compare English titles and messages.
    MainWindowTest::SetUp();
    SaveSetting(core::kSetupSection, core::kLanguageKey, u"1");
    // Under code page 1252 the single byte F6 is U+00F6, which the files without a mark rely on.
    win::testing::SetAnsiCodePage(1252);
  }
  std::string WriteFile(const std::string& name, const std::string& bytes) {
    const std::string path = temp_base_.File(name);
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file is complete before its path is returned. An existing file of that name is overwritten.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  // The next file dialog chooses `path` (cancels for an empty path).
  static void Answer(const std::string& path) {
    // The path is captured by value: the responder is called later, when the command opens its
    // dialog, and by then the caller's temporary string may be gone.
    win::testing::SetFileDialogResponder([path](const win::FileDialogRequest&) {
      return path.empty() ? win::FileDialogAnswer::Cancel()
                          : win::FileDialogAnswer::Choose(Wide(path));
    });
  }
  void SetPanes(const std::u16string& source, const std::u16string& translation,
                const std::u16string& romanisation, const std::u16string& dictionary) {
    core::SetTextBoxText(State().hEditSource, source);
    core::SetTextBoxText(State().hEditResult, translation);
    core::SetTextBoxText(State().hEditRoman, romanisation);
    core::SetTextBoxText(State().hEditDict, dictionary);
  }
};

struct OpenCase {
  const char* name;
  std::string bytes;
  // The expected text does double duty: the test picks its branch by whether this is empty, so a
  // new case for an unreadable or blank file has to leave it empty.
  std::u16string_view text;  // empty: the source pane keeps its text, nothing is translated
  friend void PrintTo(const OpenCase& c, std::ostream* out) { *out << c.name; }
};

class OpenFileTest : public TextCommandsTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(OpenFileTest, LoadsTheFileAndTranslatesItAtOnce) {
  const OpenCase& c = GetParam();
  FormMian& form = Start();
  // Gives the pane a known text, so that a file that is turned down can be told from one that
  // emptied the pane.
  core::SetTextBoxText(State().hEditSource, u"earlier");
  Answer(WriteFile("opened.txt", c.bytes));
  DispatchCommand(form, u"menuF1");
  if (c.text.empty()) {
    EXPECT_EQ(Source(), u"earlier");
    EXPECT_EQ(Translation(), u"");
    // The chosen path is remembered even though nothing was loaded from the file; only a cancelled
    // dialog leaves it alone.
    EXPECT_EQ(form.SourceFile(), Wide(temp_base_.File("opened.txt")));
  } else {
    EXPECT_EQ(Source(), c.text);
    // The loopback service answers in capitals, so this text shows that the file's own words were
    // sent and came back without a further command.
    EXPECT_EQ(Translation(), u"HELLO, W\u00F6RLD");
  }
}

// The same thirteen characters come in four encodings and must give one text. The refused case
// begins with FF FE, which is also the UTF-16 little-endian mark; only the two zero bytes after it
// tell UTF-32 apart, so a reader that looked at two bytes would load it as U+0000, h, U+0000. A
// mark with nothing after it counts as an empty file.
INSTANTIATE_TEST_SUITE_P(
    Encodings, OpenFileTest,
    ::testing::Values(OpenCase{"AnsiWithoutMark", "hello, w\xF6rld", u"hello, w\u00F6rld"},
                      OpenCase{"Utf8WithMark", "\xEF\xBB\xBFhello, w\xC3\xB6rld",
                               u"hello, w\u00F6rld"},
                      OpenCase{"Utf16LittleEndian",
                               Bytes({0xFF, 0xFE, 'h', 0, 'e',  0, 'l', 0, 'l', 0, 'o', 0, ',', 0,
                                      ' ',  0,    'w', 0, 0xF6, 0, 'r', 0, 'l', 0, 'd', 0}),
                               u"hello, w\u00F6rld"},
                      OpenCase{"Utf16BigEndian",
                               Bytes({0xFE, 0xFF, 0, 'h', 0, 'e',  0, 'l', 0, 'l', 0, 'o', 0, ',',
                                      0,    ' ',  0, 'w', 0, 0xF6, 0, 'r', 0, 'l', 0, 'd'}),
                               u"hello, w\u00F6rld"},
                      OpenCase{"Utf32Refused", Bytes({0xFF, 0xFE, 0, 0, 'h', 0, 0, 0}), u""},
                      OpenCase{"EmptyFile", "", u""}, OpenCase{"MarkOnly", "\xEF\xBB\xBF", u""},
                      OpenCase{"SpacesOnly", "     ", u""}),
    [](const ::testing::TestParamInfo<OpenCase>& info) { return std::string(info.param.name); });

// A file written on this system ends its lines with LF: the source pane shows each on a line of
// its own.
TEST_F(TextCommandsTest, AFileWithLfLineEndsShowsItsLines) {
  FormMian& form = Start();
  Answer(WriteFile("lines.txt", "line one\nline two\n"));
  DispatchCommand(form, u"menuF1");
  EXPECT_EQ(Source(), u"line one\r\nline two\r\n");
  // Two line ends make three lines, the last one empty, because the text ends with a line end.
  EXPECT_EQ(win::SendMessageW(State().hEditSource, win::EM_GETLINECOUNT, 0, 0), 3);
}

// The source pane gets as much of a long file as a paste puts there, its first characters; the
// rest of the file is left out.
TEST_F(TextCommandsTest, ALongFileGivesThePaneItsFirstCharacters) {
  FormMian& form = Start();
  const std::size_t limit = core::GetTextBoxLimit(State().hEditSource);
  // Asserted as a number so that a changed limit is noticed here, before the file and the expected
  // text are both built from it.
  ASSERT_EQ(limit, 32767u);
  std::string file = "\xEF\xBB\xBF";
  // The limit counts characters, not bytes. The file holds 32867 characters after its mark, and
  // the first 32767 of them take 16384 + 2 * 16383 = 49150 bytes, so a cut after 32767 bytes would
  // leave the pane short.
  for (std::size_t i = 0; i < limit + 100; ++i)
    file += i % 2 ? "\xC3\xB6" : "o";  // one and two bytes
  Answer(WriteFile("long.txt", file));
  DispatchCommand(form, u"menuF1");
  std::u16string first;
  for (std::size_t i = 0; i < limit; ++i)
    first += i % 2 ? u'\u00F6' : u'o';
  EXPECT_EQ(Source(), first);
}

// A FIFO, a socket or a device named to Open is refused at once, as a file that cannot be read:
// the window never waits for a FIFO's writer, the source pane keeps its text, and the next
// command works as before.
TEST_F(TextCommandsTest, OpenRefusesAnythingButARegularFileAtOnce) {
  FormMian& form = Start();
  // The writer is already waiting when Open gets the path, so an attempt to open the FIFO for
  // reading would let it go on, and that is what the check after the loop looks for.
  test_support::FifoWithWaitingWriter fifo(temp_base_.File("fifo.txt"));
  ASSERT_TRUE(test_support::MakeSocketFile(temp_base_.File("socket.txt")));
  // /dev/zero stands for the devices: it never reports an end, so reading it to the end would not
  // return.
  for (const std::string& path :
       {temp_base_.File("fifo.txt"), temp_base_.File("socket.txt"), std::string("/dev/zero")}) {
    // Set again for each path, so that one round can't pass on what the round before left.
    core::SetTextBoxText(State().hEditSource, u"earlier");
    Answer(path);
    DispatchCommand(form, u"menuF1");
    EXPECT_EQ(Source(), u"earlier") << path;
    EXPECT_EQ(Translation(), u"") << path;
    EXPECT_EQ(form.SourceFile(), Wide(path));
  }
  EXPECT_FALSE(fifo.ReleaseWriter()) << "Open opened the FIFO";

  // An ordinary file after the three refusals shows that the command still loads and translates.
  Answer(WriteFile("after.txt", "hello, w\xF6rld"));
  DispatchCommand(form, u"menuF1");
  EXPECT_EQ(Translation(), u"HELLO, W\u00F6RLD");
}

TEST_F(TextCommandsTest, OpenAsksForAnExistingTextFileAndCancelKeepsThePane) {
  FormMian& form = Start();
  core::SetTextBoxText(State().hEditSource, u"kept");
  // An empty path makes the responder cancel, while the request it was shown is still recorded for
  // the checks below.
  Answer("");
  DispatchCommand(form, u"menuF1");
  const auto shown = win::testing::ShownFileDialogs();
  ASSERT_EQ(shown.size(), 1u);
  const win::FileDialogRequest& request = shown[0].request;
  EXPECT_EQ(request.kind, win::FileDialogRequest::Kind::kOpen);
  EXPECT_EQ(request.owner, form.hWnd());
  EXPECT_EQ(request.title, u"Open...");
  ASSERT_EQ(request.filters.size(), 2u);
  EXPECT_EQ(request.filters[0].pattern, u"*.TXT;*.ini;*.inf;*.log");
  EXPECT_EQ(request.filters[1].pattern, u"*.*");
  EXPECT_TRUE(request.flags & win::OFN_FILEMUSTEXIST);
  EXPECT_TRUE(request.flags & win::OFN_PATHMUSTEXIST);
  EXPECT_EQ(Source(), u"kept");
  // After a cancel no path is remembered, unlike after a file that was chosen but could not be
  // used.
  EXPECT_EQ(form.SourceFile(), u"");
}

class SaveResultsTest : public TextCommandsTest,
                        public ::testing::WithParamInterface<std::pair<const char*, int>> {};

// The file is UTF-16 big-endian with its mark; its text is the report of the four panes under
// today's date, it opens in its associated program, and Open brings it back exactly.
TEST_P(SaveResultsTest, WritesTheReportAndOpensIt) {
  // A bit set: 1 asks for romanisation, 2 for a dictionary entry, so 3 asks for both and 0 for
  // neither.
  const int sections = GetParam().second;
  FormMian& form = Start();
  // The absent romanisation is spaces and the absent dictionary is empty, so both kinds of blank
  // pane go through the command.
  const std::u16string roman = (sections & 1) ? u"ni hao" : u"  ";
  const std::u16string dict = (sections & 2) ? u"interjection\r\n  hello" : u"";
  SetPanes(u"你好\r\nsecond line", u"Hello", roman, dict);
  const std::string path = temp_base_.File("results.txt");
  Answer(path);
  DispatchCommand(form, u"menuF2");

  const std::string bytes = ReadBytes(path);
  ASSERT_GE(bytes.size(), 2u);
  EXPECT_EQ(bytes.substr(0, 2), "\xFE\xFF");
  // Goes in as a request to detect and comes back as the encoding that was found.
  int encoding = kDetectEncoding;
  const std::u16string saved = ReadTextFile(Wide(path), &encoding, std::size_t{1} << 20);
  EXPECT_EQ(encoding, kUtf16Be);
  // The time can't be known beforehand, so it is cut out of the saved text and given back to
  // BuildResultsReport. DATE: has five characters and " ;TIME: " has eight; in "DATE:1/2/2026
  // ;TIME: 9:05:07 AM***" this gives 1/2/2026, then 9:05:07 AM up to the first asterisk.
  const std::size_t date_at = saved.find(u"DATE:") + 5;
  const std::size_t time_at = saved.find(u" ;TIME: ");
  const std::size_t time_end = saved.find(u"*", time_at);
  const std::u16string date = saved.substr(date_at, time_at - date_at);
  EXPECT_EQ(date, ShortDateNow());
  EXPECT_EQ(saved, BuildResultsReport({u"你好\r\nsecond line", u"Hello", roman, dict}, date,
                                      saved.substr(time_at + 8, time_end - time_at - 8)));
  const auto opens = win::testing::ShellOpens();
  ASSERT_EQ(opens.size(), 1u);
  EXPECT_EQ(opens[0].file, Wide(path));

  // The same file now goes through Open, which must find the mark and leave the CRLF line ends as
  // they are for the pane to equal the saved text.
  Answer(path);
  DispatchCommand(form, u"menuF1");
  EXPECT_EQ(Source(), saved);
}

INSTANTIATE_TEST_SUITE_P(Sections, SaveResultsTest,
                         ::testing::Values(std::pair{"TranslationOnly", 0},
                                           std::pair{"WithRomanisation", 1},
                                           std::pair{"WithDictionary", 2},
                                           std::pair{"WithBoth", 3}),
                         [](const auto& info) { return std::string(info.param.first); });

TEST_F(TextCommandsTest, SaveAsksBeforeReplacingAFile) {
  FormMian& form = Start();
  Answer("");
  DispatchCommand(form, u"menuF2");
  const auto shown = win::testing::ShownFileDialogs();
  ASSERT_EQ(shown.size(), 1u);
  const win::FileDialogRequest& request = shown[0].request;
  EXPECT_EQ(request.kind, win::FileDialogRequest::Kind::kSave);
  EXPECT_EQ(request.title, u"Save Results");
  EXPECT_EQ(request.default_ext, u"txt");
  EXPECT_TRUE(request.flags & win::OFN_OVERWRITEPROMPT);
  // Save has to accept a name that doesn't exist yet, so the flag that Open sets must be absent
  // here.
  EXPECT_FALSE(request.flags & win::OFN_FILEMUSTEXIST);
  EXPECT_TRUE(win::testing::ShellOpens().empty());
}

class ReplaceQuestionTest : public TextCommandsTest,
                            public ::testing::WithParamInterface<std::pair<const char*, int>> {};

// Saving onto an existing file asks first; No keeps the file and the dialog open.
TEST_P(ReplaceQuestionTest, SavingOntoAnExistingFileAsksBeforeReplacingIt) {
  const int answer = GetParam().second;
  FormMian& form = Start();
  SetPanes(u"a", u"A", u"", u"");
  const std::string path = WriteFile("results.txt", "precious");
  // After No the dialog stays open and asks again with a higher count. The second answer has to be
  // a cancel, since choosing the same path once more would bring the same question back.
  win::testing::SetFileDialogResponder([path](const win::FileDialogRequest& request) {
    return request.asked == 0 ? win::FileDialogAnswer::Choose(Wide(path))
                              : win::FileDialogAnswer::Cancel();
  });
  win::testing::SetMessageBoxResponder(
      [answer](const win::testing::MessageBoxRequest&) { return std::optional<int>(answer); });
  DispatchCommand(form, u"menuF2");
  const auto boxes = win::testing::ShownMessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].request.text, u"results.txt already exists.\nDo you want to replace it?");
  // Compares two truths: the old content is still there exactly when the answer was No, so one
  // line covers both cases.
  EXPECT_EQ(ReadBytes(path) == "precious", answer == win::IDNO);
  EXPECT_EQ(win::testing::ShellOpens().size(), answer == win::IDYES ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Answers, ReplaceQuestionTest,
                         ::testing::Values(std::pair{"NoKeepsTheFile", int{win::IDNO}},
                                           std::pair{"YesReplacesIt", int{win::IDYES}}),
                         [](const auto& info) { return std::string(info.param.first); });

TEST_F(TextCommandsTest, AFileThatCannotBeWrittenSaysSoAndOpensNothing) {
  FormMian& form = Start();
  SetPanes(u"a", u"A", u"", u"");
  // The folder is missing, so there is no file to replace and the failure is the only box shown.
  Answer(temp_base_.File("no-such-folder/results.txt"));
  DispatchCommand(form, u"menuF2");
  const auto boxes = win::testing::ShownMessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].request.owner, nullptr);
  EXPECT_EQ(boxes[0].request.text, u"Save failed!");
  EXPECT_EQ(boxes[0].request.caption, u"Notice");
  EXPECT_EQ(boxes[0].request.type, win::MB_OKCANCEL | win::MB_ICONINFORMATION);
  EXPECT_TRUE(win::testing::ShellOpens().empty());
}

// A results file with two names is written in place. When another program keeps its lock for
// good, or the file is another user's, the save is refused as any failed save is: the box says so,
// nothing opens, and both names keep the old content.
struct RefusedSaveCase {
  const char* name;
  bool of_another_user;  // else another program keeps its lock
  friend void PrintTo(const RefusedSaveCase& c, std::ostream* out) { *out << c.name; }
};

class RefusedSaveTest : public TextCommandsTest,
                        public ::testing::WithParamInterface<RefusedSaveCase> {};

TEST_P(RefusedSaveTest, SaysSaveFailedAndLeavesTheFileAlone) {
  // Only this case needs chown, so the lock case still runs for an ordinary user.
  if (GetParam().of_another_user && ::geteuid() != 0)
    GTEST_SKIP() << "giving a file to another user needs the superuser";
  FormMian& form = Start();
  SetPanes(u"a", u"A", u"", u"");
  const std::string path = WriteFile("results.txt", "precious");
  // The second name refers to the same file, which makes the save write in place rather than put a
  // new file under the chosen name.
  std::filesystem::create_hard_link(path, temp_base_.File("results-too.txt"));
  int other_program = -1;
  if (GetParam().of_another_user) {
    // Mode 0666 lets everybody write, so the refusal comes from the file's owner and not from its
    // permission bits.
    ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
    ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
  } else {
    // A flock belongs to the open file and not to the process, so a descriptor of its own lets the
    // test play the other program. Even a shared lock keeps out an exclusive one.
    other_program = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(other_program, LOCK_SH), 0);
  }
  Answer(path);
  win::testing::SetMessageBoxResponder([](const win::testing::MessageBoxRequest& request) {
    // Two boxes appear in this run: the question gets Yes so that the save goes ahead, and the
    // failure notice, which has no Yes button, gets OK.
    return std::optional<int>(request.type & win::MB_YESNO ? win::IDYES : win::IDOK);
  });
  DispatchCommand(form, u"menuF2");
  // Closed only after the command has returned, as closing the descriptor gives up the lock that
  // the save has to meet.
  if (other_program >= 0)
    ::close(other_program);

  const auto boxes = win::testing::ShownMessageBoxes();
  ASSERT_EQ(boxes.size(), 2u) << "the question to replace the file, then the failure";
  EXPECT_EQ(boxes[1].request.text, u"Save failed!");
  EXPECT_TRUE(win::testing::ShellOpens().empty());
  EXPECT_EQ(ReadBytes(path), "precious");
  // Both names are read, because a save that put a new file in place of the first would leave the
  // second unchanged.
  EXPECT_EQ(ReadBytes(temp_base_.File("results-too.txt")), "precious");
}

INSTANTIATE_TEST_SUITE_P(Files, RefusedSaveTest,
                         ::testing::Values(RefusedSaveCase{"LockedForGood", false},
                                           RefusedSaveCase{"AnotherUsers", true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct FocusCase {
  const char* name;
  std::u16string_view command;
  bool choose_file;  // else the user cancels
  // A function rather than a handle, since the controls exist only once the test has started the
  // form.
  win::HWND (*focused)(FormMian& form);
  friend void PrintTo(const FocusCase& c, std::ostream* out) { *out << c.name; }
};

class DialogFocusTest : public TextCommandsTest, public ::testing::WithParamInterface<FocusCase> {
 protected:
  void SetUp() override {
    TextCommandsTest::SetUp();
    // These tests need a real dialog window that takes the focus, so keys are injected into it and
    // no responder answers for the user.
    win::testing::UseDrawnCommonDialogs(true);
  }
};

// The user works on the layer's own dialog; when it closes, the keyboard focus is where it was
// before the dialog opened, as in any desktop program.
TEST_P(DialogFocusTest, TheFocusComesBackToTheControlThatHadIt) {
  const FocusCase& c = GetParam();
  FormMian& form = Start();
  SetPanes(u"a", u"A", u"", u"d");
  win::SetFocus(c.focused(form));
  const win::HWND before = win::GetFocus();
  ASSERT_NE(before, nullptr);
  // No file of this name exists yet, so saving asks no replace question that the played keys would
  // have to answer.
  const std::u16string path = Wide(temp_base_.File("results.txt"));
  bool played = false;
  const int user = win::testing::AddIdleCallback([&] {
    const win::HWND dialog = win::FindWindowW(u"LingvaroDialog", nullptr);
    // The callback can run before the dialog exists or is visible, and again after the keys were
    // sent; in those cases it reports that it did nothing.
    if (played || !dialog || !win::IsWindowVisible(dialog))
      return false;
    played = true;
    if (c.choose_file) {
      // Ctrl+A selects whatever name the box already holds, so the typed path replaces it instead
      // of being added to it.
      win::testing::InjectKeyPress('A', win::testing::kCtrl);
      win::testing::InjectText(path);
    }
    win::testing::InjectKeyPress(c.choose_file ? win::VK_RETURN : win::VK_ESCAPE);
    return true;
  });
  DispatchCommand(form, c.command);
  // The callback refers to locals of this test, so it is removed as soon as the command is over.
  win::testing::RemoveIdleCallback(user);
  // Handles the messages still queued after the dialog closed, so the focus is read once it has
  // settled.
  win::testing::PumpMessages();
  ASSERT_TRUE(played);
  EXPECT_EQ(win::testing::ShellOpens().size(), c.choose_file ? 1u : 0u);
  EXPECT_EQ(win::GetActiveWindow(), form.hWnd());
  EXPECT_EQ(win::GetFocus(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, DialogFocusTest,
    ::testing::Values(FocusCase{"SaveCancelledInTheSourcePane", u"menuF2", false,
                                [](FormMian&) { return core::Shared().hEditSource; }},
                      FocusCase{"SaveChosenInTheTranslationPane", u"menuF2", true,
                                [](FormMian&) { return core::Shared().hEditResult; }},
                      FocusCase{"SaveCancelledInTheTargetList", u"menuF2", false,
                                [](FormMian& form) { return form.combo1().hWnd(); }},
                      FocusCase{"OpenCancelledInTheDictionaryPane", u"menuF1", false,
                                [](FormMian&) { return core::Shared().hEditDict; }}),
    [](const ::testing::TestParamInfo<FocusCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace app::testing
