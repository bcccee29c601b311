// The layer's own open and save dialog, played through injected input as a user would.
#include "platform/dialogs/drawn_file_dialog.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/controls/button/button.h"
#include "platform/controls/combobox/combobox.h"
#include "platform/controls/listbox/list_box.h"
#include "platform/dialogs/common_dialogs_testing.h"
#include "platform/dialogs/dialogs.h"
#include "platform/dialogs/dialogs_testing.h"
#include "platform/system/code_pages.h"
#include "platform/testing/layer_test.h"
#include "platform/window/window.h"
#include "tests/platform/dialogs/dialog_player.h"
#include "tests/support/scoped_temp_dir.h"

namespace win::testing {
namespace {

using namespace std::string_literals;
using detail::kFileFolderComboId;
using detail::kFileHomeButtonId;
using detail::kFileListId;
using detail::kFileNameId;
using detail::kFileReadOnlyId;
using detail::kFileTypeComboId;
using detail::kFileUpButtonId;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Pairs of a label and its patterns, each ended by a null. The literal's own final null gives the
// second one in a row that closes the list. Filters count from 1, so "All files" is number 2.
constexpr char16_t kFilter[] = u"Text (*.txt;*.log)\0*.txt;*.log\0All files\0*.*\0";

std::u16string Wide(const std::string& utf8) {
  return MultiByteToWide(utf8, CP_UTF8);
}
std::string Narrow(const std::u16string& text) {
  return WideToMultiByte(text, CP_UTF8);
}

// Looked up anew at each use, because the list exists only while a dialog is open.
HWND List() {
  return DialogItem(kFileListId);
}

// A test fills in ofn_, then calls Open or Save with its steps. That call stays in the dialog's
// modal loop while the steps run, so they store what they see in the test's local variables, and
// the checks on those come after the call returns.
class DrawnFileDialogTest : public LayerTest {
 protected:
  void SetUp() override {
    LayerTest::SetUp();
    // Without this switch the dialog calls return as cancelled at once and no step would be
    // played.
    UseDrawnCommonDialogs(true);
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = u"DrawnDialogOwner";
    RegisterClassW(&wc);
    owner_ = CreateWindowExW(0, u"DrawnDialogOwner", u"Lingvaro", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                             100, 100, 700, 560, nullptr, nullptr, nullptr, nullptr);
    // Each name tests one rule: "b.LOG" must match "*.log" in spite of its case, "c.md" falls
    // outside the first filter, and ".hidden.txt" matches it but is hidden.
    for (const char* name : {"a.txt", "b.LOG", "c.md", ".hidden.txt"})
      Write(name);
    std::filesystem::create_directory(dir_.path() / "sub");
    // The capital S shows how folders are sorted. By plain character codes "Sub2" would come
    // before "sub", while the tests expect it after.
    std::filesystem::create_directory(dir_.path() / "Sub2");
    Write("sub/inner.txt");
    folder_ = Wide(dir_.path().string());
    ofn_.lStructSize = sizeof ofn_;
    ofn_.hwndOwner = owner_;
    ofn_.lpstrFilter = kFilter;
    ofn_.nFilterIndex = 1;
    ofn_.lpstrFile = buffer_;
    // The size is counted in characters, not bytes.
    ofn_.nMaxFile = sizeof buffer_ / sizeof buffer_[0];
    ofn_.lpstrInitialDir = folder_.c_str();
  }

  void Write(const std::string& name) { std::ofstream(dir_.File(name)) << "text"; }
  std::u16string Path(const std::u16string& name) const { return folder_ + u"/" + name; }

  // Shows the open (or save) dialog while the player plays `steps`.
  BOOL Show(bool save, std::vector<DialogPlayer::Step> steps) {
    // The player has to be in place before the call below, which does not return until the dialog
    // closes. By then the steps must have closed it, or the test would wait for ever.
    DialogPlayer player(std::move(steps));
    const BOOL result = save ? GetSaveFileNameW(&ofn_) : GetOpenFileNameW(&ofn_);
    EXPECT_TRUE(player.Finished()) << "the dialog closed before the user was done";
    EXPECT_FALSE(OpenDialog()) << "the dialog is gone";
    EXPECT_TRUE(IsWindowEnabled(owner_)) << "the owner is enabled again";
    return result;
  }
  BOOL Open(std::vector<DialogPlayer::Step> steps) { return Show(false, std::move(steps)); }
  BOOL Save(std::vector<DialogPlayer::Step> steps) { return Show(true, std::move(steps)); }

