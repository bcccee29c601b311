// A small system-tray manager for tests: it owns the tray selection of screen 0, announces
// itself, and embeds the icon windows that ask to be docked, side by side in its own window.
#pragma once

#include <vector>

#include "tests/support/x11/x11_peer.h"

namespace lingvaro::testing {

class TrayManager {
 public:
  static constexpr int kLeft = 1000;
  static constexpr int kTop = 740;
  static constexpr int kIconSize = 24;

  // Works through the peer's connection; events arrive while the peer handles its events.
  explicit TrayManager(X11Peer& peer);
  ~TrayManager();
  TrayManager(const TrayManager&) = delete;
  TrayManager& operator=(const TrayManager&) = delete;

  // Takes the selection and tells the clients (the MANAGER message on the root window).
  void Start();
  // Icon windows that asked to be docked, in order.
  const std::vector<XId>& docked() const { return docked_; }
  // The screen point in the middle of the n-th docked icon.
  int IconCenterX(std::size_t n) const { return kLeft + static_cast<int>(n) * kIconSize + 12; }
  int IconCenterY() const { return kTop + 12; }

 private:
  void OnEvent(const void* event);

  X11Peer& peer_;
  XId window_ = 0;
  std::vector<XId> docked_;
};

}  // namespace lingvaro::testing
