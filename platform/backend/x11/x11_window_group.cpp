// The program's top-level windows as one group to the window manager, and the time of the user's
// last input. A leader window that the backend owns (never mapped) names the program: every
// top-level window points to it as its client leader and window group. Each managed window
// carries the server time of the user's last key or button press in the program
// (_NET_WM_USER_TIME), by which a manager tells a window that follows the user's own action from
// one that would take the keyboard from what the user does elsewhere; a window mapped while the
// user works in another program carries 0 (x11_keyboard_claim.cpp).
#include <X11/Xatom.h>
#include <unistd.h>

#include "platform/backend/x11/x11_backend.h"
#include "platform/backend/x11/x11_program_class.h"
#include "platform/window/window_internal.h"

namespace win::detail {

void X11Backend::CreateLeader() {
  XSetWindowAttributes attributes{};
  attributes.event_mask = PropertyChangeMask;  // for ServerTimeNow
  leader_ = XCreateWindow(display_, root_, -10, -10, 1, 1, 0, CopyFromParent, InputOnly,
                          CopyFromParent, CWEventMask, &attributes);
  MarkAsProgramWindow(leader_);
}

void X11Backend::MarkAsProgramWindow(::Window xid) {
  SetProgramClassHint(display_, xid);
  long pid = static_cast<long>(getpid());
  XChangeProperty(display_, xid, atoms_.net_wm_pid, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&pid), 1);
  XChangeProperty(display_, xid, atoms_.wm_client_leader, XA_WINDOW, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&leader_), 1);
}

// An input in a window that was made active while the user was elsewhere gives it the keyboard
// now: the user has come to it (on a bare server nothing else would, as the layer has it active
// already).
void X11Backend::NoteUserInput(Time time, ::Window xid) {
  if (time == CurrentTime)
    return;
  last_user_time_ = time;
  user_elsewhere_ = false;
  HWND hwnd = WindowOfX(xid);
  if (!hwnd)
    return;
  Mirror& mirror = mirrors_[hwnd];
  StampUserTime(hwnd, mirror);
  if (mirror.keyboard_withheld) {
    mirror.keyboard_withheld = false;
    FollowActivation(hwnd, mirror);
  }
}

void X11Backend::NoteUserInput(const XEvent& event) {
  if (event.type == KeyPress)
    NoteUserInput(event.xkey.time, event.xkey.window);
  else if (event.type == ButtonPress)
    NoteUserInput(event.xbutton.time, event.xbutton.window);
}

void X11Backend::StampUserTime(HWND hwnd, Mirror& mirror) {
  if (last_user_time_ != CurrentTime)
    SetUserTime(hwnd, mirror, last_user_time_);
}

void X11Backend::SetUserTime(HWND hwnd, Mirror& mirror, Time time) {
  if (mirror.user_time == time || !mirror.xid)
    return;
  const WindowPtr w = FindWindowObject(hwnd);
  if (!w || IsOverrideRedirect(*w))
    return;  // the manager takes no part in such a window
  mirror.user_time = time;
  long value = static_cast<long>(time);
  XChangeProperty(display_, mirror.xid, atoms_.net_wm_user_time, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&value), 1);
}

}  // namespace win::detail
