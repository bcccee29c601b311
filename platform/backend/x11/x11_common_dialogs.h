// The file and font dialogs under X11: for files the desktop's own chooser (through the desktop
// portal) when one answers, otherwise the layer's drawn file dialog; for fonts the layer's drawn
// font dialog. A thread other than the display's gets a cancel at once.
#pragma once

#include <thread>

#include "platform/dialogs/common_dialog_backend.h"

namespace win::detail {

class X11Backend;

// Installed by the X11 backend while it runs. Only `display_thread` shows dialogs.
CommonDialogBackend& X11CommonDialogs(X11Backend* backend, std::thread::id display_thread);

}  // namespace win::detail
