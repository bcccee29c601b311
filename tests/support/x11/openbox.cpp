#include "tests/support/x11/openbox.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <signal.h>

#include <fstream>

#include "platform/backend/x11/x11_errors.h"
#include "tests/support/x11/display_wait.h"

namespace lingvaro::testing {

namespace {

constexpr char kConfiguration[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <resistance><strength>0</strength><screen_edge_strength>0</screen_edge_strength></resistance>
  <focus>
    <focusNew>yes</focusNew>
    <followMouse>no</followMouse>
  </focus>
  <placement><policy>Smart</policy></placement>
  <theme>
    <name>Clearlooks</name>
    <titleLayout>NLIMC</titleLayout>
    <animateIconify>no</animateIconify>
  </theme>
  <desktops><number>2</number><popupTime>0</popupTime></desktops>
  <keyboard>
    <keybind key="A-Tab"><action name="NextWindow"/></keybind>
    <keybind key="A-F4"><action name="Close"/></keybind>
    <keybind key="C-A-Left"><action name="GoToDesktop"><to>left</to><wrap>no</wrap></action></keybind>
    <keybind key="C-A-Right"><action name="GoToDesktop"><to>right</to><wrap>no</wrap></action></keybind>
    <keybind key="W-F1"><action name="GoToDesktop"><to>1</to></action></keybind>
  </keyboard>
  <mouse>
    <dragThreshold>1</dragThreshold>
    <context name="Client">
      <mousebind button="Left" action="Press">
        <action name="Focus"/>
        <action name="Raise"/>
      </mousebind>
    </context>
    <context name="Titlebar">
      <mousebind button="Left" action="Press">
        <action name="Focus"/>
        <action name="Raise"/>
      </mousebind>
      <mousebind button="Left" action="Drag"><action name="Move"/></mousebind>
    </context>
    <context name="Close">
      <mousebind button="Left" action="Click"><action name="Close"/></mousebind>
    </context>
    <context name="Iconify">
      <mousebind button="Left" action="Click"><action name="Iconify"/></mousebind>
    </context>
    <context name="Maximize">
      <mousebind button="Left" action="Click"><action name="ToggleMaximize"/></mousebind>
    </context>
  </mouse>
</openbox_config>
)";

Atom A(Display* d, const char* name) {
  return XInternAtom(d, name, False);
}

// The window that a manager names as its own in _NET_SUPPORTING_WM_CHECK, if it names itself
// there too (a manager that ended leaves a stale name behind).
bool ManagerAnnounced(Display* d) {
  auto check_of = [d](::Window window) -> ::Window {
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    ::Window found = 0;
    win::detail::SyncAndTakeError(d);
    if (XGetWindowProperty(d, window, A(d, "_NET_SUPPORTING_WM_CHECK"), 0, 1, False, XA_WINDOW,
                           &type, &format, &items, &after, &data) == Success &&
        data && format == 32 && items == 1)
      found = static_cast<::Window>(reinterpret_cast<const long*>(data)[0]);
    if (data)
      XFree(data);
    win::detail::SyncAndTakeError(d);
    return found;
  };
  const ::Window check = check_of(DefaultRootWindow(d));
  return check && check_of(check) == check;
}

}  // namespace

Openbox::~Openbox() {
  if (display_)
    XCloseDisplay(display_);
}

bool Openbox::Start(const std::string& display_name) {
  win::detail::InstallX11ErrorHandler();
  display_ = XOpenDisplay(display_name.c_str());
  if (!display_) {
    error_ = "cannot open " + display_name;
    return false;
  }
  XSetWindowAttributes attributes{};
  attributes.override_redirect = True;
  attributes.event_mask = PropertyChangeMask;
  probe_ = XCreateWindow(display_, DefaultRootWindow(display_), -10, -10, 1, 1, 0, CopyFromParent,
                         InputOnly, CopyFromParent, CWOverrideRedirect | CWEventMask, &attributes);
  XSelectInput(display_, DefaultRootWindow(display_), PropertyChangeMask);
  // A manager shows the workspace that the one before it left shown: each starts on the first.
  XDeleteProperty(display_, DefaultRootWindow(display_), A(display_, "_NET_CURRENT_DESKTOP"));
  XSync(display_, False);
  return WriteConfiguration() && Spawn(display_name) && WaitUntilManaging() && WaitUntilAnswering();
}

bool Openbox::WriteConfiguration() {
  std::ofstream out(folder_.File("rc.xml"));
  out << kConfiguration;
  std::error_code failed;
  for (const char* sub : {"config", "cache", "data"})
    std::filesystem::create_directories(folder_.path() / sub, failed);
  if (!out.flush() || failed) {
    error_ = "cannot write openbox's configuration";
    return false;
  }
  return true;
}

// The manager's folders (its session and cache files) are the test's own.
bool Openbox::Spawn(const std::string& display_name) {
  process_.SetEndSignal(SIGTERM);  // the manager or tray leaves the server tidy
  const bool started = process_.Start(
      "openbox", {"--sm-disable", "--config-file", folder_.File("rc.xml")},
      {"DISPLAY=" + display_name, "HOME=" + folder_.path().string(),
       "XDG_CONFIG_HOME=" + folder_.File("config"), "XDG_CACHE_HOME=" + folder_.File("cache"),
       "XDG_DATA_HOME=" + folder_.File("data"), "PATH=/usr/bin:/bin"},
      folder_.File("openbox.log"));
  if (!started)
    error_ = "openbox could not be started (is it installed?)";
  return started;
}

// Waits on the root window's properties until the manager announces itself.
bool Openbox::WaitUntilManaging() {
  if (WaitOnDisplay(
          display_, [this] { return ManagerAnnounced(display_); }, {},
          [this] { return process_.EndStatus().has_value(); }))
    return true;
  error_ = "openbox did not take the screen: " + process_.Output();
  return false;
}

bool Openbox::RoundTrip() {
  return Ask(probe_, false);
}

void Openbox::Pause() {
  kill(process_.pid(), SIGSTOP);
}

void Openbox::Resume() {
  kill(process_.pid(), SIGCONT);
}

// A manager that has just announced itself may still pass requests over while it takes the
// windows already there: the first answer is asked for again until it comes, about a window of
// its own so that late answers are not taken for round trips.
bool Openbox::WaitUntilAnswering() {
  XSetWindowAttributes attributes{};
  attributes.override_redirect = True;
  attributes.event_mask = PropertyChangeMask;
  const ::Window first =
      XCreateWindow(display_, DefaultRootWindow(display_), -10, -10, 1, 1, 0, CopyFromParent,
                    InputOnly, CopyFromParent, CWOverrideRedirect | CWEventMask, &attributes);
  const bool answered = Ask(first, true);
  XDestroyWindow(display_, first);
  XSync(display_, False);
  return answered;
}

// Asks for the frame's widths of `window` (again at each wait when `repeat`) and waits for them.
bool Openbox::Ask(XId window, bool repeat) {
  const Atom extents = A(display_, "_NET_FRAME_EXTENTS");
  XEvent request{};
  request.xclient.type = ClientMessage;
  request.xclient.window = window;
  request.xclient.message_type = A(display_, "_NET_REQUEST_FRAME_EXTENTS");
  request.xclient.format = 32;
  bool send = true;
  bool answered = false;
  const bool came = WaitOnDisplay(
      display_,
      [&] {
        if (send && !answered) {
          XSendEvent(display_, DefaultRootWindow(display_), False,
                     SubstructureRedirectMask | SubstructureNotifyMask, &request);
          XFlush(display_);
          send = repeat;
        }
        return answered;
      },
      [&](const XEvent& event) {
        answered = answered || (event.type == PropertyNotify && event.xproperty.window == window &&
                                event.xproperty.atom == extents);
      },
      [this] { return process_.EndStatus().has_value(); });
  if (!came)
    error_ = "openbox did not answer: " + process_.Output();
  return came;
}

}  // namespace lingvaro::testing
