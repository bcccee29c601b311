// The desktop session's bus, shared by everything in the layer that talks to the desktop. It is
// connected the first time something asks for it (never at start-up), and connecting does not
// wait for the bus: a missing bus gives null at once and callers take their other path.
#pragma once

#include <memory>

#include "platform/dbus/bus.h"

namespace win::dbus {

// The session bus, connected on first use; null when the session has none. A connection that
// broke is dropped here, and the next call connects anew.
std::shared_ptr<Bus> SessionBus();
// The session bus when it is already connected (never connects): what the event loop waits on.
Bus* ConnectedSessionBus();

}  // namespace win::dbus
