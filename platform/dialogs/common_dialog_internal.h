// Shared by the file and font dialogs: asking for the user's action and keeping the record of
// shown dialogs.
#pragma once

#include <functional>
#include <string>

#include "platform/dialogs/common_dialog_request.h"

namespace win::detail {

// Returns why an answer cannot be taken, or the empty text when it can.
using FileAnswerCheck = std::function<std::u16string(const FileDialogAnswer&)>;
using FontAnswerCheck = std::function<std::u16string(const FontDialogAnswer&)>;

// The user's action on a dialog: from the test responder in a modal loop with the owner
// disabled, else from the display backend, else from the layer's drawn dialog when tests asked
// for it (UseDrawnCommonDialogs), else a cancel. `check` applies to every answer; `confirm` asks
// the user about a responder's answer that passed it (a dialog that is shown asks itself).
FileDialogAnswer AskFileDialog(FileDialogRequest& request, const FileAnswerCheck& check,
                               const FileAnswerCheck& confirm);
FontDialogAnswer AskFontDialog(FontDialogRequest& request, const FontAnswerCheck& check);

void RecordFileDialog(const FileDialogRequest& request, BOOL result, DWORD error);
void RecordFontDialog(const FontDialogRequest& request, BOOL result, DWORD error);

}  // namespace win::detail
