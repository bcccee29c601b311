/*
 * Runs a minimal window manager on one display: it takes the redirect of the root window, answers
 * the map, configure, unmap and message events of the windows it frames, and keeps what it knows
 * of them in managed_. One thread does this in Serve, which takes turns between X events and the
 * tasks that the public calls hand over through Run. User actions and client requests therefore
 * change managed_ and use the connection one at a time. A change of place or state is put on the
 * server by PlaceClient or SetState. Find is the exception: it copies an entry out from the
 * calling thread, under mutex_.
 */
#include "tests/support/x11/window_manager_stand_in.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>

#include "platform/backend/x11/x11_errors.h"

namespace lingvaro::testing {

namespace {

// Maximising takes the screen's size from these constants and does not ask the server, so a
// maximised frame fills the screen exactly when the test display is this large.
constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 800;

Atom A(Display* d, const char* name) {
  return XInternAtom(d, name, False);
}

// The data of a format 32 message are longs: the protocol goes in the first, the time in the
// second. With NoEventMask the server delivers the event to the client that created the window,
// whatever events that client selected.
void SendProtocol(Display* d, XId client, Atom protocol, Time time) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = client;
  event.xclient.message_type = A(d, "WM_PROTOCOLS");
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(protocol);
  event.xclient.data.l[1] = static_cast<long>(time);
  XSendEvent(d, client, False, NoEventMask, &event);
}

}  // namespace

WindowManagerStandIn::WindowManagerStandIn(const std::string& display_name) {
  win::detail::InstallX11ErrorHandler();  // clients that go leave errors behind
  display_ = XOpenDisplay(display_name.c_str());
  if (!display_)
    return;
  Display* d = display_;
  root_ = DefaultRootWindow(d);
  // The server lets one client at a time select SubstructureRedirectMask on the root; a second one
  // gets BadAccess. XSelectInput returns before the server has answered, so the error is known
  // only after a round trip, and the sync before it keeps older errors out of the verdict.
  win::detail::SyncAndTakeError(d);
  XSelectInput(d, root_, SubstructureRedirectMask | SubstructureNotifyMask);
  if (win::detail::SyncAndTakeError(d) != Success) {
    XCloseDisplay(d);
    display_ = nullptr;
    return;  // another manager runs
  }
  // The check window is never mapped and lies off the screen. It carries the same property as the
  // root, naming itself, so that a client can tell a live manager from a property left behind by
  // one that has gone.
  check_ = XCreateWindow(d, root_, -1, -1, 1, 1, 0, CopyFromParent, InputOnly, CopyFromParent, 0,
                         nullptr);
  long check = static_cast<long>(check_);
  XChangeProperty(d, check_, A(d, "_NET_SUPPORTING_WM_CHECK"), XA_WINDOW, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&check), 1);
  XChangeProperty(d, root_, A(d, "_NET_SUPPORTING_WM_CHECK"), XA_WINDOW, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&check), 1);
  XSync(d, False);
  ok_ = true;
  // The thread starts last, when the members Serve needs are set. From here until the join in the
  // destructor the connection is used by that thread alone.
  thread_ = std::thread([this] { Serve(); });
}

WindowManagerStandIn::~WindowManagerStandIn() {
  if (!display_)
    return;
  // The clean-up runs as a task, so it cannot cut into an event being handled. managed_ is emptied
  // in the same task, and the unmap and destroy events that the clean-up causes then match no
  // entry.
  Run([this] {
    Display* d = display_;
    XDeleteProperty(d, root_, A(d, "_NET_SUPPORTING_WM_CHECK"));
    for (auto& [client, m] : managed_) {
      // The client has to leave the frame first: destroying a window destroys its children too.
      // The offsets keep it where it showed on the screen, so a frame at 50,60 leaves its client
      // at 54,84.
      XReparentWindow(d, client, root_, m.x + kBorder, m.y + kTitle);
      XDestroyWindow(d, m.frame);
    }
    managed_.clear();
    XDestroyWindow(d, check_);
    XSync(d, False);
  });
  // Stop makes RunPending return false, which ends Serve; without it the join would wait for ever.
  // The connection closes after the join because Serve uses it up to its end.
  tasks_.Stop();
  thread_.join();
  XCloseDisplay(display_);
}

// The task holds fn by reference, so this relies on tasks_.Run not returning before the task has
// run. The flush sends the requests at once, since the thread may go on to sleep in poll.
void WindowManagerStandIn::Run(const std::function<void()>& fn) {
  tasks_.Run([&] {
    std::lock_guard lock(mutex_);
    fn();
    XFlush(display_);
  });
}

