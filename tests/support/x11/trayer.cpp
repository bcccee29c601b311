/*
 * Runs the real trayer program on the test's display and finds the icons docked in it. Start
 * launches it and waits for the tray selection to have an owner, giving up if the process ends;
 * DockedIcon then searches the window tree by resource name, first for the tray and then for the
 * icon inside it. Pause and Resume stop and continue the process with signals.
 */
#include "tests/support/x11/trayer.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>

#include <functional>

#include "platform/backend/x11/x11_errors.h"
#include "tests/support/x11/display_wait.h"

namespace lingvaro::testing {

namespace {

std::string ResName(Display* d, ::Window window) {
  XClassHint hint{};
  if (!XGetClassHint(d, window, &hint))
    return {};
  std::string name = hint.res_name ? hint.res_name : "";
  XFree(hint.res_name);
  XFree(hint.res_class);
  return name;
}

// The first window below `window` (itself included) that `match` takes, depth first.
::Window FindBelow(Display* d, ::Window window, const std::function<bool(::Window)>& match) {
  if (match(window))
    return window;
  ::Window root = 0, parent = 0;
  ::Window* children = nullptr;
  unsigned count = 0;
  // A window that cannot be queried, such as one just destroyed, counts as having no match below
  // it.
  if (!XQueryTree(d, window, &root, &parent, &children, &count))
    return 0;
  ::Window found = 0;
  for (unsigned i = 0; i < count && !found; ++i)
    found = FindBelow(d, children[i], match);
  if (children)
    XFree(children);
  return found;
}

}  // namespace

Trayer::~Trayer() {
  if (process_.pid() > 0 && !process_.EndStatus())
    Resume();  // a paused tray could not end
  if (display_)
    XCloseDisplay(display_);
}

bool Trayer::Start(const std::string& display_name) {
  win::detail::InstallX11ErrorHandler();
  display_ = XOpenDisplay(display_name.c_str());
  if (!display_) {
    error_ = "cannot open " + display_name;
    return false;
  }
  // The MANAGER message goes to clients that selected this mask on the root window; selecting it
  // before trayer starts means it cannot be missed.
  XSelectInput(display_, DefaultRootWindow(display_), StructureNotifyMask);
  const Atom selection = XInternAtom(display_, "_NET_SYSTEM_TRAY_S0", False);
  process_.SetEndSignal(SIGTERM);  // the manager or tray leaves the server tidy
  if (!process_.Start(
          "trayer",
          {"--edge", "bottom", "--align", "right", "--widthtype", "pixel", "--width", "100",
           "--height", "24", "--SetDockType", "true", "--SetPartialStrut", "true"},
          {"DISPLAY=" + display_name, "HOME=" + folder_.path().string(), "PATH=/usr/bin:/bin"},
          folder_.File("trayer.log"))) {
    error_ = "trayer could not be started (is it installed?)";
    return false;
  }
  // The tray announces its selection with a MANAGER message on the root window.
  if (WaitOnDisplay(
          display_, [&] { return XGetSelectionOwner(display_, selection) != None; }, {},
          [this] { return process_.EndStatus().has_value(); }))
    return true;
  error_ = "trayer did not take the tray: " + process_.Output();
  return false;
}

std::optional<X11Peer::Bounds> Trayer::DockedIcon(const std::string& res_name) const {
  Display* d = display_;
  win::detail::SyncAndTakeError(d);
  const ::Window tray =
      FindBelow(d, DefaultRootWindow(d), [d](::Window w) { return ResName(d, w) == "panel"; });
  // Searched below the tray only, so a window of the same name elsewhere on the screen is not
  // taken for a docked icon.
  const ::Window icon =
      tray ? FindBelow(d, tray, [&](::Window w) { return ResName(d, w) == res_name; }) : 0;
  XWindowAttributes attributes{};
  X11Peer::Bounds bounds;
  const bool shown =
      icon && XGetWindowAttributes(d, icon, &attributes) && attributes.map_state == IsViewable;
  if (shown) {
    ::Window child = 0;
    // The attributes give a position relative to the parent, so the icon's corner is translated to
    // the root: an icon at 5, 0 in a tray at 700, 576 gives 705, 576.
    XTranslateCoordinates(d, icon, DefaultRootWindow(d), 0, 0, &bounds.x, &bounds.y, &child);
    bounds.width = attributes.width;
    bounds.height = attributes.height;
  }
  win::detail::SyncAndTakeError(d);  // windows may go while they are looked at
  if (!shown)
    return std::nullopt;
  return bounds;
}

void Trayer::Pause() {
  // The check on the pid matters: kill with 0 would stop the test's whole process group, and a
  // negative number would reach other processes.
  if (process_.pid() > 0)
    kill(process_.pid(), SIGSTOP);
}

void Trayer::Resume() {
  if (process_.pid() > 0)
    kill(process_.pid(), SIGCONT);
}

}  // namespace lingvaro::testing
