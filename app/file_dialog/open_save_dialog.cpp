/*
 * Keeps the settings of the Windows open and save dialogs, shows either one and reads the answer
 * back. Show has PrepareDialogStruct point the record at the object's own strings and buffers, and
 * the dialog then writes its answer into those buffers and the record's offsets. The path,
 * extension and name getters combine the two, so they are meaningful after a dialog was accepted.
 * A cancelled dialog gives false, or a runtime error when cancel_error_ is set; a failed one
 * raises an error.
 */
#include "app/file_dialog/open_save_dialog.h"

#include <algorithm>

#include "app/file_dialog/dialog_error.h"
#include "framework/runtime_error.h"
#include "platform/system/module.h"
#include "platform/window/window.h"

namespace app {

namespace {

using win::DWORD;

constexpr std::int32_t kExtensionDifferentFlag = 0x400;  // an answer of the dialog, not a setting

std::u16string UpToFirstNul(const std::u16string& text, std::size_t from = 0) {
  // An offset at or past the end gives an empty text; substr would throw for one past the end.
  if (from >= text.size())
    return {};
  const std::size_t nul = text.find(u'\0', from);
  return text.substr(from, nul == std::u16string::npos ? std::u16string::npos : nul - from);
}

// Writes the text and one NUL over the buffer's start, cut to the buffer. Without a size the
// buffer gets the default size; a smaller size grows to the text's length.
void WriteOverBuffer(const std::u16string& text, int default_size, int& size,
                     std::u16string& buffer) {
  if (size <= 0) {
    size = default_size;
    buffer.assign(static_cast<std::size_t>(size), u'\0');
  } else if (size < static_cast<int>(text.size())) {
    size = static_cast<int>(text.size());
    buffer.assign(static_cast<std::size_t>(size), u'\0');
  }
  std::u16string with_nul = text + u'\0';
  with_nul.resize(std::min(with_nul.size(), buffer.size()));
  std::copy(with_nul.begin(), with_nul.end(), buffer.begin());
}

// Size 0 means not chosen yet, and PrepareDialogStruct then puts the default in. A positive size
// refills the buffer with NULs, which drops any text in it.
void SetBufferSize(int requested, int& size, std::u16string& buffer) {
  if (requested > 0) {
    size = requested;
    buffer.assign(static_cast<std::size_t>(size), u'\0');
  } else {
    size = 0;
  }
}

// From version 5 of the NT line the dialogs take the full record; earlier systems know only a
// shorter one and refuse an unknown size. If the version can't be read, the shorter size is used.
DWORD RecordSizeForThisSystem() {
  win::OSVERSIONINFOA version{};
  version.dwOSVersionInfoSize = sizeof(version);
  const bool recent_nt = win::GetVersionExA(&version) &&
                         version.dwPlatformId == win::VER_PLATFORM_WIN32_NT &&
                         version.dwMajorVersion >= 5;
  return recent_nt ? sizeof(win::OPENFILENAMEW) : win::OPENFILENAME_SIZE_VERSION_400W;
}

}  // namespace

bool cOpenSaveDialog::ShowOpen(win::HWND ownerHwnd) {
  return Show(ownerHwnd, Which::kOpen);
}

bool cOpenSaveDialog::ShowSave(win::HWND ownerHwnd) {
  return Show(ownerHwnd, Which::kSave);
}

bool cOpenSaveDialog::Show(win::HWND owner, Which which) {
  PrepareDialogStruct(owner, which);
  // The layer's desktop window is always a Unicode window, so the wide dialogs serve every text.
  const win::BOOL chosen =
      which == Which::kOpen ? win::GetOpenFileNameW(&record_) : win::GetSaveFileNameW(&record_);
  if (chosen)
    return true;
  // Both a cancel and a failure make the dialog return false; only this code tells them apart, and
  // it is 0 for a cancel.
  const DWORD code = win::CommDlgExtendedError();
  if (code != 0 || cancel_error_)
    RaiseDialogError(code, which);
  return false;
}

void cOpenSaveDialog::PrepareDialogStruct(win::HWND owner, Which which) {
  // Worked out once and kept in the record until Clear zeroes it.
  if (record_.lStructSize == 0)
    record_.lStructSize = RecordSizeForThisSystem();
  minimum_buffer_size_ = 0;
  record_.hwndOwner = owner;
  if (file_size_ == 0)
    SetBufferSize(kDefaultFileSize, file_size_, file_buffer_);
  if (title_size_ == 0)
    SetBufferSize(kDefaultFileTitleSize, title_size_, title_buffer_);

  // The pointers are set again before each dialog, since a setter may have moved a string's
  // storage in the meantime. Null for an empty text leaves the choice to the dialog.
  record_.lpstrFilter = filter_.empty() ? nullptr : filter_.c_str();
  record_.lpstrCustomFilter = custom_filter_.empty() ? nullptr : custom_filter_.data();
  record_.nMaxCustFilter = static_cast<DWORD>(custom_filter_.size());
  record_.lpstrFile = file_buffer_.data();
  record_.nMaxFile = static_cast<DWORD>(file_size_);
  record_.lpstrFileTitle = title_buffer_.data();
  record_.nMaxFileTitle = static_cast<DWORD>(title_size_);
  record_.lpstrInitialDir = init_dir_.empty() ? nullptr : init_dir_.c_str();
  record_.lpstrTitle = dialog_title_.empty() ? nullptr : dialog_title_.c_str();
  record_.lpstrDefExt = default_ext_.empty() ? nullptr : default_ext_.c_str();

  // Adjusted in a copy, so flags_ keeps the caller's settings and one object can serve both
  // dialogs.
  DWORD flags = static_cast<DWORD>(flags_);
  if (which == Which::kSave) {
    // Saving has to accept the name of a file that does not exist yet.
    flags &= ~win::OFN_FILEMUSTEXIST;
  } else {
    flags &= ~win::OFN_OVERWRITEPROMPT;
    if (flags & win::OFN_FILEMUSTEXIST)
      flags |= win::OFN_PATHMUSTEXIST;
  }
  record_.Flags = flags;
}

void cOpenSaveDialog::RaiseDialogError(DWORD code, Which which) {
  // On this error the dialog leaves the size it needed in the first character of the file buffer.
  // A buffer under 5 characters is reported as -1 instead.
  if (code == win::FNERR_BUFFERTOOSMALL) {
    minimum_buffer_size_ =
        file_buffer_.size() < 5 ? -1 : static_cast<int>(static_cast<win::WORD>(file_buffer_[0]));
  }
  const std::u16string source =
      std::u16string(u"Common Dialog ") + (which == Which::kOpen ? u"Open" : u"Save");
  // Code 0 gets here only for a cancel with cancel_error_ set; it has its own error number because
  // 0 is no error.
  if (code == 0)
    framework::Raise(kCancelErrorNumber, source, u"Cancel was seleted");
  framework::Raise(static_cast<std::int32_t>(code), source, DialogErrorDescription(code));
}

void cOpenSaveDialog::Clear() {
  // Zeroing the record also drops the offsets of the last answer, so FilePath and FileExtension
  // return empty texts afterwards.
  record_ = win::OPENFILENAMEW{};
  file_buffer_.clear();
  file_size_ = 0;
  title_buffer_.clear();
  title_size_ = 0;
  filter_.clear();
  custom_filter_.clear();
  init_dir_.clear();
  dialog_title_.clear();
  default_ext_.clear();
  flags_ = 0;
  cancel_error_ = false;
  minimum_buffer_size_ = 0;
}

std::u16string cOpenSaveDialog::FileName() const {
  const std::size_t offset = record_.nFileOffset;
  // Several files: the folder ends in a NUL instead of a separator, the list in two NULs.
  if (offset > 0 && offset <= file_buffer_.size() && file_buffer_[offset - 1] == u'\0') {
    // With the folder C:\Pics, its NUL is at index 7 and the first name at offset 8. The result
    // runs from the folder to the last name, with the single NULs between them kept.
    const std::size_t end = file_buffer_.find(std::u16string_view(u"\0\0", 2), offset);
    return file_buffer_.substr(0, end);
  }
  return UpToFirstNul(file_buffer_);
}

void cOpenSaveDialog::SetFileName(const std::u16string& fTitle) {
  WriteOverBuffer(fTitle, kDefaultFileSize, file_size_, file_buffer_);
}

std::u16string cOpenSaveDialog::FileTitle() const {
  return UpToFirstNul(title_buffer_);
}

void cOpenSaveDialog::SetFileTitle(const std::u16string& fTitle) {
  WriteOverBuffer(fTitle, kDefaultFileTitleSize, title_size_, title_buffer_);
}

void cOpenSaveDialog::SetInitDir(const std::u16string& fPath) {
  init_dir_ = fPath;
  if (!init_dir_.empty() && init_dir_.back() != win::kPathSeparator)
    init_dir_ += win::kPathSeparator;
}

std::u16string cOpenSaveDialog::FilePath() const {
  const std::size_t offset = record_.nFileOffset;
  if (offset == 0)
    return {};
  // The folder is what comes before the separator ahead of the name; the root folder is only
  // that separator, and keeps it.
  const std::size_t length = std::min<std::size_t>(offset - 1, file_buffer_.size());
  if (length == 0 && !file_buffer_.empty() && file_buffer_[0] == win::kPathSeparator)
    return std::u16string(1, win::kPathSeparator);
  return file_buffer_.substr(0, length);
}

std::u16string cOpenSaveDialog::FileExtension() const {
  if (record_.nFileExtension == 0)
    return {};
  // The offset points just past the dot: 10 in C:\Docs\a.txt, which gives "txt".
  return UpToFirstNul(file_buffer_, record_.nFileExtension);
}

std::u16string cOpenSaveDialog::Filter() const {
  const std::size_t end = filter_.find(std::u16string_view(u"\0\0", 2));
  std::u16string shown = filter_.substr(0, end);
  std::replace(shown.begin(), shown.end(), u'\0', u'|');
  return shown;
}

void cOpenSaveDialog::SetFilter(const std::u16string& fFilter) {
  filter_ = fFilter;
  if (filter_.empty())
    return;
  // The dialog wants NUL-separated pairs with two NULs at the end. "Text|*.txt" becomes Text, NUL,
  // *.txt, NUL, and the terminator that c_str() adds supplies the second one.
  std::replace(filter_.begin(), filter_.end(), u'|', u'\0');
  filter_ += u'\0';
}

void cOpenSaveDialog::SetFlags(std::int32_t dFlags) {
  // A negative value is ignored and the earlier flags stay. From 0x1404 the answer bit is removed,
  // leaving 0x1004.
  if (dFlags >= 0)
    flags_ = dFlags & ~kExtensionDifferentFlag;
}

// A positive size empties the file buffer, so it has to be set before SetFileName for the name to
// survive.
void cOpenSaveDialog::SetMaxFileSize(int nSize) {
  SetBufferSize(nSize, file_size_, file_buffer_);
}

void cOpenSaveDialog::SetMaxFileTitleSize(int nSize) {
  SetBufferSize(nSize, title_size_, title_buffer_);
}

void cOpenSaveDialog::SetCustomFilterSize(int nSize) {
  // The size reserves room the dialog may write to; zero or less removes it, and the dialog is
  // then given no custom filter.
  if (nSize > 0)
    custom_filter_.assign(static_cast<std::size_t>(nSize), u'\0');
  else
    custom_filter_.clear();
}

}  // namespace app
