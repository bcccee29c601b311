// The layer on the desktop of the suite's private X server: the desktop's window manager (none
// on a bare server), the X11 backend installed over the server, another X client as the user
// and a watch on the structure events of the program's windows. Tests of top-level windows of
// any program of the project build on it.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/base/win_types.h"
#include "tests/support/x11/desktop.h"
#include "tests/support/x11/settling.h"
#include "tests/support/x11/x11_peer.h"

namespace win::detail {
class X11Backend;
}

namespace lingvaro::testing {

class DesktopSession {
 public:
  explicit DesktopSession(Desktop desktop) : desktop_(desktop) {}
  ~DesktopSession();  // the backend is uninstalled, then the manager ends
  DesktopSession(const DesktopSession&) = delete;
  DesktopSession& operator=(const DesktopSession&) = delete;

  // In order: the window manager starts (before any program opens the display, as on a
  // desktop); then, once the layer has been reset, the backend opens the display.
  ::testing::AssertionResult StartManager();
  ::testing::AssertionResult OpenDisplay();

  Desktop desktop() const { return desktop_; }
  bool managed() const { return desktop_ == Desktop::kOpenbox; }
  win::detail::X11Backend& backend() const { return *backend_; }
  X11Peer& peer() const { return *peer_; }
  StructureEvents& events() const { return *events_; }
  // The X window of a top-level window (0 while it has none).
  XId XWindowOf(win::HWND hwnd) const;

  // Pumps the layer and the peer until `done` (bounded by real time, as a guard only).
  bool PumpUntil(const std::function<bool()>& done, int timeout_ms = 10000);
  // The manager (when one runs) gets to nothing until ResumeManager, as a busy manager.
  // Returns once the manager (when one runs) has handled everything the server had received
  // before the call, the peer's input included; false when it did not answer in a bounded time.
  bool ManagerRoundTrip();
  void PauseManager();
  void ResumeManager();
  // Lets the layer, the server and the manager come to rest (settling.h).
  Settling Settle();
  // Where the server shows `hwnd`, and where the layer means it to show.
  X11Peer::Bounds ShownBounds(win::HWND hwnd) const;
  X11Peer::Bounds ExpectedBounds(win::HWND hwnd) const;
  // `part` of the client area of `hwnd` (client coordinates) as the server shows it now.
  win::detail::Surface ShownPixels(win::HWND hwnd, const win::RECT& part) const;

 private:
  Desktop desktop_;
  std::unique_ptr<Openbox> wm_;
  win::detail::X11Backend* backend_ = nullptr;
  std::unique_ptr<X11Peer> peer_;
  std::unique_ptr<StructureEvents> events_;
};

}  // namespace lingvaro::testing
