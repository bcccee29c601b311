/*
 * Turns the mouse messages of a container's window into events. A message is first offered to the
 * windowless children, and only if none takes it are the container's own events raised, with the
 * point converted to the container's scale. The one piece of state kept between messages is
 * whether a left press is waiting for its release, which decides on Click.
 */
#include "framework/forms/mouse_events.h"

#include <utility>

#include "framework/forms/control.h"
#include "framework/forms/drawing_surface.h"

namespace framework {

int ButtonOfMessage(win::UINT msg) {
  switch (msg) {
    case win::WM_LBUTTONDOWN:
    case win::WM_LBUTTONUP:
    case win::WM_LBUTTONDBLCLK:
      return kLeftButton;
    case win::WM_RBUTTONDOWN:
    case win::WM_RBUTTONUP:
    case win::WM_RBUTTONDBLCLK:
      return kRightButton;
    case win::WM_MBUTTONDOWN:
    case win::WM_MBUTTONUP:
    case win::WM_MBUTTONDBLCLK:
      return kMiddleButton;
    default:
      return 0;
  }
}

int HeldButtons(win::WPARAM wparam) {
  // The buttons add up as bits: left and middle held together give 1 | 4 = 5.
  int held = 0;
  if (wparam & win::MK_LBUTTON)
    held |= kLeftButton;
  if (wparam & win::MK_RBUTTON)
    held |= kRightButton;
  if (wparam & win::MK_MBUTTON)
    held |= kMiddleButton;
  return held;
}

int CurrentShiftState() {
  int shift = 0;
  // GetKeyState sets the high bit while the key is down; the low bit is only the toggle state.
  if (win::GetKeyState(win::VK_SHIFT) & 0x8000)
    shift |= kShiftMask;
  if (win::GetKeyState(win::VK_CONTROL) & 0x8000)
    shift |= kCtrlMask;
  if (win::GetKeyState(win::VK_MENU) & 0x8000)
    shift |= kAltMask;
  return shift;
}

bool MouseEventSource::IsMouseMessage(win::UINT msg) {
  switch (msg) {
    case win::WM_LBUTTONDOWN:
    case win::WM_RBUTTONDOWN:
    case win::WM_MBUTTONDOWN:
    case win::WM_LBUTTONUP:
    case win::WM_RBUTTONUP:
    case win::WM_MBUTTONUP:
    // Of the double clicks only the left one counts as a mouse message here; the others go to
    // DefWindowProcW.
    case win::WM_LBUTTONDBLCLK:
    case win::WM_MOUSEMOVE:
      return true;
    default:
      return false;
  }
}

win::LRESULT MouseEventSource::OnMessage(win::HWND hwnd, win::UINT msg, win::WPARAM wparam,
                                         win::LPARAM lparam) {
  if (!IsMouseMessage(msg))
    return win::DefWindowProcW(hwnd, msg, wparam, lparam);
  if (!container_.RouteWindowlessMouse(msg, wparam, lparam))
    RaiseEvents(msg, wparam, lparam);
  return 0;
}

void MouseEventSource::RaiseEvents(win::UINT msg, win::WPARAM wparam, win::LPARAM lparam) {
  // The handle is read before any handler runs, so that it can still be tested after MouseUp.
  const win::HWND window = container_.ContainerWindow();
  switch (msg) {
    case win::WM_LBUTTONDOWN:
    case win::WM_RBUTTONDOWN:
    case win::WM_MBUTTONDOWN:
      // With |= a right press made while the left button is down does not clear the flag.
      left_pressed_ |= msg == win::WM_LBUTTONDOWN;
      RaiseAt(events_.down, ButtonOfMessage(msg), lparam);
      break;
    case win::WM_LBUTTONUP:
    case win::WM_RBUTTONUP:
    case win::WM_MBUTTONUP: {
      // The flag is taken and cleared before MouseUp is raised. A right or middle release stops at
      // the first test and leaves it alone.
      const bool click = msg == win::WM_LBUTTONUP && std::exchange(left_pressed_, false);
      RaiseAt(events_.up, ButtonOfMessage(msg), lparam);
      if (click && win::IsWindow(window))
        events_.click.Raise();
      break;
    }
    // The left press flag is not set here, so the release that follows raises MouseUp without a
    // second Click.
    case win::WM_LBUTTONDBLCLK:
      if (events_.dbl_click)
        events_.dbl_click->Raise();
      break;
    case win::WM_MOUSEMOVE:
      RaiseAt(events_.move, HeldButtons(wparam), lparam);
      break;
    default:
      break;
  }
}

void MouseEventSource::RaiseAt(const MouseEvent& event, int button, win::LPARAM lparam) {
  const DrawingSurface& surface = container_.ContainerSurface();
  const win::POINT point = MousePoint(lparam);
  event.Raise(button, CurrentShiftState(), surface.ToScale(point.x), surface.ToScale(point.y));
}

}  // namespace framework
