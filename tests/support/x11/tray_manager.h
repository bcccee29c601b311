// A small system-tray manager for tests: it owns the tray selection of screen 0, announces
// itself, and embeds the icon windows that ask to be docked, side by side in its own window
// (at once, or when told to, as a busy tray does); it lets them go when told to.
#pragma once

#include <vector>

#include "tests/support/x11/x11_peer.h"

namespace lingvaro::testing {

class TrayManager {
 public:
  static constexpr int kLeft = 1000;
  static constexpr int kTop = 740;
  static constexpr int kIconSize = 24;

  // Works through the peer's connection; events arrive while the peer handles its events. Its
  // window's top-left corner is at `left`, `top`.
  explicit TrayManager(X11Peer& peer, int left = kLeft, int top = kTop);
  ~TrayManager();
  TrayManager(const TrayManager&) = delete;
  TrayManager& operator=(const TrayManager&) = delete;

  // Takes the selection and tells the clients (the MANAGER message on the root window).
  void Start();
  // Icons that ask to be docked from now on wait until EmbedHeld.
  void HoldEmbedding() { holding_ = true; }
  // Embeds the icons that wait, and those that ask later at once.
  void EmbedHeld();
  // Icons are taken in at the size they have, not sized to kIconSize.
  void TakeIconsAtTheirSize() { own_sizes_ = true; }
  // Puts the icons it holds back on the root window, unmapped, as a tray that ends does (and
  // one that lost the selection to another tray), and leaves them one pixel wide there, as a
  // tray that lets an icon go may.
  void LetIconsGo();
  // Icon windows that asked to be docked, in order (one asking twice is there twice).
  const std::vector<XId>& docked() const { return docked_; }
  // The icon window is in the tray and shows.
  bool Holds(XId icon) const;
  // The screen point in the middle of the n-th docked icon.
  int IconCenterX(std::size_t n) const { return left_ + static_cast<int>(n) * kIconSize + 12; }
  int IconCenterY() const { return top_ + 12; }

 private:
  void OnEvent(const void* event);
  void Embed(std::size_t n);

  X11Peer& peer_;
  int left_;
  int top_;
  XId window_ = 0;
  std::vector<XId> docked_;
  bool holding_ = false;
  bool own_sizes_ = false;
  std::size_t embedded_ = 0;  // docked_[0..embedded_) were taken in
  std::size_t let_go_ = 0;    // docked_[0..let_go_) were let go again
};

}  // namespace lingvaro::testing
