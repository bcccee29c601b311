// The procedure chain of a window.
#pragma once

#include <cstddef>
#include <optional>

#include "platform/window/window_internal.h"

namespace win::detail {

// Installs `proc` (returns the procedure it replaces) or, when `proc` is what an installed entry
// was given as its previous procedure, removes that entry (returns the removed procedure).
WNDPROC SetWindowProc(Window& w, WNDPROC proc);

// The window of the innermost Send of the calling thread when it is `hwnd` (kept alive by that
// Send), else null: spares a procedure of the layer the look-up of its window.
Window* ReceivingWindow(HWND hwnd);
// CallWindowProcW for a window at hand.
LRESULT CallProcOfWindow(const Window& w, WNDPROC proc, UINT msg, WPARAM wparam, LPARAM lparam);

// After the window's WM_NCDESTROY: gives it to the subclass entries it did not reach, then
// drops every entry (subclass.cpp).
void EndSubclasses(const WindowPtr& w);
// How many subclass entries the process may hold (none: no limit), for tests of exhausted memory.
void SetSubclassEntryLimit(std::optional<std::size_t> limit);

}  // namespace win::detail