void WindowManagerStandIn::Serve() {
  for (;;) {
    {
      // The lock covers a whole batch of events, so Find sees an entry before or after the batch
      // and not halfway through a change. It is released before the tasks, which take it for
      // themselves.
      std::lock_guard lock(mutex_);
      while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        OnEvent(&event);
      }
      XFlush(display_);
    }
    bool ran = false;
    if (!tasks_.RunPending(&ran))
      return;
    // Calls in a task that wait for a reply can move events from the socket into Xlib's queue,
    // where poll does not see them. So the loop goes round again while the queue holds anything,
    // and sleeps only when it is empty.
    if (ran || XPending(display_) > 0)
      continue;
    pollfd fds[2] = {{ConnectionNumber(display_), POLLIN, 0}, {tasks_.fd(), POLLIN, 0}};
    poll(fds, 2, 1000);
  }
}

void WindowManagerStandIn::OnEvent(const void* raw) {
  Display* d = display_;
  const XEvent& event = *static_cast<const XEvent*>(raw);
  switch (event.type) {
    case MapRequest: {
      // An unknown window is taken into management. For an iconic one the request means that the
      // client wants to be shown again; for one already shown it changes nothing.
      auto it = managed_.find(event.xmaprequest.window);
      if (it == managed_.end()) {
        Manage(event.xmaprequest.window);
      } else if (it->second.iconic) {
        it->second.iconic = false;
        SetState(it->second);
        XMapWindow(d, it->second.client);
        XMapWindow(d, it->second.frame);
      }
      break;
    }
    case ConfigureRequest: {
      const XConfigureRequestEvent& r = event.xconfigurerequest;
      auto it = managed_.find(r.window);
      // A window without a frame gets what it asked for, unchanged, because the redirect has
      // stopped the server from doing it.
      if (it == managed_.end()) {
        XWindowChanges changes{r.x, r.y, r.width, r.height, r.border_width, r.above, r.detail};
        XConfigureWindow(d, r.window, static_cast<unsigned>(r.value_mask), &changes);
        break;
      }
      Managed& m = it->second;
      if (r.value_mask & CWX)
        m.x = r.x;  // north-west gravity: the frame's corner goes there
      if (r.value_mask & CWY)
        m.y = r.y;
      if (r.value_mask & CWWidth)
        m.width = r.width;
      if (r.value_mask & CWHeight)
        m.height = r.height;
      // Fields missing from value_mask keep their values. PlaceClient runs even if nothing
      // changed, so the client gets its ConfigureNotify in answer to each request.
      PlaceClient(m);
      break;
    }
    case UnmapNotify: {
      auto it = managed_.find(event.xunmap.window);
      if (it == managed_.end())
        break;
      // An unmap made by Iconify or by WM_CHANGE_STATE was counted beforehand and is used up here.
      // Any other real unmap means that the client withdrew the window. Events sent with
      // XSendEvent change nothing.
      if (!event.xunmap.send_event && it->second.ignore_unmaps > 0) {
        --it->second.ignore_unmaps;
        break;
      }
      if (!event.xunmap.send_event)
        Unmanage(event.xunmap.window);
      break;
    }
    case DestroyNotify:
      if (managed_.count(event.xdestroywindow.window))
        Unmanage(event.xdestroywindow.window);
      break;
    case ButtonPress:
      for (auto& [client, m] : managed_) {
        if (m.frame == event.xbutton.window) {
          XRaiseWindow(d, m.frame);
          Focus(m, event.xbutton.time);
        }
      }
      break;
    case ClientMessage: {
      const XClientMessageEvent& c = event.xclient;
      auto it = managed_.find(c.window);
      if (it == managed_.end())
        break;
      Managed& m = it->second;
      if (c.message_type == A(d, "_NET_ACTIVE_WINDOW")) {
        XRaiseWindow(d, m.frame);
        Focus(m, CurrentTime);
      } else if (c.message_type == A(d, "_NET_WM_STATE") &&
                 static_cast<Atom>(c.data.l[1]) == A(d, "_NET_WM_STATE_MAXIMIZED_VERT")) {
        // The first value is 0 for remove, 1 for add and 2 for toggle. Acting only on a difference
        // matters: a second add would otherwise save the maximised place over the one to go back
        // to.
        const bool on = c.data.l[0] == 1 || (c.data.l[0] == 2 && !m.maximized);
        if (on != m.maximized) {
          if (on) {
            m.saved_x = m.x, m.saved_y = m.y, m.saved_width = m.width, m.saved_height = m.height;
            // Width and height are the client's, so the borders come off: 1280 - 8 = 1272 by 800 -
            // 24 - 4 = 772. PlaceClient adds them again, which gives a frame of 1280 by 800 at
            // 0,0.
            m.x = 0, m.y = 0, m.width = kScreenWidth - 2 * kBorder,
            m.height = kScreenHeight - kTitle - kBorder;
          } else {
            m.x = m.saved_x, m.y = m.saved_y, m.width = m.saved_width, m.height = m.saved_height;
          }
          m.maximized = on;
          SetState(m);
          PlaceClient(m);
        }
      } else if (c.message_type == A(d, "WM_CHANGE_STATE") && c.data.l[0] == IconicState &&
                 !m.iconic) {
        m.iconic = true;
        // Unmapping the client brings one UnmapNotify for it. Without the count, that event would
        // be taken for a withdrawal and Unmanage would drop the window.
        ++m.ignore_unmaps;
        XUnmapWindow(d, m.client);
        XUnmapWindow(d, m.frame);
        SetState(m);
      }
      break;
    }
    default:
      break;
  }
}

