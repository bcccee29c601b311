// Choosing the backend at program start.
#pragma once

namespace win {

// Installs the X11 backend when the environment offers a display ($DISPLAY set and
// LINGVARO_HEADLESS not "1") and the display can be opened; true when it was installed.
// Without it the layer stays headless.
bool InstallDisplayBackend();

}  // namespace win
