// The rules a file dialog applies to the files the user chose, shared by the answers of the test
// responder and by the layer's own drawn dialog: the default extension, the checks that keep the
// dialog open, and the question before an existing file is replaced.
#pragma once

#include <string>
#include <vector>

#include "platform/dialogs/common_dialog_request.h"

namespace win::detail {

// Where the name begins in a path (after its last '/'), and the folder before it ("/" for a
// file at the root, empty for a bare name).
std::size_t NameStart(const std::u16string& path);
std::u16string FolderOf(const std::u16string& path);

bool IsFolder(const std::u16string& path);
bool IsFile(const std::u16string& path);

// The files the dialog returns: each chosen path with the default extension added (after a dot)
// when its name has no dot.
std::vector<std::u16string> ChosenFiles(const FileDialogRequest& request,
                                        const FileDialogAnswer& answer);

// Why the dialog would not close on this answer, as its message says it; empty when it closes.
// Covers several files without OFN_ALLOWMULTISELECT, a name that is no file name, files in
// different folders, a missing folder (OFN_PATHMUSTEXIST, OFN_FILEMUSTEXIST) and a missing file
// (OFN_FILEMUSTEXIST).
std::u16string FileChoiceProblem(const FileDialogRequest& request, const FileDialogAnswer& answer);

// For a save dialog with OFN_OVERWRITEPROMPT whose chosen file exists: asks the user in a message
// box owned by `owner` whether to replace it. True when the answer may be taken (no question, or
// Yes).
bool ConfirmReplacing(HWND owner, const FileDialogRequest& request, const FileDialogAnswer& answer);

// True when the name matches one of the ';'-separated patterns, without letter case; '*' stands
// for any run of characters, '?' for one, and "*.*" for every name. An empty pattern list
// matches every name.
bool MatchesPatterns(std::u16string_view name, std::u16string_view patterns);

}  // namespace win::detail
