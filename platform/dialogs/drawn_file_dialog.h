// The open and save dialog that the layer draws itself, for displays where the desktop offers no
// file chooser of its own.
//
// From the top: the folder combo ("Look in") with the folders from the root down to the current
// one, the Up and Home buttons; the list of the current folder (folders first, then the files
// that match the chosen filter, each sorted by name; hidden files only with
// OFN_FORCESHOWHIDDEN) with size and time of change; the file name field with the Open or Save
// button; the filter combo with Cancel; for an open dialog without OFN_HIDEREADONLY, the
// read-only box.
//
// Choosing: a double click or Enter on a folder opens it, on a file chooses it; a file selected
// in the list is put into the name field. Backspace in the list goes up. The name field takes a
// name, a relative or full path ("~" is the home folder) or a pattern with '*' or '?' (which
// then filters the list); a folder typed there is opened. The choice is checked as the record's
// flags ask (file_choice.h), and for a save dialog with OFN_OVERWRITEPROMPT the user is asked
// before an existing file is replaced; a problem is shown in a message box and the dialog stays.
//
// Left undone: several files at once (OFN_ALLOWMULTISELECT), the create question
// (OFN_CREATEPROMPT), hook procedures and templates, and making new folders.
#pragma once

#include <optional>

#include "platform/dialogs/common_dialog_request.h"

namespace win::detail {

// The control ids, for tests that play the user.
inline constexpr int kFileFolderComboId = 201;
inline constexpr int kFileUpButtonId = 202;
inline constexpr int kFileHomeButtonId = 203;
inline constexpr int kFileListId = 204;
inline constexpr int kFileNameId = 205;
inline constexpr int kFileTypeComboId = 206;
inline constexpr int kFileReadOnlyId = 207;

// Shows the dialog modally over request.owner (disabled meanwhile) and returns the user's
// choice or a cancel; nullopt when the dialog cannot be created.
std::optional<FileDialogAnswer> RunDrawnFileDialog(const FileDialogRequest& request);

}  // namespace win::detail
