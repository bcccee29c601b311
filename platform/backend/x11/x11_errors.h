// X protocol errors are recorded instead of ending the program (the default Xlib handler exits):
// a window that vanished or a refused grab is an answer, not a crash.
#pragma once

#include <X11/Xlib.h>

namespace win::detail {

// Installs the recording handler (once per process).
void InstallX11ErrorHandler();
// Runs the requests queued so far and returns the first error code they caused (Success: none).
int SyncAndTakeError(Display* display);

}  // namespace win::detail
