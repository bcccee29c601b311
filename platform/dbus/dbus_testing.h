// Test API of the layer's D-Bus client. The layer's reset leaves the layer without a session
// bus, so tests never reach the desktop of the person running them; a test that starts its own
// bus (dbus-daemon) hands its address over here.
#pragma once

#include <string>

namespace win::testing {

// The address the layer takes as its session bus from now on (empty: none); a connection made
// to the previous one is dropped.
void SetSessionBusAddress(const std::string& address);

}  // namespace win::testing
