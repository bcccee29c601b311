// The seam through which a display backend shows real file and font dialogs. The backend runs
// the dialog modally and returns the user's action. The test responder, when set, takes
// precedence; with neither, dialogs are cancelled at once.
#pragma once

#include "platform/dialogs/common_dialog_request.h"

namespace win::detail {

class CommonDialogBackend {
 public:
  virtual ~CommonDialogBackend() = default;
  virtual FileDialogAnswer RunFileDialog(const FileDialogRequest& request) = 0;
  virtual FontDialogAnswer RunFontDialog(const FontDialogRequest& request) = 0;
};

// The backend is not owned; null removes it. It stays installed across the layer's reset.
void SetCommonDialogBackend(CommonDialogBackend* backend);
CommonDialogBackend* GetCommonDialogBackend();

}  // namespace win::detail
