// Test API of the file and font dialogs. Everything set here is undone by the layer's reset.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "platform/dialogs/common_dialog_request.h"

namespace win::testing {

// The responder is asked when the dialog opens and again whenever its message loop has nothing
// to do; nullopt leaves the dialog open for now. An answer the dialog does not take (a file that
// must exist and does not, a size outside the allowed range) also leaves it open, with the
// reason in the next request's problem. A dialog whose loop has nothing left to wait for is
// cancelled and the layer's stall handler is told.
using FileDialogResponder =
    std::function<std::optional<FileDialogAnswer>(const FileDialogRequest&)>;
void SetFileDialogResponder(FileDialogResponder responder);

using FontDialogResponder =
    std::function<std::optional<FontDialogAnswer>(const FontDialogRequest&)>;
void SetFontDialogResponder(FontDialogResponder responder);

// With `drawn`, a dialog without a responder is the layer's own drawn dialog (as under a display)
// instead of being cancelled at once, so that tests can play the user on it with injected input
// (testing.h) from an idle callback: the dialog's window has the class "LingvaroDialog" and its
// controls the ids of drawn_file_dialog.h and drawn_font_dialog.h.
void UseDrawnCommonDialogs(bool drawn);

// Every dialog shown, in order, with the request as last seen and the function's result.
struct ShownFileDialog {
  FileDialogRequest request;
  BOOL result = FALSE;
  DWORD error = 0;
};
std::vector<ShownFileDialog> ShownFileDialogs();

struct ShownFontDialog {
  FontDialogRequest request;
  BOOL result = FALSE;
  DWORD error = 0;
};
std::vector<ShownFontDialog> ShownFontDialogs();

}  // namespace win::testing
