// The open and save file dialogs. Headless, a dialog is answered by the test responder
// (common_dialogs_testing.h) while a nested message loop keeps timers and posted messages
// running; a display backend shows a real dialog (common_dialog_backend.h: the desktop's chooser
// or the layer's drawn dialog, drawn_file_dialog.h); with neither, the dialog is cancelled at
// once. The owner window is disabled while the dialog is open. A responder's answer naming an
// existing file for a save dialog with OFN_OVERWRITEPROMPT is first put to the user in a message
// box (answered by the message box responder); No keeps the dialog open.
//
// Paths use the layer's separator '/'. A chosen file comes back as its full path in lpstrFile
// with nFileOffset at its name and nFileExtension at the first character after its last dot (at
// the final NUL when the name has no extension, 0 when it ends in a dot). With
// OFN_ALLOWMULTISELECT several files come back as the folder, a NUL, each name and a NUL, and a
// second NUL at the end; nFileOffset then points at the first name.
#pragma once

#include <cstddef>

#include "platform/base/win_types.h"
#include "platform/dialogs/common_dialog_error.h"

namespace win {

using LPOFNHOOKPROC = UINT_PTR (*)(HWND, UINT, WPARAM, LPARAM);

struct OPENFILENAMEW {
  DWORD lStructSize = 0;
  HWND hwndOwner = nullptr;
  HINSTANCE hInstance = nullptr;
  LPCWSTR lpstrFilter = nullptr;  // pairs of description and pattern, each NUL-ended; NUL ends
  LPWSTR lpstrCustomFilter = nullptr;
  DWORD nMaxCustFilter = 0;
  DWORD nFilterIndex = 0;      // counted from 1; 0 takes the first filter
  LPWSTR lpstrFile = nullptr;  // in: the name offered; out: the chosen path
  DWORD nMaxFile = 0;          // characters in lpstrFile, the final NUL included
  LPWSTR lpstrFileTitle = nullptr;
  DWORD nMaxFileTitle = 0;
  LPCWSTR lpstrInitialDir = nullptr;
  LPCWSTR lpstrTitle = nullptr;  // null: "Open" or "Save As"
  DWORD Flags = 0;
  WORD nFileOffset = 0;
  WORD nFileExtension = 0;
  LPCWSTR lpstrDefExt = nullptr;  // added (after a dot) to a chosen name without an extension
  LPARAM lCustData = 0;
  LPOFNHOOKPROC lpfnHook = nullptr;
  LPCWSTR lpTemplateName = nullptr;
  void* pvReserved = nullptr;
  DWORD dwReserved = 0;
  DWORD FlagsEx = 0;
};

// The record's size without its last three fields, accepted as well.
inline constexpr DWORD OPENFILENAME_SIZE_VERSION_400W = offsetof(OPENFILENAMEW, pvReserved);

inline constexpr DWORD OFN_READONLY = 0x00000001;
inline constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
inline constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
inline constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
inline constexpr DWORD OFN_SHOWHELP = 0x00000010;
inline constexpr DWORD OFN_ENABLEHOOK = 0x00000020;
inline constexpr DWORD OFN_ENABLETEMPLATE = 0x00000040;
inline constexpr DWORD OFN_ENABLETEMPLATEHANDLE = 0x00000080;
inline constexpr DWORD OFN_NOVALIDATE = 0x00000100;
inline constexpr DWORD OFN_ALLOWMULTISELECT = 0x00000200;
inline constexpr DWORD OFN_EXTENSIONDIFFERENT = 0x00000400;  // out: not the default extension
inline constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
inline constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
inline constexpr DWORD OFN_CREATEPROMPT = 0x00002000;
inline constexpr DWORD OFN_SHAREAWARE = 0x00004000;
inline constexpr DWORD OFN_NOREADONLYRETURN = 0x00008000;
inline constexpr DWORD OFN_NOTESTFILECREATE = 0x00010000;
inline constexpr DWORD OFN_NONETWORKBUTTON = 0x00020000;
inline constexpr DWORD OFN_NOLONGNAMES = 0x00040000;
inline constexpr DWORD OFN_EXPLORER = 0x00080000;
inline constexpr DWORD OFN_NODEREFERENCELINKS = 0x00100000;
inline constexpr DWORD OFN_LONGNAMES = 0x00200000;
inline constexpr DWORD OFN_ENABLESIZING = 0x00800000;
inline constexpr DWORD OFN_DONTADDTORECENT = 0x02000000;
inline constexpr DWORD OFN_FORCESHOWHIDDEN = 0x10000000;
inline constexpr DWORD OFN_EX_NOPLACESBAR = 0x00000001;

// TRUE when the user chose a file. FALSE with CommDlgExtendedError() 0 when the dialog was
// cancelled, else with the failure: CDERR_STRUCTSIZE, CDERR_INITIALIZATION (no file buffer),
// CDERR_NOHINSTANCE / CDERR_NOHOOK (template or hook flag without what it needs),
// CDERR_DIALOGFAILURE (an owner that is not a window), FNERR_BUFFERTOOSMALL (the chosen path
// does not fit: the characters needed are left in lpstrFile[0]).
// A hook procedure is accepted but not called, and templates are not shown.
BOOL GetOpenFileNameW(OPENFILENAMEW* lpofn);
BOOL GetSaveFileNameW(OPENFILENAMEW* lpofn);

}  // namespace win
