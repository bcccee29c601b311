/*
 * Puts a plain white window on the server over its own X11Peer connection and counts the keys
 * pressed in it. The count moves as the peer passes events to the constructor's handler, so keys()
 * handles what has arrived before it reads the number.
 */
#include "tests/support/x11/other_program.h"

#include <X11/Xlib.h>

namespace lingvaro::testing {

OtherProgram::OtherProgram(const std::string& display_name, int left, int top)
    : peer_(display_name) {
  Display* d = peer_.display();
  window_ = XCreateSimpleWindow(d, peer_.root(), left, top, 200, 150, 0, 0, 0xFFFFFF);
  // Selected before the window is mapped, so that no key press is missed once it shows.
  XSelectInput(d, window_, KeyPressMask);
  peer_.SetOtherEventHandler([this](const void* raw) {
    const XEvent& event = *static_cast<const XEvent*>(raw);
    if (event.type == KeyPress && event.xkey.window == window_)
      ++keys_;
  });
  XMapWindow(d, window_);
  peer_.Flush();
}

OtherProgram::~OtherProgram() {
  XDestroyWindow(peer_.display(), window_);
  peer_.Flush();
}

void OtherProgram::TakeKeyboard() {
  peer_.Focus(window_);
}

void OtherProgram::Copy(const std::string& text) {
  peer_.Copy(text);
  peer_.Flush();
}

void OtherProgram::HandleEvents() {
  peer_.HandleEvents();
}

int OtherProgram::keys() {
  HandleEvents();
  return keys_;
}

}  // namespace lingvaro::testing
