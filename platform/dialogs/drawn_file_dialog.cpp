/*
 * Builds and runs a file dialog out of the layer's own controls and returns the chosen path,
 * filter and read-only mark. Run creates the frame, adds the controls, sets the starting folder
 * and name, and enters the modal loop. Folder changes go through ShowFolder, which keeps the
 * folder combo, the list and the Up button in step. A file picked in the list or typed into the
 * name field ends up in Choose, which checks it, may ask about replacing, and closes the dialog
 * only when both pass.
 */
#include "platform/dialogs/drawn_file_dialog.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/controls/button/button.h"
#include "platform/controls/combobox/combobox.h"
#include "platform/controls/edit/edit.h"
#include "platform/controls/listbox/list_box.h"
#include "platform/controls/static/static_control.h"
#include "platform/dialogs/drawn_dialog.h"
#include "platform/dialogs/file_choice.h"
#include "platform/dialogs/file_dialog.h"
#include "platform/dialogs/file_entry_text.h"
#include "platform/dialogs/file_glyphs.h"
#include "platform/dialogs/folder_listing.h"
#include "platform/dialogs/message_box.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/image_list.h"
#include "platform/gdi/owned.h"
#include "platform/text/text.h"
#include "platform/window/window.h"

namespace win::detail {

namespace {

using Kind = FileDialogRequest::Kind;

// Layout at 96 dpi, in client pixels.
constexpr int kWidth = 560;
constexpr int kMargin = 10;
constexpr int kButtonWidth = 88;
constexpr int kButtonHeight = 23;
constexpr int kSmallButtonWidth = 72;
constexpr int kFieldHeight = 21;
constexpr int kLabelHeight = 14;
constexpr int kFieldLeft = 104;
constexpr int kListTop = 58;
constexpr int kListHeight = 240;
constexpr int kRowHeight = 18;
// A starting height; FitDropDown replaces it once the rows are in.
constexpr int kDropHeight = 320;
constexpr int kMaxDropRows = 16;
// The rows below the list hang on one another: 58 + 240 + 10 puts the name at 308, the type at 338
// and the read-only box at 368, so a taller list moves them all.
constexpr int kNameRow = kListTop + kListHeight + 10;
constexpr int kTypeRow = kNameRow + 30;
constexpr int kReadOnlyRow = kTypeRow + 30;
// Columns of the list, from the right edge of a row.
constexpr int kModifiedWidth = 116;
// The column widths serve both the headings in BuildList and the rows in OnDrawItem; changing a
// width in one place alone would set them apart.
constexpr int kSizeWidth = 76;
constexpr int kColumnGap = 8;

// Text with either character is taken as a pattern by TakeTypedText, not as a file name.
bool HasWildcard(const std::u16string& text) {
  return text.find_first_of(u"*?") != std::u16string::npos;
}

// A combo's drop-down list is as tall as its rows, up to kMaxDropRows. The combo box inside a
// ComboBoxEx keeps its own full height (its frame does not tell it while the frame's own height
// stays that of the field), so both are given it.
void FitDropDown(HWND combo_ex) {
  RECT field{};
  GetWindowRect(combo_ex, &field);
  const int row = static_cast<int>(SendMessageW(combo_ex, CB_GETITEMHEIGHT, 0, 0));
  const int count = static_cast<int>(SendMessageW(combo_ex, CB_GETCOUNT, 0, 0));
  const int rows = std::clamp(count, 1, kMaxDropRows);
  // Field, rows and 2 pixels more: a field of 21 with 3 rows of 18 gives 21 + 54 + 2 = 77, and 40
  // rows are cut to 16, giving 311. At least one row of at least one pixel is counted, so an empty
  // combo or an error answer of -1 cannot shrink the height below the field.
  const int full_height = (field.bottom - field.top) + std::max(row, 1) * rows + 2;
  const auto inner = reinterpret_cast<HWND>(SendMessageW(combo_ex, CBEM_GETCOMBOCONTROL, 0, 0));
  for (HWND combo : {combo_ex, inner}) {
    SetWindowPos(combo, nullptr, 0, 0, field.right - field.left, full_height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

// One run of the dialog: the control handles, the folder on show with its entries, and the answer
// once there is one.
class FileDialogWindow : public DrawnDialog {
 public:
  explicit FileDialogWindow(const FileDialogRequest& request) : request_(request) {}
  std::optional<FileDialogAnswer> Run();

 private:
  // BuildBottomRows and ClientHeight both ask this, so the window grows by a row exactly when the
  // box is added.
  bool HasReadOnlyBox() const {
    return request_.kind == Kind::kOpen && !(request_.flags & OFN_HIDEREADONLY);
  }
  int ClientHeight() const {
    // With the box 368 + 18 + 12 = 398, without it 338 + 23 + 12 = 373; the 12 is the space below
    // the last row.
    return HasReadOnlyBox() ? kReadOnlyRow + 18 + 12 : kTypeRow + kButtonHeight + 12;
  }

  void Build();
  void BuildTopRow();
  void BuildList();
  void BuildBottomRows();
  void FillFilters();
  void StartFolderAndName();

  void ShowFolder(const std::u16string& folder);
  void FillFolderCombo();
  void FillList();
  std::u16string Patterns() const;
  const FolderEntry* SelectedEntry() const;

  void OnCommand(int id, WORD code, HWND control) override;
  void OnDrawItem(const DRAWITEMSTRUCT& item) override;
  LRESULT OnVKeyToItem(WORD key, HWND list) override;

  void ListSelectionChanged();
  void OpenEntry(const FolderEntry& entry);
  void Accept();
  void TakeTypedText(const std::u16string& text);
  void Choose(const std::u16string& path);
  void ComplainAbout(const std::u16string& problem);

  // A reference, so the request has to outlive this object.
  const FileDialogRequest& request_;
  // The folder combo is given the bare handle, so the images are kept here for as long as it may
  // draw them.
  OwnedImageList folder_images_;
  HWND folders_ = nullptr;
  HWND up_ = nullptr;
  HWND list_ = nullptr;
  HWND name_ = nullptr;
  HWND types_ = nullptr;
  // Null when the dialog has no such box; Choose tests for that.
  HWND read_only_ = nullptr;
  std::u16string folder_;
  // The folders from the root down to folder_, in the order of the combo's rows, so that a row
  // number picks a path.
  std::vector<std::u16string> chain_;
  // List rows hold indices into this vector and SelectedEntry returns pointers into it; FillList
  // replaces the contents and makes both out of date.
  std::vector<FolderEntry> entries_;
  std::u16string typed_pattern_;  // a pattern typed into the name field, in place of the filter
  int filter_ = 0;                // counted from 0
  // Empty until Choose accepts a file; Run turns an empty one into a Cancel answer.
  std::optional<FileDialogAnswer> chosen_;
};

std::optional<FileDialogAnswer> FileDialogWindow::Run() {
  // nullopt says that the window could not be made, which a caller can tell from the user's Cancel
  // below.
  if (!Create(request_.owner, request_.title, {kWidth, ClientHeight()}))
    return std::nullopt;
  Build();
  StartFolderAndName();
  RunModal(name_);
  return chosen_ ? *chosen_ : FileDialogAnswer::Cancel();
}

void FileDialogWindow::Build() {
  // The order of these calls is the tab order, and a label comes right before the control that its
  // access key should reach.
  BuildTopRow();
  BuildList();
  BuildBottomRows();
}

void FileDialogWindow::BuildTopRow() {
  const int right = kWidth - kMargin;
  AddControl(kStaticClassName, u"Look &in:", SS_LEFT, At(kMargin, 14, 60, kLabelHeight), -1);
  const int combo_left = 74;
  // Laid out from the right: with `right` at 550, Up starts at 550 - 144 - 6 = 400 and Home at
  // 478, which leaves the combo 400 - 8 - 74 = 318 pixels.
  const int up_left = right - 2 * kSmallButtonWidth - 6;
  folders_ =
      AddControl(WC_COMBOBOXEXW, u"", CBS_DROPDOWNLIST | WS_TABSTOP,
                 At(combo_left, 10, up_left - 8 - combo_left, kDropHeight), kFileFolderComboId);
  folder_images_ = CreateFolderImageList();
  SendMessageW(folders_, CBEM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(folder_images_.get()));
  up_ = AddControl(kButtonClassName, u"&Up", BS_PUSHBUTTON | WS_TABSTOP,
                   At(up_left, 9, kSmallButtonWidth, kButtonHeight), kFileUpButtonId);
  AddControl(kButtonClassName, u"&Home", BS_PUSHBUTTON | WS_TABSTOP,
             At(right - kSmallButtonWidth, 9, kSmallButtonWidth, kButtonHeight), kFileHomeButtonId);
}

void FileDialogWindow::BuildList() {
  const int width = kWidth - 2 * kMargin;
  // Column headings over the list, at the columns its rows draw.
  const int row_right = width - 2 - GetSystemMetrics(SM_CXVSCROLL) - 2;
  const int header_top = kListTop - 16;
  AddControl(kStaticClassName, u"Name", SS_LEFT | SS_NOPREFIX,
             At(kMargin + 2 + 2 + kGlyphSize + 6, header_top, 120, kLabelHeight), -1);
  AddControl(kStaticClassName, u"Size", SS_RIGHT | SS_NOPREFIX,
             At(kMargin + 2 + row_right - kModifiedWidth - kColumnGap - kSizeWidth, header_top,
                kSizeWidth, kLabelHeight),
             -1);
  AddControl(kStaticClassName, u"Modified", SS_LEFT | SS_NOPREFIX,
             At(kMargin + 2 + row_right - kModifiedWidth, header_top, kModifiedWidth, kLabelHeight),
             -1);
  // There is no LBS_SORT, so the rows keep the order ListFolder gives. LBS_NOTIFY brings the
  // selection and double-click commands, LBS_WANTKEYBOARDINPUT the keys for OnVKeyToItem.
  list_ = AddControl(kListBoxClassName, u"",
                     LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY | LBS_WANTKEYBOARDINPUT |
                         LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_TABSTOP,
                     At(kMargin, kListTop, width, kListHeight), kFileListId, WS_EX_CLIENTEDGE);
  SendMessageW(list_, LB_SETITEMHEIGHT, 0, kRowHeight);
}

void FileDialogWindow::BuildBottomRows() {
  // 560 - 10 - 88 - 10 - 104 = 348, so the fields end at 452, 10 pixels short of the buttons at
  // 462.
  const int field_width = kWidth - kMargin - kButtonWidth - 10 - kFieldLeft;
  const int button_left = kWidth - kMargin - kButtonWidth;
  AddControl(kStaticClassName, u"File &name:", SS_LEFT,
             At(kMargin, kNameRow + 4, kFieldLeft - kMargin - 4, kLabelHeight), -1);
  name_ = AddControl(kEditClassName, u"", ES_AUTOHSCROLL | WS_TABSTOP,
                     At(kFieldLeft, kNameRow, field_width, kFieldHeight), kFileNameId,
                     WS_EX_CLIENTEDGE);
  AddControl(kStaticClassName,
             request_.kind == Kind::kOpen ? u"Files of &type:" : u"Save as &type:", SS_LEFT,
             At(kMargin, kTypeRow + 4, kFieldLeft - kMargin - 4, kLabelHeight), -1);
  types_ = AddControl(WC_COMBOBOXEXW, u"", CBS_DROPDOWNLIST | WS_TABSTOP,
                      At(kFieldLeft, kTypeRow, field_width, 200), kFileTypeComboId);
  SendMessageW(types_, CBEM_SETEXTENDEDSTYLE, 0, CBES_EX_NOEDITIMAGE);
  if (HasReadOnlyBox()) {
    read_only_ = AddControl(kButtonClassName, u"Open as &read-only", BS_AUTOCHECKBOX | WS_TABSTOP,
                            At(kFieldLeft, kReadOnlyRow, 200, 18), kFileReadOnlyId);
    SendMessageW(read_only_, BM_SETCHECK, (request_.flags & OFN_READONLY) ? BST_CHECKED : 0, 0);
  }
  // WS_GROUP starts a new group, so the arrow keys on these last two buttons move between them
  // alone.
  AddControl(kButtonClassName, request_.kind == Kind::kOpen ? u"&Open" : u"&Save",
             BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP,
             At(button_left, kNameRow - 1, kButtonWidth, kButtonHeight), IDOK);
  AddControl(kButtonClassName, u"Cancel", BS_PUSHBUTTON | WS_TABSTOP,
             At(button_left, kTypeRow - 1, kButtonWidth, kButtonHeight), IDCANCEL);
  // Has to come before the first ShowFolder, because filling the list reads filter_ for its
  // patterns.
  FillFilters();
}

void FileDialogWindow::FillFilters() {
  for (const FileFilter& filter : request_.filters) {
    COMBOBOXEXITEMW item;
    item.mask = CBEIF_TEXT;
    // -1 appends, which keeps the rows in the order of request_.filters; filter_ indexes both.
    item.iItem = -1;
    item.pszText = const_cast<LPWSTR>(filter.description.c_str());
    SendMessageW(types_, CBEM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
  }
  // The request counts filters from 1 and 0 stands for none: 3 becomes row 2, and 0 becomes row 0.
  // Choose adds the 1 back.
  filter_ = request_.filter_index > 0 ? static_cast<int>(request_.filter_index) - 1 : 0;
  SendMessageW(types_, CB_SETCURSEL, static_cast<WPARAM>(filter_), 0);
  // After the rows are in, since the height depends on their number.
  FitDropDown(types_);
  EnableWindow(types_, request_.filters.empty() ? FALSE : TRUE);
}

// The folder of an offered path, else the initial folder, else the working folder; the name
// field gets the offered name.
void FileDialogWindow::StartFolderAndName() {
  std::u16string start = WorkingFolder();
  // A relative initial folder is taken from the working folder; one that does not exist is passed
  // over without a message.
  if (!request_.initial_dir.empty() && IsFolder(ResolvePath(start, request_.initial_dir)))
    start = ResolvePath(start, request_.initial_dir);
  std::u16string name = request_.initial_file;
  // A name without a slash carries no folder. "docs/a.txt" offered while `start` is /srv opens
  // /srv/docs with "a.txt" in the field; if that folder is not there, the offered text stays whole
  // and the start is unchanged.
  if (name.find(u'/') != std::u16string::npos) {
    const std::u16string offered = ResolvePath(start, name);
    if (IsFolder(FolderOf(offered))) {
      start = FolderOf(offered);
      name = offered.substr(NameStart(offered));
    }
  }
  SetWindowTextW(name_, name.c_str());
  ShowFolder(start);
}

void FileDialogWindow::ShowFolder(const std::u16string& folder) {
  // Copied first, because the folder combo's handler passes a reference into chain_, which
  // FillFolderCombo replaces. The steps after this must use folder_ and not the parameter.
  folder_ = folder;
  FillFolderCombo();
  FillList();
  EnableWindow(up_, folder_ != u"/" ? TRUE : FALSE);
}

void FileDialogWindow::FillFolderCombo() {
  chain_ = FolderChain(folder_);
  SendMessageW(folders_, CB_RESETCONTENT, 0, 0);
  // For /usr/share the rows are "/", "usr" and "share" at indents 0, 1 and 2, and the last one,
  // the current folder, is selected. The root gets its label directly, as it has no name part.
  for (std::size_t i = 0; i < chain_.size(); ++i) {
    const std::u16string label = i == 0 ? u"/" : chain_[i].substr(NameStart(chain_[i]));
    COMBOBOXEXITEMW item;
    item.mask = CBEIF_TEXT | CBEIF_IMAGE | CBEIF_SELECTEDIMAGE | CBEIF_INDENT;
    item.iItem = -1;
    item.pszText = const_cast<LPWSTR>(label.c_str());
    item.iImage = 0;
    item.iSelectedImage = 0;
    item.iIndent = static_cast<int>(i);
    SendMessageW(folders_, CBEM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
  }
  SendMessageW(folders_, CB_SETCURSEL, chain_.size() - 1, 0);
  FitDropDown(folders_);
}

std::u16string FileDialogWindow::Patterns() const {
  // A typed pattern goes before the filter and lasts through folder changes, until a type is
  // picked in the combo.
  if (!typed_pattern_.empty())
    return typed_pattern_;
  // With no filters, or an index of -1 from a combo without a selection, the pattern handed to
  // ListFolder is empty.
  if (filter_ >= 0 && filter_ < static_cast<int>(request_.filters.size()))
    return request_.filters[static_cast<std::size_t>(filter_)].pattern;
  return {};
}

void FileDialogWindow::FillList() {
  entries_ = ListFolder(folder_, Patterns(), (request_.flags & OFN_FORCESHOWHIDDEN) != 0);
  SendMessageW(list_, LB_RESETCONTENT, 0, 0);
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const LRESULT row =
        SendMessageW(list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entries_[i].name.c_str()));
    // The entry's index goes with the row as its data, so drawing and selection find the entry
    // without relying on the row number.
    SendMessageW(list_, LB_SETITEMDATA, static_cast<WPARAM>(row), static_cast<LPARAM>(i));
  }
}

const FolderEntry* FileDialogWindow::SelectedEntry() const {
  const LRESULT row = SendMessageW(list_, LB_GETCURSEL, 0, 0);
  // Null when nothing is selected. Otherwise the pointer leads into entries_ and holds until the
  // next FillList.
  if (row == LB_ERR)
    return nullptr;
  const auto index = static_cast<std::size_t>(SendMessageW(list_, LB_GETITEMDATA, row, 0));
  return index < entries_.size() ? &entries_[index] : nullptr;
}

void FileDialogWindow::OnCommand(int id, WORD code, HWND) {
  switch (id) {
    // IDOK and IDCANCEL are taken whatever the code; they come from the buttons, from Enter and
    // Esc, and IDCANCEL also from closing the frame.
    case IDOK:
      Accept();
      return;
    case IDCANCEL:
      // chosen_ stays empty, which Run reports as Cancel.
      End();
      return;
    case kFileUpButtonId:
      if (code == BN_CLICKED)
        ShowFolder(ParentFolder(folder_));
      return;
    case kFileHomeButtonId:
      if (code == BN_CLICKED)
        ShowFolder(HomeFolder());
      return;
    case kFileFolderComboId:
      if (code == CBN_SELCHANGE) {
        const auto at = static_cast<std::size_t>(SendMessageW(folders_, CB_GETCURSEL, 0, 0));
        // CB_ERR, -1, becomes the largest size_t here and fails this test.
        if (at < chain_.size())
          ShowFolder(chain_[at]);
      }
      return;
    case kFileTypeComboId:
      if (code == CBN_SELCHANGE) {
        filter_ = static_cast<int>(SendMessageW(types_, CB_GETCURSEL, 0, 0));
        // Patterns prefers the typed pattern, so it has to go before the list is filled or the
        // newly picked type would have no effect.
        typed_pattern_.clear();
        FillList();
      }
      return;
    case kFileListId:
      if (code == LBN_SELCHANGE)
        ListSelectionChanged();
      else if (code == LBN_DBLCLK && SelectedEntry())
        OpenEntry(*SelectedEntry());
      return;
    default:
      return;
  }
}

void FileDialogWindow::ListSelectionChanged() {
  const FolderEntry* entry = SelectedEntry();
  // Selecting a folder leaves the name field alone, so a name typed for saving survives a walk
  // through the folders.
  if (entry && !entry->folder)
    SetWindowTextW(name_, entry->name.c_str());
}

void FileDialogWindow::OpenEntry(const FolderEntry& entry) {
  // The path is built before ShowFolder, which refills entries_ while `entry` may refer into it;
  // `entry` must not be used after that call.
  const std::u16string path = ResolvePath(folder_, entry.name);
  if (entry.folder) {
    ShowFolder(path);
    return;
  }
  // Shown first, so that the name is in the field for correction if Choose refuses it.
  SetWindowTextW(name_, entry.name.c_str());
  Choose(path);
}

LRESULT FileDialogWindow::OnVKeyToItem(WORD key, HWND) {
  // Backspace in the list does the same as the Up button; other keys stay with the list.
  if (key != VK_BACK)
    return -1;
  ShowFolder(ParentFolder(folder_));
  return -2;
}

// OK, Enter or a double click: a folder selected in the focused list opens; else the name field
// says what to do.
void FileDialogWindow::Accept() {
  const FolderEntry* entry = SelectedEntry();
  const std::u16string typed = TrimmedText(name_);
  // With a folder selected and "a.txt" typed, Enter in the list opens the folder, while Enter in
  // the name field takes a.txt. An empty field falls back on the selection, and with neither the
  // dialog just stays open.
  if (entry && (GetFocus() == list_ || typed.empty())) {
    OpenEntry(*entry);
    return;
  }
  if (!typed.empty())
    TakeTypedText(typed);
}

void FileDialogWindow::TakeTypedText(const std::u16string& text) {
  const std::u16string path = ResolvePath(folder_, text);
  if (HasWildcard(text)) {
    typed_pattern_ = path.substr(NameStart(path));
    ShowFolder(IsFolder(FolderOf(path)) ? FolderOf(path) : folder_);
    SetWindowTextW(name_, typed_pattern_.c_str());
    return;
  }
  if (IsFolder(path)) {
    // Emptied because the text would next be resolved from the folder just opened: a second Enter
    // on "docs" would look for docs inside docs.
    SetWindowTextW(name_, u"");
    ShowFolder(path);
    return;
  }
  Choose(path);
}

void FileDialogWindow::Choose(const std::u16string& path) {
  FileDialogAnswer answer = FileDialogAnswer::Choose(path, static_cast<DWORD>(filter_ + 1));
  // Without the box the null handle ends the test early and the answer is false.
  answer.read_only = read_only_ && SendMessageW(read_only_, BM_GETCHECK, 0, 0) == BST_CHECKED;
  // A typed folder that is not there is refused whatever the flags: nothing could be saved there.
  FileDialogRequest checked = request_;
  // Added to a copy; the request itself keeps the caller's flags, and ConfirmReplacing is given
  // those.
  checked.flags |= OFN_PATHMUSTEXIST;
  if (const std::u16string problem = FileChoiceProblem(checked, answer); !problem.empty()) {
    ComplainAbout(problem);
    return;
  }
  // Asked after the checks, so the user is not questioned about a file that would be refused
  // anyway. A "no" keeps the dialog open, and the empty problem means no further message box.
  if (!ConfirmReplacing(hwnd(), request_, answer)) {
    ComplainAbout({});
    return;
  }
  // Stored before End, whose flag lets the loop finish and Run read the answer.
  chosen_ = std::move(answer);
  End();
}

// Shows the problem (if any) and leaves the name field ready for another try.
void FileDialogWindow::ComplainAbout(const std::u16string& problem) {
  if (!problem.empty())
    MessageBoxW(hwnd(), problem.c_str(), request_.title.c_str(), MB_OK | MB_ICONWARNING);
  // The message box ran a message loop of its own, so the dialog may have been destroyed
  // meanwhile.
  if (IsWindow(name_)) {
    SetFocus(name_);
    SendMessageW(name_, EM_SETSEL, 0, -1);
  }
}

void FileDialogWindow::OnDrawItem(const DRAWITEMSTRUCT& item) {
  // Row data outside entries_ is not drawn, which keeps the lookup below in range.
  if (item.CtlID != static_cast<UINT>(kFileListId) || item.itemData >= entries_.size())
    return;
  const FolderEntry& entry = entries_[item.itemData];
  HDC dc = item.hDC;
  const bool selected = item.itemState & ODS_SELECTED;
  // The whole row is filled first, because the text is then drawn with a transparent background.
  FillRect(dc, &item.rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  SetBkMode(dc, TRANSPARENT);
  const RECT& r = item.rcItem;
  const int glyph_top = r.top + (r.bottom - r.top - kGlyphSize) / 2;
  if (entry.folder)
    DrawFolderGlyph(dc, r.left + 2, glyph_top);
  else
    DrawFileGlyph(dc, r.left + 2, glyph_top);
  // Columns are placed from the right and the name gets the rest: in a row from 0 to 500, Modified
  // starts at 382, Size at 298, and the name ends at 290, cut with an ellipsis if it is longer.
  const int modified_left = r.right - 2 - kModifiedWidth;
  const int size_left = modified_left - kColumnGap - kSizeWidth;
  RECT name{r.left + 2 + kGlyphSize + 6, r.top, size_left - kColumnGap, r.bottom};
  // DT_NOPREFIX keeps an "&" in a file name from being drawn as an underline.
  const UINT line = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
  DrawTextW(dc, entry.name.c_str(), -1, &name, line | DT_END_ELLIPSIS);
  // Folders leave the size column blank.
  if (!entry.folder) {
    RECT size{size_left, r.top, size_left + kSizeWidth, r.bottom};
    DrawTextW(dc, SizeText(entry.size).c_str(), -1, &size, line | DT_RIGHT);
  }
  RECT modified{modified_left, r.top, r.right - 2, r.bottom};
  DrawTextW(dc, TimeText(entry.modified).c_str(), -1, &modified, line);
  // Last, so that neither the fill nor the text covers it.
  if (item.itemState & ODS_FOCUS)
    DrawFocusRect(dc, &item.rcItem);
}

}  // namespace

std::optional<FileDialogAnswer> RunDrawnFileDialog(const FileDialogRequest& request) {
  FileDialogWindow dialog(request);
  return dialog.Run();
}

}  // namespace win::detail
