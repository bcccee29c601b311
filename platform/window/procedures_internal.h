// The procedure chain of a window.
#pragma once

#include <cstddef>
#include <optional>

#include "platform/window/window_internal.h"

namespace win::detail {

// Installs `proc` (returns the procedure it replaces) or, when `proc` is what an installed entry
// was given as its previous procedure, removes that entry (returns the removed procedure).
WNDPROC SetWindowProc(Window& w, WNDPROC proc);

// After the window's WM_NCDESTROY: gives it to the subclass entries it did not reach, then
// drops every entry (subclass.cpp).
void EndSubclasses(const WindowPtr& w);
// How many subclass entries the process may hold (none: no limit), for tests of exhausted memory.
void SetSubclassEntryLimit(std::optional<std::size_t> limit);

}  // namespace win::detail
