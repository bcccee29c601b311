// The file and font dialogs under X11: the desktop's own file chooser (through the desktop
// portal) when one answers; otherwise the layer's dialogs, which are not drawn yet, so those
// dialogs are cancelled at once as without a display.
#pragma once

#include <thread>

#include "platform/dialogs/common_dialog_backend.h"

namespace win::detail {

class X11Backend;

// Installed by the X11 backend while it runs. Only `display_thread` shows dialogs.
CommonDialogBackend& X11CommonDialogs(X11Backend* backend, std::thread::id display_thread);

}  // namespace win::detail
