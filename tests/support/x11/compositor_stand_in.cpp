/*
 * Opens its own X connection, makes a 1 by 1 window outside the screen and claims the selection
 * for it, then gives the claim up on destruction. When the display cannot be opened, owns_ stays
 * false and the destructor has nothing to undo.
 */
#include "tests/support/x11/compositor_stand_in.h"

#include <X11/Xlib.h>

namespace lingvaro::testing {

CompositorStandIn::CompositorStandIn(const std::string& display_name) {
  display_ = XOpenDisplay(display_name.c_str());
  if (!display_)
    return;
  const int screen = DefaultScreen(display_);
  // Screen 0 gives _NET_WM_CM_S0.
  const std::string name = "_NET_WM_CM_S" + std::to_string(screen);
  Atom selection = XInternAtom(display_, name.c_str(), False);
  selection_ = selection;
  ::Window owner =
      XCreateSimpleWindow(display_, RootWindow(display_, screen), -10, -10, 1, 1, 0, 0, 0);
  XSetSelectionOwner(display_, selection, owner, CurrentTime);
  // Setting the owner reports no result, so the server is asked who holds the selection now.
  owns_ = XGetSelectionOwner(display_, selection) == owner;
  XSync(display_, False);
}

CompositorStandIn::~CompositorStandIn() {
  if (!display_)
    return;
  // Given up explicitly: a closed connection is noticed by the server only some time later.
  XSetSelectionOwner(display_, selection_, None, CurrentTime);
  XSync(display_, False);
  XCloseDisplay(display_);
}

}  // namespace lingvaro::testing
