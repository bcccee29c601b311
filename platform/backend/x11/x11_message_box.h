// The message box drawn by the layer itself: a modal window of the layer (which the display
// backend shows like any other) with the text, a simple icon and the buttons of the box's type.
#pragma once

#include "platform/dialogs/message_box_backend.h"

namespace win::detail {

// The drawn box; the X11 backend installs it through SetMessageBoxBackend while it runs.
MessageBoxBackend& DrawnMessageBox();

}  // namespace win::detail