void WindowManagerStandIn::Manage(XId client) {
  Display* d = display_;
  XWindowAttributes attributes{};
  XGetWindowAttributes(d, client, &attributes);
  Managed m;
  m.client = client;
  // The position the client asked for becomes the frame's corner, so the client's contents move in
  // by the border and title: a window at 100,100 shows its contents from 104,124.
  m.x = attributes.x;
  m.y = attributes.y;
  m.width = attributes.width;
  m.height = attributes.height;
  Atom* protocols = nullptr;
  int count = 0;
  if (XGetWMProtocols(d, client, &protocols, &count)) {
    for (int i = 0; i < count; ++i) {
      char* name = XGetAtomName(d, protocols[i]);
      m.protocols.emplace_back(name);
      XFree(name);
    }
    XFree(protocols);
  }
  if (XWMHints* hints = XGetWMHints(d, client)) {
    // A client without WM_HINTS, or without the input flag in them, keeps false here, and Focus
    // then does not set the input focus for it.
    m.input_hint = (hints->flags & InputHint) && hints->input;
    XFree(hints);
  }
  m.frame = XCreateSimpleWindow(d, root_, m.x, m.y, static_cast<unsigned>(m.width + 2 * kBorder),
                                static_cast<unsigned>(m.height + kTitle + kBorder), 0, 0, 0x3050A0);
  // Once the client is a child of the frame, the root's redirect no longer covers it. The frame
  // selects the same masks so that its later map, configure and unmap events still reach OnEvent.
  XSelectInput(d, m.frame, SubstructureRedirectMask | SubstructureNotifyMask | ButtonPressMask);
  // Should this connection end without the destructor, the server puts the windows in the save set
  // back on the root and does not destroy them with their frames.
  XAddToSaveSet(d, client);
  XReparentWindow(d, client, m.frame, kBorder, kTitle);
  // The order is left, right, top, bottom. Format 32 data are passed as longs, whatever the size
  // of a long.
  long extents[4] = {kBorder, kBorder, kTitle, kBorder};
  XChangeProperty(d, client, A(d, "_NET_FRAME_EXTENTS"), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(extents), 4);
  // The client is mapped inside the still hidden frame, so both appear together. These calls raise
  // no MapRequest, because the redirect does not apply to the client that holds it.
  XMapWindow(d, client);
  XMapWindow(d, m.frame);
  // Serve already holds the mutex when an event leads here, which works because it is recursive.
  // The calls below must get the stored entry and not the local copy.
  std::lock_guard lock(mutex_);
  Managed& stored = managed_[client] = m;
  SetState(stored);
  PlaceClient(stored);
}

void WindowManagerStandIn::Unmanage(XId client) {
  auto it = managed_.find(client);
  if (it == managed_.end())
    return;
  Display* d = display_;
  // This sync takes earlier errors away; the one after the requests takes those of a client that
  // has been destroyed, so that neither is left for a later check.
  win::detail::SyncAndTakeError(d);
  XReparentWindow(d, client, root_, it->second.x + kBorder, it->second.y + kTitle);
  XRemoveFromSaveSet(d, client);
  XDestroyWindow(d, it->second.frame);
  win::detail::SyncAndTakeError(d);  // the client may be gone already
  std::lock_guard lock(mutex_);
  managed_.erase(it);
}

// The frame around the client, and the client told where it is on the screen.
void WindowManagerStandIn::PlaceClient(Managed& m) {
  Display* d = display_;
  XMoveResizeWindow(d, m.frame, m.x, m.y, static_cast<unsigned>(m.width + 2 * kBorder),
                    static_cast<unsigned>(m.height + kTitle + kBorder));
  XMoveResizeWindow(d, m.client, kBorder, kTitle, static_cast<unsigned>(m.width),
                    static_cast<unsigned>(m.height));
  // Within its frame the client stays at 4,24 when the frame moves, so the server's own events
  // would not tell it its place on the screen. This one carries root coordinates: for a frame at
  // 50,60 it says 54,84.
  XEvent event{};
  event.xconfigure.type = ConfigureNotify;
  event.xconfigure.event = m.client;
  event.xconfigure.window = m.client;
  event.xconfigure.x = m.x + kBorder;
  event.xconfigure.y = m.y + kTitle;
  event.xconfigure.width = m.width;
  event.xconfigure.height = m.height;
  XSendEvent(d, m.client, False, StructureNotifyMask, &event);
}

