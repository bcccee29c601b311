// X events turned into the layer's messages: exposure, closing, placement by the window
// manager, focus, and the dispatch to input, clipboard and hot keys.
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>

#include "platform/backend/x11/x11_backend.h"
#include "platform/backend/x11/x11_property.h"
#include "platform/window/focus_internal.h"
#include "platform/window/geometry.h"
#include "platform/window/message_api.h"
#include "platform/window/paint.h"
#include "platform/window/styles.h"
#include "platform/window/window.h"
#include "platform/window/window_api.h"
#include "platform/window/window_internal.h"

namespace win::detail {

void X11Backend::HandleEvent(XEvent& event) {
  if (has_xfixes_ && event.type == xfixes_event_base_ + XFixesSelectionNotify) {
    HandleSelectionOwnerChange(event);
    return;
  }
  if (HandleTrayEvent(event))
    return;
  switch (event.type) {
    case Expose:
      HandleExpose(event.xexpose);
      break;
    case ButtonPress:
    case ButtonRelease:
    case MotionNotify:
      HandlePointer(event);
      break;
    case KeyPress:
    case KeyRelease:
      if (!HandleHotKey(event.xkey))
        HandleKey(event.xkey, event.type == KeyPress);
      break;
    case FocusIn:
    case FocusOut:
      HandleFocus(event.xfocus);
      break;
    case ClientMessage:
      HandleClientMessage(event.xclient);
      break;
    case SelectionRequest:
      HandleSelectionRequest(event.xselectionrequest);
      break;
    case SelectionNotify:
      HandleSelectionNotify(event.xselection);
      break;
    case SelectionClear:
      HandleSelectionClear(event.xselectionclear);
      break;
    case MapNotify:
    case UnmapNotify:
      HandleMapChange(event);
      break;
    case ConfigureNotify:
      HandleConfigure(event.xconfigure);
      break;
    case MappingNotify:
      // The keyboard layout changed: key symbols are looked up anew.
      XRefreshKeyboardMapping(&event.xmapping);
      break;
    case DestroyNotify:
      if (event.xdestroywindow.window == tray_manager_)
        FindTrayManager(false);
      break;
    case PropertyNotify:
      if (event.xproperty.window == root_ && event.xproperty.atom == atoms_.net_workarea) {
        LoadMonitors();
        ScreenLayoutChanged();
      } else {
        if (event.xproperty.atom == atoms_.net_wm_state)
          FollowManagerHiding(WindowOfX(event.xproperty.window));
        if (!HandleFrameProperty(event.xproperty))
          HandleClipboardProperty(event.xproperty);
      }
      break;
    default:
      break;
  }
}

// The layer keeps every top-level window's whole image, so an exposed part is put back from it
// at once. Only a window that never painted is asked to paint: asking on every exposure would
// loop when painting reshapes the window (a colour key), as reshaping exposes it again.
void X11Backend::HandleExpose(const XExposeEvent& event) {
  HWND hwnd = WindowOfX(event.window);
  if (!hwnd)
    return;
  const POINT origin = SurfaceOrigin(hwnd, mirrors_[hwnd]);
  RECT area{origin.x + event.x, origin.y + event.y, origin.x + event.x + event.width,
            origin.y + event.y + event.height};
  PutSurface(hwnd, &area);
  WindowPtr w = FindWindowObject(hwnd);
  if (!w || mirrors_[hwnd].painted)
    return;
  RECT window_rect = WindowRectOnScreen(*w);
  POINT client_origin = ClientOriginOnScreen(*w);
  const LONG dx = window_rect.left - client_origin.x;
  const LONG dy = window_rect.top - client_origin.y;
  RECT in_client{area.left + dx, area.top + dy, area.right + dx, area.bottom + dy};
  RedrawWindow(hwnd, &in_client, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

// The window manager minimised the window (from a task bar, a key) or brought it back: the
// layer's window state follows. The backend's own requests are already in the mirror's state. A
// manager also unmaps the windows of a workspace it stops showing, or that the user sends to
// another: those stay as the program has them, and the manager maps them again by itself.
void X11Backend::HandleMapChange(const XEvent& event) {
  HWND hwnd = WindowOfX(event.xany.window);
  if (!hwnd)
    return;
  Mirror& mirror = mirrors_[hwnd];
  if (event.type == MapNotify) {
    mirror.unmapped_by_manager = false;
    if (mirror.iconic && IsIconic(hwnd)) {
      mirror.iconic = false;
      mirror.mapped = true;
      SendMessageW(hwnd, WM_SYSCOMMAND, SC_RESTORE, 0);
      if (IsWindow(hwnd) && IsIconic(hwnd))
        ShowWindow(hwnd, SW_RESTORE);  // the window is on the screen again all the same
    }
    return;
  }
  if (!mirror.mapped || mirror.iconic)
    return;  // hidden or minimised by the program itself
  mirror.unmapped_by_manager = true;
  FollowManagerHiding(hwnd);
}

// A manager may say that the user minimised the window only after it has unmapped it (its
// _NET_WM_STATE comes last): the window is looked at again whenever that changes.
void X11Backend::FollowManagerHiding(HWND hwnd) {
  auto it = mirrors_.find(hwnd);
  if (it == mirrors_.end() || !it->second.unmapped_by_manager)
    return;
  if (!MinimisedByTheUser(DescribeUnmapped(it->second.xid)))
    return;
  it->second.unmapped_by_manager = false;
  it->second.iconic = true;
  it->second.mapped = false;
  // As the caption's minimise button: the program may refuse, and the window comes back.
  SendMessageW(hwnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  it = mirrors_.find(hwnd);
  if (IsWindow(hwnd) && !IsIconic(hwnd) && it != mirrors_.end() && it->second.iconic &&
      IsWindowVisible(hwnd)) {
    it->second.iconic = false;
    it->second.mapped = true;
    XMapWindow(display_, it->second.xid);
  }
}

UnmappedWindow X11Backend::DescribeUnmapped(::Window xid) const {
  constexpr long kMaxStates = 64;
  constexpr long kMaxSupported = 1024;
  UnmappedWindow window;
  const auto wm_state = ReadProperty(display_, xid, atoms_.wm_state, 2);
  window.iconic = wm_state && wm_state->FirstItem() == static_cast<unsigned long>(IconicState);
  window.manager_runs = WindowManagerRunning();
  if (!window.manager_runs)
    return window;
  const auto supported = ReadProperty(display_, root_, atoms_.net_supported, kMaxSupported);
  window.hidden_known = supported && supported->HoldsAtom(atoms_.net_wm_state_hidden);
  const auto states = ReadProperty(display_, xid, atoms_.net_wm_state, kMaxStates);
  window.hidden = states && states->HoldsAtom(atoms_.net_wm_state_hidden);
  if (const auto desktop = ReadProperty(display_, xid, atoms_.net_wm_desktop, 1))
    window.desktop = desktop->FirstItem();
  if (const auto shown = ReadProperty(display_, root_, atoms_.net_current_desktop, 1))
    window.shown_desktop = shown->FirstItem();
  return window;
}

void X11Backend::HandleClientMessage(const XClientMessageEvent& event) {
  if (event.window == root_ && event.message_type == atoms_.manager &&
      static_cast<Atom>(event.data.l[1]) == atoms_.tray_selection) {
    FindTrayManager(true);
    return;
  }
  if (event.message_type != atoms_.wm_protocols || event.format != 32)
    return;
  HWND hwnd = WindowOfX(event.window);
  if (!hwnd)
    return;
  const Atom protocol = static_cast<Atom>(event.data.l[0]);
  if (protocol == atoms_.wm_take_focus) {
    TakeFocus(hwnd, static_cast<Time>(event.data.l[1]));
  } else if (protocol == atoms_.wm_delete_window && IsWindowEnabled(hwnd)) {
    // As the caption's close button: a disabled window (a dialog is open) stays.
    PostMessageW(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
  }
}

// Focus moving to the pointer's window or inside a window leaves it where it was, and so does a
// keyboard grab (a manager's binding): the grab ends with the focus back in place.
void X11Backend::FollowKeyboardFocus(const XFocusChangeEvent& event) {
  if (event.detail == NotifyPointer || event.detail == NotifyInferior)
    return;
  if (event.type == FocusIn && WindowOfX(event.window))
    keyboard_window_ = event.window;
  else if (event.type == FocusOut && event.window == keyboard_window_ &&
           (event.mode == NotifyNormal || event.mode == NotifyWhileGrabbed))
    keyboard_window_ = 0;
}

void X11Backend::PassKeyboardToOwner(const Window& w, ::Window xid) {
  if (!xid || xid != keyboard_window_)
    return;
  const WindowPtr owner = OwnerOf(w);
  const ::Window to = owner ? XWindowOf(owner->handle) : 0;
  XWindowAttributes attributes{};
  if (!to || !XGetWindowAttributes(display_, to, &attributes) || attributes.map_state != IsViewable)
    return;
  XSetInputFocus(display_, to, RevertToParent, CurrentTime);
  keyboard_window_ = to;
}

void X11Backend::HandleFocus(const XFocusChangeEvent& event) {
  FollowKeyboardFocus(event);
  // Keys may have gone up or down while another client had the keyboard: a window manager's
  // grab (Alt+Tab, Alt+F4), or another window that had the focus.
  if (event.type == FocusIn && WindowOfX(event.window))
    FollowKeyboard();
  else if (event.mode == NotifyGrab && WindowOfX(event.window))
    KeyboardTaken();
  // Focus moving because of a keyboard grab (a hot key) or inside a window says nothing about
  // activation.
  if (event.mode == NotifyGrab || event.mode == NotifyUngrab || event.detail == NotifyInferior ||
      event.detail == NotifyPointer)
    return;
  HWND hwnd = WindowOfX(event.window);
  if (!hwnd)
    return;
  auto ic = input_contexts_.find(hwnd);
  if (event.type == FocusIn) {
    if (ic != input_contexts_.end())
      XSetICFocus(ic->second);
    WindowPtr w = FindWindowObject(hwnd);
    if (w && ActiveWindowObject() != w) {
      focus_from_display_ = hwnd;
      ActivateWindow(w, WA_ACTIVE);
      focus_from_display_ = nullptr;
    }
    return;
  }
  if (ic != input_contexts_.end())
    XUnsetICFocus(ic->second);
  ::Window focus = 0;
  int revert = 0;
  XGetInputFocus(display_, &focus, &revert);
  if (WindowOfX(focus))
    return;
  // The keyboard left the program: a window activated from now on asks for it anew (or waits
  // for the user to come, KeyboardStaysElsewhere).
  user_elsewhere_ = true;
  for (auto& [window, mirror] : mirrors_) {
    mirror.activation_requested = false;
    mirror.keyboard_withheld = false;
  }
  if (ActiveWindowObject())
    ActivateWindow(nullptr, WA_INACTIVE);
}

}  // namespace win::detail
