// The shared machinery of the command bar with its menus: besides colours, system flags and the
// colour scheme, the first control's set-up installs the keyboard hook, and the last control's
// tear-down ends menu mode (every level) and removes both hooks.
#pragma once

namespace commandbar {

// Makes the registry use this machinery from now on (idempotent; every control calls it before
// it registers).
void InstallMenuMachinery();

}  // namespace commandbar
