// Test API of the registry. Everything set here is undone by the layer's reset.
#pragma once

#include <string>

#include "platform/registry/registry.h"

namespace win::testing {

// Makes the registry and the autostart entries live under this folder instead of
// $XDG_CONFIG_HOME (~/.config): the store in <folder>/lingvaro/, the entries in
// <folder>/autostart/. Tests must set it so they never touch the user's own settings.
void SetConfigHome(const std::string& folder);

// Makes writes under a root fail with ERROR_ACCESS_DENIED (reads still work), as for a user
// without the rights to change machine-wide settings.
void SetRegistryRootWritable(HKEY root, bool writable);

}  // namespace win::testing
