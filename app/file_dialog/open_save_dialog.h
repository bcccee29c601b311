// The open and save dialog object: the system's file dialogs behind properties, with dialog
// failures raised as numbered run-time errors. An object may be shown repeatedly; it keeps its
// settings and the last chosen name between shows.
#pragma once

#include <cstdint>
#include <string>

#include "platform/base/win_types.h"
#include "platform/dialogs/file_dialog.h"

namespace app {

class cOpenSaveDialog {
 public:
  // The number raised when a dialog is cancelled while CancelError is on.
  static constexpr std::int32_t kCancelErrorNumber = static_cast<std::int32_t>(0x80040000u);
  static constexpr int kDefaultFileSize = 520;
  static constexpr int kDefaultFileTitleSize = 260;

  // Shows the dialog; true when a file was chosen. Cancelling returns false, or raises the
  // cancel error with CancelError on; any failure of the dialog itself is raised.
  bool ShowOpen(win::HWND ownerHwnd);
  bool ShowSave(win::HWND ownerHwnd);
  // Back to the starting state: no texts, buffers, sizes or flags; CancelError off.
  void Clear();

  bool CancelError() const { return cancel_error_; }
  void SetCancelError(bool cErr) { cancel_error_ = cErr; }

  // The chosen path; after a multiple selection the folder and the names separated by NULs.
  std::u16string FileName() const;
  void SetFileName(const std::u16string& fTitle);
  std::u16string FileTitle() const;
  void SetFileTitle(const std::u16string& fTitle);
  std::u16string InitDir() const { return init_dir_; }
  void SetInitDir(const std::u16string& fPath);
  // The chosen file's folder without its final separator ("/" for the root folder).
  std::u16string FilePath() const;
  void SetFilePath(const std::u16string& fPath) { SetInitDir(fPath); }
  // The chosen file's extension without the dot.
  std::u16string FileExtension() const;
  std::u16string DialogTitle() const { return dialog_title_; }
  void SetDialogTitle(const std::u16string& dTitle) { dialog_title_ = dTitle; }
  // Entries separated by "|": description|pattern|description|pattern.
  std::u16string Filter() const;
  void SetFilter(const std::u16string& fFilter);
  std::int32_t Flags() const { return flags_; }
  void SetFlags(std::int32_t dFlags);
  std::int32_t FlagsEx() const { return static_cast<std::int32_t>(record_.FlagsEx); }
  void SetFlagsEx(std::int32_t dFlags) { record_.FlagsEx = static_cast<win::DWORD>(dFlags); }
  int MaxFileSize() const { return file_size_ > 0 ? file_size_ : kDefaultFileSize; }
  void SetMaxFileSize(int nSize);
  int MaxFileTitleSize() const { return title_size_ > 0 ? title_size_ : kDefaultFileTitleSize; }
  void SetMaxFileTitleSize(int nSize);
  // The filter selected, counted from 1; the dialog sets the user's last choice.
  int FilterIndex() const { return static_cast<int>(record_.nFilterIndex); }
  void SetFilterIndex(int nIndex) { record_.nFilterIndex = nIndex < 0 ? 0 : nIndex; }
  std::u16string DefaultExt() const { return default_ext_; }
  void SetDefaultExt(const std::u16string& fExt) { default_ext_ = fExt; }
  win::LPARAM CustomHookData() const { return record_.lCustData; }
  void SetCustomHookData(win::LPARAM nPointer) { record_.lCustData = nPointer; }
  win::LPOFNHOOKPROC CustomHookProc() const { return record_.lpfnHook; }
  void SetCustomHookProc(win::LPOFNHOOKPROC nProc) { record_.lpfnHook = nProc; }
  int CustomFilterSize() const { return static_cast<int>(custom_filter_.size()); }
  void SetCustomFilterSize(int nSize);
  // After a too-small-buffer failure, the size the dialog asked for (-1 when it cannot be
  // read); 0 otherwise.
  int MinimumBufferSizeRequired() const { return minimum_buffer_size_; }

 private:
  enum class Which { kOpen, kSave };

  bool Show(win::HWND owner, Which which);
  void PrepareDialogStruct(win::HWND owner, Which which);
  [[noreturn]] void RaiseDialogError(win::DWORD code, Which which);

  win::OPENFILENAMEW record_{};
  std::u16string file_buffer_;
  int file_size_ = 0;
  std::u16string title_buffer_;
  int title_size_ = 0;
  std::u16string filter_;
  std::u16string custom_filter_;
  std::u16string init_dir_;
  std::u16string dialog_title_;
  std::u16string default_ext_;
  std::int32_t flags_ = 0;
  bool cancel_error_ = false;
  int minimum_buffer_size_ = 0;
};

}  // namespace app
