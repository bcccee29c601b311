// The message box drawn by the layer itself: a modal window of the layer (which the display
// backend shows like any other) with the text, a simple icon and the buttons of the box's type.
#pragma once

#include <thread>

#include "platform/dialogs/message_box_backend.h"

namespace win::detail {

// The drawn box; the X11 backend installs it through SetMessageBoxBackend while it runs. Only
// `display_thread` can show it: windows of other threads do not reach the display.
MessageBoxBackend& DrawnMessageBox(std::thread::id display_thread);

}  // namespace win::detail