void WindowManagerStandIn::Focus(Managed& m, unsigned long time) {
  Display* d = display_;
  // The two steps are independent: a client may get the focus set for it, be asked to take it,
  // both or neither. takes_focus counts only the messages, and a test reads it through Find.
  if (m.input_hint)
    XSetInputFocus(d, m.client, RevertToParent, time);
  if (std::find(m.protocols.begin(), m.protocols.end(), "WM_TAKE_FOCUS") != m.protocols.end()) {
    SendProtocol(d, m.client, A(d, "WM_TAKE_FOCUS"), time);
    std::lock_guard lock(mutex_);
    ++m.takes_focus;
  }
}

void WindowManagerStandIn::SetState(Managed& m) {
  Display* d = display_;
  long state[2] = {m.iconic ? IconicState : NormalState, 0};
  XChangeProperty(d, m.client, A(d, "WM_STATE"), A(d, "WM_STATE"), 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(state), 2);
  // The property is replaced as a whole. A window that is not maximised gets an empty list, and
  // other states that stood there are lost.
  std::vector<long> net;
  if (m.maximized) {
    net.push_back(static_cast<long>(A(d, "_NET_WM_STATE_MAXIMIZED_VERT")));
    net.push_back(static_cast<long>(A(d, "_NET_WM_STATE_MAXIMIZED_HORZ")));
  }
  XChangeProperty(d, m.client, A(d, "_NET_WM_STATE"), XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(net.data()), static_cast<int>(net.size()));
}

// The result is a snapshot: later events do not change it, so a test that waits for a change has
// to call again.
std::optional<WindowManagerStandIn::Managed> WindowManagerStandIn::Find(XId client) {
  std::lock_guard lock(mutex_);
  auto it = managed_.find(client);
  if (it == managed_.end())
    return std::nullopt;
  return it->second;
}

void WindowManagerStandIn::Close(XId client) {
  // The message goes out whether or not the window is managed or lists the protocol; what becomes
  // of the window is up to the client.
  Run([&] { SendProtocol(display_, client, A(display_, "WM_DELETE_WINDOW"), CurrentTime); });
}

void WindowManagerStandIn::Iconify(XId client) {
  Run([&] {
    auto it = managed_.find(client);
    if (it == managed_.end() || it->second.iconic)
      return;
    Managed& m = it->second;
    m.iconic = true;
    // Counted for the same reason as in OnEvent: the unmap on the next line must not end the
    // management.
    ++m.ignore_unmaps;
    XUnmapWindow(display_, m.client);
    XUnmapWindow(display_, m.frame);
    SetState(m);
  });
}

void WindowManagerStandIn::Deiconify(XId client) {
  Run([&] {
    auto it = managed_.find(client);
    if (it == managed_.end() || !it->second.iconic)
      return;
    Managed& m = it->second;
    m.iconic = false;
    SetState(m);
    XMapWindow(display_, m.client);
    XMapWindow(display_, m.frame);
  });
}

void WindowManagerStandIn::Maximize(XId client, bool on) {
  Run([&] {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = client;
    event.xclient.message_type = A(display_, "_NET_WM_STATE");
    event.xclient.format = 32;
    event.xclient.data.l[0] = on ? 1 : 0;
    event.xclient.data.l[1] = static_cast<long>(A(display_, "_NET_WM_STATE_MAXIMIZED_VERT"));
    event.xclient.data.l[2] = static_cast<long>(A(display_, "_NET_WM_STATE_MAXIMIZED_HORZ"));
    // Handing the message straight to OnEvent takes the user's click through the same code as a
    // client's request, with its saving and restoring of the place.
    OnEvent(&event);
  });
}

void WindowManagerStandIn::MoveFrame(XId client, int x, int y) {
  Run([&] {
    auto it = managed_.find(client);
    if (it == managed_.end())
      return;
    it->second.x = x;
    it->second.y = y;
    PlaceClient(it->second);
  });
}

void WindowManagerStandIn::ClickFrame(XId client) {
  Run([&] {
    auto it = managed_.find(client);
    if (it == managed_.end())
      return;
    XRaiseWindow(display_, it->second.frame);
    // A real press on the frame passes the event's time; here there is no event, so CurrentTime
    // stands in.
    Focus(it->second, CurrentTime);
  });
}

}  // namespace lingvaro::testing
