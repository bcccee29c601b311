// The procedure chain of a window.
#pragma once

#include "platform/window/window_internal.h"

namespace win::detail {

// Installs `proc` (returns the procedure it replaces) or, when `proc` is what an installed entry
// was given as its previous procedure, removes that entry (returns the removed procedure).
WNDPROC SetWindowProc(Window& w, WNDPROC proc);

}  // namespace win::detail
