// Process-wide state of the layer registers a reset hook here, so that the test API can return
// the whole layer to its initial state between tests (windows, GDI objects, clock, clipboard,
// settings folders, online state, code page...). Hooks run in reverse order of registration, so
// a higher module is reset before the lower ones it uses.
#pragma once

#include <functional>

namespace win::detail {

// Registers a hook; call it from a function-local static initialiser of the module's state.
void RegisterResetHook(std::function<void()> hook);

// Runs every registered hook (test API only).
void RunResetHooks();

}  // namespace win::detail
