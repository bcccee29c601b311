// The mouse events of a window that raises its own (a form, a picture box), made from the
// window's mouse messages, and the button and shift numbers that every mouse event reports.
#pragma once

#include "framework/event.h"
#include "platform/window/window.h"

namespace framework {

class ControlContainer;

// Mouse buttons and shift states of the mouse and key events.
inline constexpr int kLeftButton = 1;
inline constexpr int kRightButton = 2;
inline constexpr int kMiddleButton = 4;
inline constexpr int kShiftMask = 1;
inline constexpr int kCtrlMask = 2;
inline constexpr int kAltMask = 4;

// The client point of a mouse message (its lParam; negative when the mouse is captured and left
// the window above or to the left).
inline win::POINT MousePoint(win::LPARAM lparam) {
  return {win::GET_X_LPARAM(lparam), win::GET_Y_LPARAM(lparam)};
}
// The button of a button message (kLeftButton, ...); 0 for any other message.
int ButtonOfMessage(win::UINT msg);
// The buttons held down according to a mouse message's wParam.
int HeldButtons(win::WPARAM wparam);
// The keyboard's shift state now (kShiftMask, kCtrlMask, kAltMask).
int CurrentShiftState();

// Button, Shift, X, Y.
using MouseEvent = Event<int, int, double, double>;

// Answers the mouse messages of a container's window (a form, a picture box). A message for a
// windowless child goes to it (ControlContainer::RouteWindowlessMouse); otherwise the container's
// own events are raised: a press raises MouseDown and a release MouseUp with its button,
// WM_MOUSEMOVE raises MouseMove with the buttons held. Shift is the keyboard's state, X and Y the
// point in the container's scale. A left release that ends a left press on the window raises
// Click after MouseUp, unless a handler destroyed the window. The second press of a double click
// raises DblClick in place of MouseDown (nothing when the container has no DblClick event).
class MouseEventSource {
 public:
  struct Events {
    const MouseEvent& down;
    const MouseEvent& move;
    const MouseEvent& up;
    const Event<>& click;
    const Event<>* dbl_click = nullptr;
  };

  MouseEventSource(ControlContainer& container, Events events)
      : container_(container), events_(events) {}

  // Answers a message of the container's window that its own handlers left: a mouse message
  // (presses, releases, the left double click, WM_MOUSEMOVE) as above, returning 0; any other
  // goes to DefWindowProcW.
  win::LRESULT OnMessage(win::HWND hwnd, win::UINT msg, win::WPARAM wparam, win::LPARAM lparam);

 private:
  static bool IsMouseMessage(win::UINT msg);
  void RaiseEvents(win::UINT msg, win::WPARAM wparam, win::LPARAM lparam);
  void RaiseAt(const MouseEvent& event, int button, win::LPARAM lparam);

  ControlContainer& container_;
  Events events_;
  bool left_pressed_ = false;
};

}  // namespace framework
