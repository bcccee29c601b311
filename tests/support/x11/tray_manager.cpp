#include "tests/support/x11/tray_manager.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace lingvaro::testing {

namespace {

constexpr long kRequestDock = 0;

}  // namespace

TrayManager::TrayManager(X11Peer& peer) : peer_(peer) {
  Display* d = peer_.display();
  window_ =
      XCreateSimpleWindow(d, peer_.root(), kLeft, kTop, 8 * kIconSize, kIconSize, 0, 0, 0x404040);
  XSetWindowAttributes attributes{};
  attributes.override_redirect = True;
  XChangeWindowAttributes(d, window_, CWOverrideRedirect, &attributes);
  XMapWindow(d, window_);
  peer_.SetOtherEventHandler([this](const void* event) { OnEvent(event); });
  XSync(d, False);
}

TrayManager::~TrayManager() {
  peer_.SetOtherEventHandler(nullptr);
  XDestroyWindow(peer_.display(), window_);
  XSync(peer_.display(), False);
}

void TrayManager::Start() {
  Display* d = peer_.display();
  const XId selection = peer_.atom("_NET_SYSTEM_TRAY_S0");
  XSetSelectionOwner(d, selection, window_, CurrentTime);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = peer_.root();
  event.xclient.message_type = peer_.atom("MANAGER");
  event.xclient.format = 32;
  event.xclient.data.l[0] = CurrentTime;
  event.xclient.data.l[1] = static_cast<long>(selection);
  event.xclient.data.l[2] = static_cast<long>(window_);
  XSendEvent(d, peer_.root(), False, StructureNotifyMask, &event);
  XSync(d, False);
}

void TrayManager::OnEvent(const void* raw) {
  const XEvent& event = *static_cast<const XEvent*>(raw);
  if (event.type != ClientMessage || event.xclient.window != window_ ||
      event.xclient.message_type != peer_.atom("_NET_SYSTEM_TRAY_OPCODE") ||
      event.xclient.data.l[1] != kRequestDock)
    return;
  const XId icon = static_cast<XId>(event.xclient.data.l[2]);
  Display* d = peer_.display();
  const int x = static_cast<int>(docked_.size()) * kIconSize;
  XReparentWindow(d, icon, window_, x, 0);
  XResizeWindow(d, icon, kIconSize, kIconSize);
  XMapRaised(d, icon);
  XSync(d, False);
  docked_.push_back(icon);
}

}  // namespace lingvaro::testing
