// The X server's time now, for what brings no time of its own.
#pragma once

#include <X11/Xlib.h>

namespace win::detail {

// An empty append to `property` of `window` (which must select PropertyChangeMask) comes back as
// a notice stamped with the server's time. A round trip: other events wait in the queue
// meanwhile, in their order.
Time ServerTimeNow(Display* display, ::Window window, Atom property);

}  // namespace win::detail