  // A step that types a name into the name field and presses Enter.
  static DialogPlayer::Step Enter(std::u16string text) {
    // The text is captured by value because the step runs long after this function has returned.
    return Do([text] {
      InjectClick(DialogItem(kFileNameId));
      // Selects what the field already holds, so that the typed name replaces it. This matters on
      // a second try and when the dialog opened with a name.
      InjectKeyPress('A', kCtrl);
      InjectText(text);
      InjectKeyPress(VK_RETURN);
    });
  }

  HWND owner_ = nullptr;
  test_support::ScopedTempDir dir_;
  // A member because ofn_ points into this string and the pointer must stay valid through each
  // dialog call.
  std::u16string folder_;
  WCHAR buffer_[520] = {};
  // Kept between calls in one test, so flags and the chosen path from a first dialog are still
  // there for the next unless the test sets them again.
  OPENFILENAMEW ofn_{};
};

TEST_F(DrawnFileDialogTest, TheListShowsFoldersFirstThenTheFilteredFilesWithoutHiddenOnes) {
  std::vector<std::u16string> rows;
  std::u16string caption;
  // Starts as the opposite of what is expected, so the check fails if the step never stores a
  // value.
  bool owner_enabled = true;
  ofn_.lpstrTitle = u"Open...";
  EXPECT_FALSE(Open({Do([&] {
    rows = ListRows(List());
    caption = TextOf(OpenDialog());
    owner_enabled = IsWindowEnabled(owner_);
    InjectKeyPress(VK_ESCAPE);
  })}));
  EXPECT_THAT(rows, ElementsAre(u"sub", u"Sub2", u"a.txt", u"b.LOG"));
  EXPECT_EQ(caption, u"Open...");
  EXPECT_FALSE(owner_enabled);
  // Cancelling and failing both return FALSE. A zero error code is what marks this as a cancel.
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  EXPECT_EQ(buffer_[0], u'\0');
}

TEST_F(DrawnFileDialogTest, TypingANameAndEnterChoosesTheFile) {
  ASSERT_TRUE(Open({Enter(u"a.txt")}));
  EXPECT_EQ(std::u16string(buffer_), Path(u"a.txt"));
  // Offsets count characters from the start of the path. With a folder "/tmp/abc" of 8 characters,
  // "a.txt" begins at 9 and its extension, after the dot, at 11.
  EXPECT_EQ(ofn_.nFileOffset, folder_.size() + 1);
  EXPECT_EQ(ofn_.nFileExtension, folder_.size() + 3);
  EXPECT_EQ(ofn_.nFilterIndex, 1u);
}

TEST_F(DrawnFileDialogTest, DoubleClicksOpenAFolderAndChooseAFile) {
  std::vector<std::u16string> inside;
  ASSERT_TRUE(Open(
      {Do([] { InjectDoubleClickAt(List(), RowPoint(List(), RowOf(List(), u"sub"))); }), Do([&] {
         // Reading the rows belongs in a second step, since the double click is handled only after
         // the step that injected it has returned.
         inside = ListRows(List());
         InjectDoubleClickAt(List(), RowPoint(List(), RowOf(List(), u"inner.txt")));
       })}));
  EXPECT_THAT(inside, ElementsAre(u"inner.txt"));
  EXPECT_EQ(std::u16string(buffer_), Path(u"sub/inner.txt"));
}

TEST_F(DrawnFileDialogTest, AClickOnAFileNamesItAndOpenChoosesIt) {
  std::u16string named;
  ASSERT_TRUE(
      Open({Do([] { InjectClickAt(List(), RowPoint(List(), RowOf(List(), u"b.LOG"))); }), Do([&] {
              // The single click must fill in the name without closing the dialog, so the field
              // can still be read here before Open is pressed.
              named = TextOf(DialogItem(kFileNameId));
              InjectClick(DialogItem(IDOK));
            })}));
  EXPECT_EQ(named, u"b.LOG");
  EXPECT_EQ(std::u16string(buffer_), Path(u"b.LOG"));
}

TEST_F(DrawnFileDialogTest, AnotherFilterListsOtherFilesAndComesBackAsTheFilterIndex) {
  std::vector<std::u16string> rows;
  ASSERT_TRUE(Open({Do([] {
                      InjectKeyPress('T', kAlt);  // "Files of &type"
                      // With the type combo focused, Down picks the second filter without opening
                      // its list. The index handed back counts from 1 and is therefore 2.
                      InjectKeyPress(VK_DOWN);
                    }),
                    Do([&] { rows = ListRows(List()); }), Enter(u"c.md")}));
  EXPECT_THAT(rows, ElementsAre(u"sub", u"Sub2", u"a.txt", u"b.LOG", u"c.md"));
  EXPECT_EQ(std::u16string(buffer_), Path(u"c.md"));
  EXPECT_EQ(ofn_.nFilterIndex, 2u);
}

TEST_F(DrawnFileDialogTest, AShownHiddenFileComesWithTheFlag) {
  ofn_.Flags = OFN_FORCESHOWHIDDEN;
  std::vector<std::u16string> rows;
  EXPECT_FALSE(Open({Do([&] {
    rows = ListRows(List());
    InjectKeyPress(VK_ESCAPE);
  })}));
  // The hidden file passes the filter as well, and its leading dot sorts it before "a.txt".
  EXPECT_THAT(rows, ElementsAre(u"sub", u"Sub2", u".hidden.txt", u"a.txt", u"b.LOG"));
}

TEST_F(DrawnFileDialogTest, BackspaceInTheListTheUpButtonAndTheFolderComboGoUp) {
  // Starts two folders down so that each way of going up has a level to leave: Backspace goes to
  // "sub", the button to the test's folder, and the combo to the folder above that.
  std::filesystem::create_directory(dir_.path() / "sub" / "deep");
  const std::u16string deep = Path(u"sub/deep");
  ofn_.lpstrInitialDir = deep.c_str();
  std::vector<std::u16string> after_backspace, after_up, after_combo;
  bool up_enabled = false;
  EXPECT_FALSE(Open({Do([] {
                       // Backspace goes up only from the list, as in the name field it deletes
                       // text. The click moves the focus there, and the folder is empty, so it
                       // selects no row.
                       InjectClick(List());
                       InjectKeyPress(VK_BACK);
                     }),
                     Do([&] {
                       after_backspace = ListRows(List());
                       InjectClick(DialogItem(kFileUpButtonId));
                     }),
                     Do([&] {
                       after_up = ListRows(List());
                       InjectKeyPress('I', kAlt);  // "Look &in": the folder combo
                       InjectKeyPress(VK_UP);      // the folder above
                     }),
                     Do([&] {
                       after_combo = ListRows(List());
                       up_enabled = IsWindowEnabled(DialogItem(kFileUpButtonId));
                       InjectKeyPress(VK_ESCAPE);
                     })}));
  EXPECT_THAT(after_backspace, ElementsAre(u"deep", u"inner.txt"));
  EXPECT_THAT(after_up, ElementsAre(u"sub", u"Sub2", u"a.txt", u"b.LOG"));
  // The last part of the test folder's path. Its parent may hold other entries too, so the check
  // asks for this name among the rows, not for an exact list.
  const std::u16string own_name = folder_.substr(folder_.rfind(u'/') + 1);
  EXPECT_THAT(after_combo, ::testing::Contains(own_name));
  EXPECT_TRUE(up_enabled);
}

TEST_F(DrawnFileDialogTest, AtTheRootUpIsDisabledAndHomeGoesHome) {
  const char* home = std::getenv("HOME");
  if (!home || !std::filesystem::is_directory(home))
    GTEST_SKIP() << "no home folder";
  // The root has no folder above it, so the Up button must be disabled from the start.
  ofn_.lpstrInitialDir = u"/";
  bool up_enabled_at_root = true;
  std::u16string home_combo_text;
  EXPECT_FALSE(Open({Do([&] {
                       up_enabled_at_root = IsWindowEnabled(DialogItem(kFileUpButtonId));
                       InjectKeyPress('H', kAlt);
                     }),
                     Do([&] {
                       home_combo_text = ComboText(DialogItem(kFileFolderComboId));
                       InjectKeyPress(VK_ESCAPE);
                     })}));
  EXPECT_FALSE(up_enabled_at_root);
  std::u16string home_path = Wide(home);
  // Drops trailing slashes so that the path ends in the folder's name: "/home/user/" becomes
  // "/home/user", which ends with "/" and the combo's text "user". A lone "/" is kept.
  while (home_path.size() > 1 && home_path.back() == u'/')
    home_path.pop_back();
  EXPECT_FALSE(home_combo_text.empty());
  EXPECT_TRUE(home_path.ends_with(u"/" + home_combo_text)) << "the combo shows the home folder";
}

// How many rows a combo's drop-down list has room for.
int DropDownRows(HWND combo_ex) {
  // The ComboBoxEx wraps an ordinary combo box, and it is that inner control which is measured.
  const auto combo = reinterpret_cast<HWND>(SendMessageW(combo_ex, CBEM_GETCOMBOCONTROL, 0, 0));
  RECT dropped{};
  SendMessageW(combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
  RECT field{};
  GetWindowRect(combo, &field);
  // The dropped rectangle covers the field as well as the list, so the field's height is taken
  // off.
  const int list_height = (dropped.bottom - dropped.top) - (field.bottom - field.top);
  // Two pixels of the list's height are not counted towards rows. A list 34 pixels high with rows
  // of 16 gives (34 - 2) / 16 = 2, and a partly visible row is rounded away.
  return (list_height - 2) / static_cast<int>(SendMessageW(combo, CB_GETITEMHEIGHT, 0, 0));
}

TEST_F(DrawnFileDialogTest, DropDownListsAreAsTallAsTheirRows) {
  int folder_rows = 0, folders = 0, deeper_rows = 0, deeper_folders = 0, type_rows = 0;
  EXPECT_FALSE(Open({Do([&] {
                       HWND combo = DialogItem(kFileFolderComboId);
                       folder_rows = DropDownRows(combo);
                       folders = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
                       type_rows = DropDownRows(DialogItem(kFileTypeComboId));
                       // Going one folder deeper should add one row to the folder combo, and the
                       // next step checks that the drop-down has grown with it.
                       InjectDoubleClickAt(List(), RowPoint(List(), RowOf(List(), u"sub")));
                     }),
                     Do([&] {
                       HWND combo = DialogItem(kFileFolderComboId);
                       deeper_rows = DropDownRows(combo);
                       deeper_folders = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
                       InjectKeyPress(VK_ESCAPE);
                     })}));
  // The drop-down has room for each of its rows up to 16. Beyond that it stays at 16 however many
  // there are.
  EXPECT_EQ(folder_rows, std::min(folders, 16));
  EXPECT_EQ(deeper_folders, folders + 1);
  EXPECT_EQ(deeper_rows, std::min(deeper_folders, 16));
  EXPECT_EQ(type_rows, 2);
}

struct CancelCase {
  const char* name;
  std::function<void()> act;
};
void PrintTo(const CancelCase& c, std::ostream* os) {
  *os << c.name;
}

class DrawnFileDialogCancelTest : public DrawnFileDialogTest,
                                  public ::testing::WithParamInterface<CancelCase> {};

TEST_P(DrawnFileDialogCancelTest, CancelsWithoutTouchingTheRecord) {
  // A mark in the caller's buffer. If cancelling cleared the buffer or wrote a path to it, the
  // mark would be gone.
  buffer_[0] = u'k';
  EXPECT_FALSE(Open({Do(GetParam().act)}));
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  EXPECT_EQ(buffer_[0], u'k');
  EXPECT_EQ(GetActiveWindow(), owner_) << "the owner is active again";
}

INSTANTIATE_TEST_SUITE_P(
    Ways, DrawnFileDialogCancelTest,
    ::testing::Values(CancelCase{"Escape", [] { InjectKeyPress(VK_ESCAPE); }},
                      CancelCase{"EscapeFromTheList",
                                 [] {
                                   // Moves the focus from the name field to the list, so that
                                   // Escape is pressed in a control that handles keys of its own.
                                   InjectClick(List());
                                   InjectKeyPress(VK_ESCAPE);
                                 }},
                      CancelCase{"CancelButton", [] { InjectClick(DialogItem(IDCANCEL)); }},
                      CancelCase{"CloseFromTheFrame",
                                 [] { PostMessageW(OpenDialog(), WM_CLOSE, 0, 0); }},
                      CancelCase{"AltF4", [] { InjectKeyPress(VK_F4, kAlt); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DrawnFileDialogTest, AMissingFileIsRefusedWithAMessageAndTheDialogStays) {
  ofn_.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;
  SetMessageBoxResponder([](const MessageBoxRequest&) { return std::optional<int>(IDOK); });
  int focus_after = 0;
  // The refused name must leave the dialog open, or the later steps would never run and Show would
  // report it.
  ASSERT_TRUE(Open({Enter(u"missing.txt"), Do([&] { focus_after = GetDlgCtrlID(GetFocus()); }),
                    Enter(u"a.txt")}));
  EXPECT_EQ(focus_after, kFileNameId) << "the name field is ready for another try";
  EXPECT_EQ(std::u16string(buffer_), Path(u"a.txt"));
  const auto boxes = ShownMessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_THAT(Narrow(boxes[0].request.text), HasSubstr("missing.txt\nFile not found."));
  EXPECT_NE(boxes[0].request.owner, owner_) << "the dialog owns its message";
}

TEST_F(DrawnFileDialogTest, AFolderThatIsNotThereIsRefusedEvenWithoutFlags) {
  SetMessageBoxResponder([](const MessageBoxRequest&) { return std::optional<int>(IDOK); });
  // No flags are set, yet the missing folder is refused. The second name does not exist either,
  // but its folder does, so it is accepted without another box.
  ASSERT_TRUE(Save({Enter(u"nowhere/new.txt"), Enter(u"new.txt")}));
  const auto boxes = ShownMessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_THAT(Narrow(boxes[0].request.text), HasSubstr("Path does not exist."));
}

struct ReplaceCase {
  const char* name;
  DWORD flags;
  std::vector<int> answers;  // to the question, in turn
  // How many boxes must have been shown by the end, one for each answer given.
  std::size_t questions;
};
void PrintTo(const ReplaceCase& c, std::ostream* os) {
  *os << c.name;
}

class DrawnFileDialogReplaceTest : public DrawnFileDialogTest,
                                   public ::testing::WithParamInterface<ReplaceCase> {};

// Each Enter on the existing "a" (saved as a.txt) asks again until the user says Yes.
TEST_P(DrawnFileDialogReplaceTest, SavingOverAnExistingFileAsksFirst) {
  const ReplaceCase& c = GetParam();
  ofn_.Flags = c.flags;
  ofn_.lpstrDefExt = u"txt";
  ofn_.lpstrTitle = u"Save Results";
  std::size_t asked = 0;
  SetMessageBoxResponder(
      [&](const MessageBoxRequest&) { return std::optional<int>(c.answers.at(asked++)); });
  std::vector<DialogPlayer::Step> steps;
  // One Enter is needed for each answer, and at least one even where nothing is asked. The answers
  // No and Yes thus take two: the first leaves the dialog open, the second closes it.
  for (std::size_t i = 0; i < std::max<std::size_t>(1, c.answers.size()); ++i)
    steps.push_back(Enter(u"a"));
  ASSERT_TRUE(Save(steps));
  EXPECT_EQ(std::u16string(buffer_), Path(u"a.txt"));
  const auto boxes = ShownMessageBoxes();
  ASSERT_EQ(boxes.size(), c.questions);
  for (const auto& box : boxes) {
    EXPECT_EQ(box.request.text, u"a.txt already exists.\nDo you want to replace it?");
    EXPECT_EQ(box.request.caption, u"Save Results");
    // The mask keeps just the set of buttons, so an icon or a default button in the type does not
    // affect the comparison.
    EXPECT_EQ(box.request.type & MB_TYPEMASK, static_cast<UINT>(MB_YESNO));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, DrawnFileDialogReplaceTest,
    ::testing::Values(ReplaceCase{"YesReplaces", OFN_OVERWRITEPROMPT, {IDYES}, 1},
                      ReplaceCase{"NoKeepsTheDialogOpen", OFN_OVERWRITEPROMPT, {IDNO, IDYES}, 2},
                      ReplaceCase{"WithoutTheFlagNothingIsAsked", 0, {}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DrawnFileDialogTest, SaveAddsTheDefaultExtensionToANewName) {
  ofn_.lpstrDefExt = u"txt";
  ofn_.Flags = OFN_OVERWRITEPROMPT;
  ASSERT_TRUE(Save({Enter(u"report")}));
  EXPECT_EQ(std::u16string(buffer_), Path(u"report.txt"));
  // The flag reports an extension other than the default one. Here the default itself was added,
  // so it stays clear, and "report.txt" does not exist yet, so no question about replacing is
  // asked.
  EXPECT_FALSE(ofn_.Flags & OFN_EXTENSIONDIFFERENT);
  EXPECT_TRUE(ShownMessageBoxes().empty());
}

TEST_F(DrawnFileDialogTest, APatternTypedInTheNameFieldFiltersTheList) {
  std::vector<std::u16string> rows;
  std::u16string field;
  // Enter on a pattern filters the list and does not close the dialog. Case is ignored, so "*.MD"
  // finds "c.md", and the folders stay whatever the pattern.
  EXPECT_FALSE(Open({Enter(u"*.MD"), Do([&] {
                       rows = ListRows(List());
                       field = TextOf(DialogItem(kFileNameId));
                       InjectKeyPress(VK_ESCAPE);
                     })}));
  EXPECT_THAT(rows, ElementsAre(u"sub", u"Sub2", u"c.md"));
  EXPECT_EQ(field, u"*.MD");
}

TEST_F(DrawnFileDialogTest, AFolderTypedInTheNameFieldIsOpenedAndPathsAreTaken) {
  std::vector<std::u16string> rows;
  ASSERT_TRUE(
      Open({Enter(u"sub"), Do([&] { rows = ListRows(List()); }), Enter(u"../sub/./inner.txt")}));
  EXPECT_THAT(rows, ElementsAre(u"inner.txt"));
  EXPECT_EQ(std::u16string(buffer_), Path(u"sub/inner.txt"));
}

TEST_F(DrawnFileDialogTest, AnOfferedPathStartsInItsFolderWithItsName) {
  const std::u16string offered = Path(u"sub/new name.txt");
  // The extra character copied is the terminating null.
  std::char_traits<char16_t>::copy(buffer_, offered.c_str(), offered.size() + 1);
  std::vector<std::u16string> rows;
  std::u16string field;
  EXPECT_FALSE(Save({Do([&] {
    rows = ListRows(List());
    field = TextOf(DialogItem(kFileNameId));
    InjectKeyPress(VK_ESCAPE);
  })}));
  // The offered path wins over the initial folder, which is the one above. Its file need not
  // exist, as "new name.txt" does not.
  EXPECT_THAT(rows, ElementsAre(u"inner.txt"));
  EXPECT_EQ(field, u"new name.txt");
}

TEST_F(DrawnFileDialogTest, ATooSmallBufferFailsWithTheSizeItNeeds) {
  ofn_.nMaxFile = 4;
  EXPECT_FALSE(Open({Enter(u"a.txt")}));
  EXPECT_EQ(CommDlgExtendedError(), FNERR_BUFFERTOOSMALL);
  // On this failure the first character of the buffer carries the size needed, counting the
  // terminating null. For the path "/tmp/abc/a.txt" of 14 characters that is 15.
  EXPECT_EQ(buffer_[0], Path(u"a.txt").size() + 1);
}

TEST_F(DrawnFileDialogTest, TheReadOnlyBoxIsOfferedUnlessHiddenAndComesBackAsAFlag) {
  bool shown = false;
  ASSERT_TRUE(Open({Do([&] {
                      shown = DialogItem(kFileReadOnlyId) != nullptr;
                      InjectKeyPress('R', kAlt);
                    }),
                    Enter(u"a.txt")}));
  EXPECT_TRUE(shown);
  EXPECT_TRUE(ofn_.Flags & OFN_READONLY);

  // Assigning replaces the flags as a whole, so the read-only flag that the first dialog handed
  // back does not carry over.
  ofn_.Flags = OFN_HIDEREADONLY;
  ASSERT_TRUE(Open({Do([&] { shown = DialogItem(kFileReadOnlyId) != nullptr; }), Enter(u"a.txt")}));
  EXPECT_FALSE(shown);
  ASSERT_TRUE(Save({Do([&] { shown = DialogItem(kFileReadOnlyId) != nullptr; }), Enter(u"a.txt")}));
  EXPECT_FALSE(shown) << "a save dialog has no read-only box";
}

TEST_F(DrawnFileDialogTest, TabWalksTheControlsInOrderAndAccessKeysReachThem) {
  std::vector<int> order;
  std::vector<DialogPlayer::Step> steps;
  steps.push_back(Do([&] { order.push_back(GetDlgCtrlID(GetFocus())); }));
  // Nine controls take the focus, so nine Tabs end at the name field again. Each press and each
  // reading is a step of its own, because the focus moves only once the dialog's loop has handled
  // the key.
  for (int i = 0; i < 9; ++i) {
    steps.push_back(Do([] { InjectKeyPress(VK_TAB); }));
    steps.push_back(Do([&] { order.push_back(GetDlgCtrlID(GetFocus())); }));
  }
  steps.push_back(Do([] { InjectKeyPress(VK_TAB, kShift); }));
  steps.push_back(Do([&] { order.push_back(GetDlgCtrlID(GetFocus())); }));
  // After Shift+Tab the focus is on the list, so these letters go there and not to the name field.
  // The list finds the row by its text and Open takes it.
  steps.push_back(Do([] { InjectText(u"a.txt"); }));
  steps.push_back(Do([] { InjectKeyPress('O', kAlt); }));  // "&Open"
  ASSERT_TRUE(Open(std::move(steps)));
  // The name field first; the combos' focus is on their inner combo, which has their id.
  EXPECT_THAT(order, ElementsAre(kFileNameId, kFileTypeComboId, kFileReadOnlyId, IDOK, IDCANCEL,
                                 kFileFolderComboId, kFileUpButtonId, kFileHomeButtonId,
                                 kFileListId, kFileNameId, kFileListId));
  EXPECT_EQ(std::u16string(buffer_), Path(u"a.txt"));
}

int g_ticks = 0;
void CountTick(HWND, UINT, UINT_PTR, DWORD) {
  ++g_ticks;
}

TEST_F(DrawnFileDialogTest, TimersRunWhileTheDialogIsOpenCentredOnItsOwner) {
  // The count is global because a timer callback is a plain function, so it has to be cleared
  // here.
  g_ticks = 0;
  SetTimer(owner_, 1, 50, CountTick);
  RECT dialog{};
  // The first step returns false until three ticks have come, which holds back Escape. If timers
  // stood still while the dialog is open, this step would never finish.
  EXPECT_FALSE(Open({[] { return g_ticks >= 3; }, Do([&] {
                       GetWindowRect(OpenDialog(), &dialog);
                       InjectKeyPress(VK_ESCAPE);
                     })}));
  KillTimer(owner_, 1);
  EXPECT_GE(g_ticks, 3);
  RECT owner{};
  GetWindowRect(owner_, &owner);
  // A difference of one pixel is allowed, as halving an odd size rounds.
  EXPECT_NEAR((dialog.left + dialog.right) / 2, (owner.left + owner.right) / 2, 1);
  EXPECT_NEAR((dialog.top + dialog.bottom) / 2, (owner.top + owner.bottom) / 2, 1);
}

TEST_F(DrawnFileDialogTest, WithoutTheTestSwitchTheDialogIsCancelledAtOnce) {
  UseDrawnCommonDialogs(false);
  // No player is needed, because the call returns without running a dialog loop. To the caller it
  // looks like a user's cancel: FALSE with no error code.
  EXPECT_FALSE(GetOpenFileNameW(&ofn_));
  EXPECT_EQ(CommDlgExtendedError(), 0u);
}

}  // namespace
}  // namespace win::testing
