/*
 * Makes a property change that alters nothing and blocks until its PropertyNotify arrives, told
 * from other events by window and atom.
 */
#include "platform/backend/x11/x11_server_time.h"

#include <X11/Xatom.h>

namespace win::detail {

namespace {

struct Wanted {
  ::Window window;
  Atom property;
};

// XIfEvent runs this with the display locked, so it must not call Xlib.
Bool IsTheNotice(Display*, XEvent* event, XPointer arg) {
  const auto* wanted = reinterpret_cast<const Wanted*>(arg);
  return event->type == PropertyNotify && event->xproperty.window == wanted->window &&
         event->xproperty.atom == wanted->property;
}

}  // namespace

Time ServerTimeNow(Display* display, ::Window window, Atom property) {
  XChangeProperty(display, window, property, XA_STRING, 8, PropModeAppend, nullptr, 0);
  Wanted wanted{window, property};
  XEvent event;
  XIfEvent(display, &event, &IsTheNotice, reinterpret_cast<XPointer>(&wanted));
  return event.xproperty.time;
}

}  // namespace win::detail
