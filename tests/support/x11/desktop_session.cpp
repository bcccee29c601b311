/*
 * Joins a window manager, the installed X11 backend and two further X connections into one
 * session. OpenDisplay must have succeeded before the methods that pump, settle or look at windows
 * are used, since it fills the pointers they go through. Calls meant for the manager do nothing on
 * a bare desktop.
 */
#include "tests/support/x11/desktop_session.h"

#include "platform/backend/x11/x11_backend.h"
#include "platform/window/backend.h"
#include "tests/support/x11/window_pixels.h"
#include "tests/support/x11/xvfb_server.h"

namespace lingvaro::testing {

DesktopSession::~DesktopSession() {
  // Runs before the members are destroyed, which then go in reverse order: the watch, the peer and
  // last the manager.
  if (backend_)
    win::detail::InstallBackend(nullptr);
}

::testing::AssertionResult DesktopSession::StartManager() {
  return StartDesktop(desktop_, SuiteXvfb::DisplayName(), wm_);
}

::testing::AssertionResult DesktopSession::OpenDisplay() {
  const std::string& display = SuiteXvfb::DisplayName();
  auto backend = win::detail::X11Backend::Open(display.c_str());
  if (!backend)
    return ::testing::AssertionFailure() << "the backend cannot open " << display;
  // Taken before the move below empties the pointer. It also tells the destructor that there is a
  // backend to uninstall.
  backend_ = backend.get();
  win::detail::InstallBackend(std::move(backend));
  peer_ = std::make_unique<X11Peer>(display);
  events_ = std::make_unique<StructureEvents>(display);
  if (!peer_->ok() || !events_->ok())
    return ::testing::AssertionFailure() << "other clients cannot open " << display;
  return ::testing::AssertionSuccess();
}

XId DesktopSession::XWindowOf(win::HWND hwnd) const {
  return backend_->XWindowOf(hwnd);
}

bool DesktopSession::PumpUntil(const std::function<bool()>& done, int timeout_ms) {
  // Requests still buffered in the backend's connection must reach the server first, or the
  // condition might wait for something never sent.
  backend_->Flush();
  return lingvaro::testing::PumpUntil(*peer_, ConnectionNumber(backend_->display()), done,
                                      timeout_ms);
}

bool DesktopSession::ManagerRoundTrip() {
  // The peer's input has to be at the server before the manager is asked, or the answer could come
  // ahead of it.
  peer_->Flush();
  return !wm_ || wm_->RoundTrip();
}

void DesktopSession::PauseManager() {
  if (wm_)
    wm_->Pause();
}

void DesktopSession::ResumeManager() {
  if (wm_)
    wm_->Resume();
}

Settling DesktopSession::Settle() {
  // Pumping may produce new requests, so they are flushed and the layer is pumped again before the
  // peer handles its own events.
  return lingvaro::testing::Settle(*events_, wm_.get(), [this] {
    PumpSome();
    backend_->Flush();
    PumpSome();
    peer_->HandleEvents();
  });
}

X11Peer::Bounds DesktopSession::ShownBounds(win::HWND hwnd) const {
  return peer_->RootBounds(backend_->XWindowOf(hwnd));
}

X11Peer::Bounds DesktopSession::ExpectedBounds(win::HWND hwnd) const {
  return ExpectedXBounds(hwnd, desktop_);
}

win::detail::Surface DesktopSession::ShownPixels(win::HWND hwnd, const win::RECT& part) const {
  return lingvaro::testing::ShownPixels(peer_->Screenshot(), hwnd, part);
}

}  // namespace lingvaro::testing
