// Cancel mode: before a modal box or dialog takes over the program, its active window is told
// with WM_CANCELMODE to end what it holds the user in (an open menu, a drag), so that nothing of
// it stays drawn or pending behind the modal window. An owner that the modal window disables
// hears it again from EnableWindow.
#pragma once

namespace win::detail {

// Sends WM_CANCELMODE to the active window when it belongs to the calling thread; nothing
// otherwise.
void CancelActiveWindowMode();

}  // namespace win::detail
