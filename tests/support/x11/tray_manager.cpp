/*
 * Plays the manager's side of the system tray protocol over the peer's connection. Start claims
 * the selection; OnEvent, called as the peer handles events, appends each dock request to docked_,
 * and Embed moves the icon into the tray's window. embedded_ and let_go_ count from the front of
 * that list, so icons are taken in and let go in the order they asked.
 */
#include "tests/support/x11/tray_manager.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace lingvaro::testing {

namespace {

constexpr long kRequestDock = 0;

}  // namespace

TrayManager::TrayManager(X11Peer& peer, int left, int top) : peer_(peer), left_(left), top_(top) {
  Display* d = peer_.display();
  window_ =
      XCreateSimpleWindow(d, peer_.root(), left_, top_, 8 * kIconSize, kIconSize, 0, 0, 0x404040);
  XSetWindowAttributes attributes{};
  // Keeps a window manager from framing or moving the tray, so that the icon centres computed from
  // left_ and top_ hold; it has to be set before the window is mapped.
  attributes.override_redirect = True;
  XChangeWindowAttributes(d, window_, CWOverrideRedirect, &attributes);
  XMapWindow(d, window_);
  peer_.SetOtherEventHandler([this](const void* event) { OnEvent(event); });
  XSync(d, False);
}

TrayManager::~TrayManager() {
  // The handler captures this, and the peer outlives the tray.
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
  docked_.push_back(static_cast<XId>(event.xclient.data.l[2]));
  if (!holding_)
    Embed(docked_.size() - 1);
}

void TrayManager::EmbedHeld() {
  holding_ = false;
  while (embedded_ < docked_.size())
    Embed(embedded_);
}

void TrayManager::Embed(std::size_t n) {
  Display* d = peer_.display();
  // Each icon has a fixed slot: the third (n = 2) starts at x = 48, even when icons keep their own
  // size.
  const int x = static_cast<int>(n) * kIconSize;
  XReparentWindow(d, docked_[n], window_, x, 0);
  if (!own_sizes_)
    XResizeWindow(d, docked_[n], kIconSize, kIconSize);
  XMapRaised(d, docked_[n]);
  XSync(d, False);
  embedded_ = n + 1;
}

void TrayManager::LetIconsGo() {
  Display* d = peer_.display();
  // let_go_ remembers where the last call stopped: after three icons went, a fourth one embedded
  // later is handled next.
  for (; let_go_ < embedded_; ++let_go_) {
    XUnmapWindow(d, docked_[let_go_]);
    XReparentWindow(d, docked_[let_go_], peer_.root(), 0, 0);
    XResizeWindow(d, docked_[let_go_], 1, kIconSize);
  }
  XSync(d, False);
}

bool TrayManager::Holds(XId icon) const {
  Display* d = peer_.display();
  ::Window root = 0, parent = 0;
  ::Window* children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(d, icon, &root, &parent, &children, &count))
    return false;
  if (children)
    XFree(children);
  XWindowAttributes attributes{};
  // IsViewable needs the icon and its ancestors mapped, so an icon in an unmapped tray does not
  // count.
  return parent == window_ && XGetWindowAttributes(d, icon, &attributes) &&
         attributes.map_state == IsViewable;
}

}  // namespace lingvaro::testing
