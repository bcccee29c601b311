// Windows framed by the window manager. Where a manager runs, a top-level window with a caption
// gets the manager's frame (so it matches the user's desktop): its X window is the client area,
// placed with the frame's corner where the layer puts the window; the frame's widths
// (_NET_FRAME_EXTENTS) are the window's non-client area, which the layer does not paint. The
// caption's buttons and the frame's borders become Motif hints; minimising, maximising, moving,
// sizing and closing through the manager reach the program as Windows sends them. Without a
// manager, or for popups, the layer draws its own frame.
#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>

#include "platform/backend/x11/x11_backend.h"
#include "platform/window/focus_internal.h"
#include "platform/window/message_api.h"
#include "platform/window/styles.h"
#include "platform/window/window.h"
#include "platform/window/window_api.h"
#include "platform/window/window_internal.h"

namespace win::detail {

namespace {

// _MOTIF_WM_HINTS: flags, functions, decorations, input mode, status.
constexpr long kHintFunctions = 1;
constexpr long kHintDecorations = 2;
constexpr long kFunctionResize = 2;
constexpr long kFunctionMove = 4;
constexpr long kFunctionMinimize = 8;
constexpr long kFunctionMaximize = 16;
constexpr long kFunctionClose = 32;
constexpr long kDecorBorder = 2;
constexpr long kDecorResizeHandle = 4;
constexpr long kDecorTitle = 8;
constexpr long kDecorMenu = 16;
constexpr long kDecorMinimize = 32;
constexpr long kDecorMaximize = 64;
constexpr long kNetWmStateRemove = 0;
constexpr long kNetWmStateAdd = 1;

RECT FrameWidthsOf(const Window& w) {
  const LONG width = w.rect.right - w.rect.left;
  const LONG height = w.rect.bottom - w.rect.top;
  return {w.client.left, w.client.top, width - w.client.right, height - w.client.bottom};
}

}  // namespace

bool X11Backend::WindowManagerRunning() const {
  return ManagerCheckWindow() != 0;
}

// A manager announces itself with a window that names itself in _NET_SUPPORTING_WM_CHECK.
::Window X11Backend::ManagerCheckWindow() const {
  auto check_of = [&](::Window window) -> ::Window {
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    ::Window found = 0;
    if (XGetWindowProperty(display_, window, atoms_.net_supporting_wm_check, 0, 1, False, XA_WINDOW,
                           &type, &format, &items, &after, &data) == Success &&
        data && format == 32 && items == 1)
      found = static_cast<::Window>(reinterpret_cast<const long*>(data)[0]);
    if (data)
      XFree(data);
    return found;
  };
  const ::Window check = check_of(root_);
  return check && check_of(check) == check ? check : 0;
}

bool X11Backend::WantsDesktopFrame(const Window& w) const {
  return (w.style & WS_CAPTION) == WS_CAPTION && !IsOverrideRedirect(w) &&
         !(w.ex_style & WS_EX_LAYERED) && !w.shape && WindowManagerRunning();
}

RECT X11Backend::XPlacement(HWND hwnd, const Mirror& mirror) const {
  WindowPtr w = FindWindowObject(hwnd);
  RECT r = WindowRectOnScreen(*w);
  if (mirror.desktop_frame) {
    r.right = r.left + (w->client.right - w->client.left);
    r.bottom = r.top + (w->client.bottom - w->client.top);
  }
  r.right = std::max(r.right, r.left + 1);
  r.bottom = std::max(r.bottom, r.top + 1);
  return r;
}

POINT X11Backend::SurfaceOrigin(HWND hwnd, const Mirror& mirror) const {
  if (!mirror.desktop_frame)
    return {0, 0};
  WindowPtr w = FindWindowObject(hwnd);
  return w ? POINT{w->client.left, w->client.top} : POINT{0, 0};
}

// What the manager offers follows the window's styles: a caption button only where the window
// has it, sizing only with a sizing border (a fixed border also keeps maximising away).
void X11Backend::SetFrameHints(HWND hwnd, Mirror& mirror) {
  WindowPtr w = FindWindowObject(hwnd);
  long hints[5] = {kHintDecorations, 0, 0, 0, 0};  // no decorations: the layer draws the frame
  if (mirror.desktop_frame) {
    const DWORD style = w->style;
    const bool sizing = (style & WS_THICKFRAME) != 0;
    long functions = kFunctionMove;
    long decorations = kDecorBorder | kDecorTitle;
    if (sizing) {
      functions |= kFunctionResize;
      decorations |= kDecorResizeHandle;
    }
    if (style & WS_SYSMENU) {
      functions |= kFunctionClose;
      decorations |= kDecorMenu;
    }
    if ((style & WS_SYSMENU) && (style & WS_MINIMIZEBOX)) {
      functions |= kFunctionMinimize;
      decorations |= kDecorMinimize;
    }
    if ((style & WS_SYSMENU) && (style & WS_MAXIMIZEBOX) && sizing) {
      functions |= kFunctionMaximize;
      decorations |= kDecorMaximize;
    }
    hints[0] = kHintFunctions | kHintDecorations;
    hints[1] = functions;
    hints[2] = decorations;
  }
  XChangeProperty(display_, mirror.xid, atoms_.motif_wm_hints, atoms_.motif_wm_hints, 32,
                  PropModeReplace, reinterpret_cast<unsigned char*>(hints), 5);
  // The manager gives the keyboard focus on a click, and asks first (WM_TAKE_FOCUS). The
  // program's windows are one group, whose dialogs and boxes the manager lets take the keyboard
  // from one another.
  XWMHints wm_hints{};
  wm_hints.flags = InputHint | StateHint | WindowGroupHint;
  wm_hints.input = (w->ex_style & WS_EX_NOACTIVATE) ? False : True;
  wm_hints.initial_state = NormalState;
  wm_hints.window_group = leader_;
  XSetWMHints(display_, mirror.xid, &wm_hints);
}

// The layer maximised or restored a framed window: the manager is asked, and places it.
void X11Backend::AskMaximized(Mirror& mirror, bool maximized) {
  mirror.maximized = maximized;
  if (!mirror.mapped)
    return;  // _NET_WM_STATE says it when the window is mapped
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = mirror.xid;
  event.xclient.message_type = atoms_.net_wm_state;
  event.xclient.format = 32;
  event.xclient.data.l[0] = maximized ? kNetWmStateAdd : kNetWmStateRemove;
  event.xclient.data.l[1] = static_cast<long>(atoms_.net_wm_state_maximized_vert);
  event.xclient.data.l[2] = static_cast<long>(atoms_.net_wm_state_maximized_horz);
  event.xclient.data.l[3] = 1;  // from an application
  XSendEvent(display_, root_, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

void X11Backend::RequestFrameExtents(const Mirror& mirror) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = mirror.xid;
  event.xclient.message_type = atoms_.net_request_frame_extents;
  event.xclient.format = 32;
  XSendEvent(display_, root_, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

// The frame's widths and the manager's states arrive as properties of the window. The widths
// count only while the layer shows the window: a manager that gives a withdrawn window back to
// the root sets them to nothing, and the window is framed again when it shows.
bool X11Backend::HandleFrameProperty(const XPropertyEvent& event) {
  if (event.atom != atoms_.net_frame_extents && event.atom != atoms_.net_wm_state)
    return false;
  HWND hwnd = WindowOfX(event.window);
  if (!hwnd)
    return false;
  Mirror& mirror = mirrors_[hwnd];
  WindowPtr w = FindWindowObject(hwnd);
  if (!w || !mirror.desktop_frame)
    return true;
  if (event.atom == atoms_.net_wm_state) {
    FollowWindowManagerState(hwnd, mirror);
    return true;
  }
  if (!OnScreen(*w, mirror))
    return true;
  Atom type = None;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display_, event.window, atoms_.net_frame_extents, 0, 4, False, XA_CARDINAL,
                         &type, &format, &items, &after, &data) == Success &&
      data && format == 32 && items == 4) {
    const long* v = reinterpret_cast<const long*>(data);
    const RECT frame{static_cast<LONG>(v[0]), static_cast<LONG>(v[2]), static_cast<LONG>(v[1]),
                     static_cast<LONG>(v[3])};  // left, right, top, bottom as the manager says
    const RECT old = w->desktop_frame.value_or(FrameWidthsOf(*w));
    if (old.left != frame.left || old.top != frame.top || old.right != frame.right ||
        old.bottom != frame.bottom) {
      // The client stays where it is: the frame's corner moves, which needs no request.
      const RECT client = ClientRectOnScreen(*w);
      mirror.placed = {client.left - frame.left, client.top - frame.top, client.right - frame.left,
                       client.bottom - frame.top};
      SetDesktopFrame(w, frame);
    }
  }
  if (data)
    XFree(data);
  return true;
}

// The user maximised or restored the window through the manager: the program hears the
// system command as from its own caption, and the window takes the place the manager gave it.
void X11Backend::FollowWindowManagerState(HWND hwnd, Mirror& mirror) {
  Atom type = None;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  bool vertical = false;
  bool horizontal = false;
  if (XGetWindowProperty(display_, mirror.xid, atoms_.net_wm_state, 0, 64, False, XA_ATOM, &type,
                         &format, &items, &after, &data) == Success &&
      data && format == 32) {
    const long* atoms = reinterpret_cast<const long*>(data);
    for (unsigned long i = 0; i < items; ++i) {
      vertical |= static_cast<Atom>(atoms[i]) == atoms_.net_wm_state_maximized_vert;
      horizontal |= static_cast<Atom>(atoms[i]) == atoms_.net_wm_state_maximized_horz;
    }
  }
  if (data)
    XFree(data);
  const bool maximized = vertical && horizontal;
  if (maximized == mirror.maximized)
    return;
  mirror.maximized = maximized;
  if (maximized && !IsZoomed(hwnd))
    SendMessageW(hwnd, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  else if (!maximized && IsZoomed(hwnd))
    SendMessageW(hwnd, WM_SYSCOMMAND, SC_RESTORE, 0);
  if (IsWindow(hwnd))
    FollowXGeometry(hwnd);
}

// The layer's window takes the place that its X window really has.
void X11Backend::FollowXGeometry(HWND hwnd) {
  auto it = mirrors_.find(hwnd);
  WindowPtr w = FindWindowObject(hwnd);
  if (it == mirrors_.end() || !it->second.xid || !w || (w->style & WS_MINIMIZE))
    return;
  ::Window root = 0, child = 0;
  int x = 0, y = 0;
  unsigned width = 0, height = 0, border = 0, depth = 0;
  if (!XGetGeometry(display_, it->second.xid, &root, &x, &y, &width, &height, &border, &depth))
    return;
  XTranslateCoordinates(display_, it->second.xid, root_, 0, 0, &x, &y, &child);
  const RECT frame = it->second.desktop_frame ? w->desktop_frame.value_or(RECT{}) : RECT{};
  const RECT now{x - frame.left, y - frame.top, x + static_cast<LONG>(width) + frame.right,
                 y + static_cast<LONG>(height) + frame.bottom};
  it->second.placed = it->second.desktop_frame
                          ? RECT{now.left, now.top, now.left + static_cast<LONG>(width),
                                 now.top + static_cast<LONG>(height)}
                          : now;
  SetWindowPos(hwnd, nullptr, now.left, now.top, now.right - now.left, now.bottom - now.top,
               SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}

// The manager offers the focus: the window takes it, or, while a modal window of the program
// keeps it disabled, that window does (as a click on a disabled owner brings its dialog).
void X11Backend::TakeFocus(HWND hwnd, Time time) {
  HWND target = hwnd;
  if (!IsWindowEnabled(hwnd)) {
    if (WindowPtr popup = EnabledPopupOf(FindWindowObject(hwnd)))
      target = popup->handle;
  }
  const ::Window xid = XWindowOf(target);
  if (!xid || !mirrors_[target].mapped)
    return;
  XSetInputFocus(display_, xid, RevertToParent, time);
  if (target != hwnd)
    XRaiseWindow(display_, xid);
}

}  // namespace win::detail
