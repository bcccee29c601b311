// The fixture of the translator's tests on a private X server: the server for the whole suite,
// the desktop the test runs on (bare, or under a real window manager) started before the
// translator opens the display, another X client acting as the user and as other programs,
// and a watch on the structure events of the translator's windows.
#pragma once

#include <memory>
#include <optional>

#include "platform/base/surface.h"
#include "tests/app/main_window/main_window_test.h"
#include "tests/support/x11/desktop.h"
#include "tests/support/x11/settling.h"
#include "tests/support/x11/x11_peer.h"

namespace win::detail {
class X11Backend;
}

namespace app::testing {

class X11TranslatorTest : public MainWindowTest {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;
  void TearDown() override;

  virtual lingvaro::testing::Desktop desktop() const = 0;
  // Called once the desktop's window manager runs, before the translator opens the display:
  // other programs of the desktop start here.
  virtual void DesktopStarted() {}
  bool Managed() const { return desktop() == lingvaro::testing::Desktop::kOpenbox; }
  static const std::string& DisplayName();

  // Pumps the translator and the peer until `done` (bounded by real time, as a guard only).
  bool PumpUntil(const std::function<bool()>& done, int timeout_ms = 10000);
  // The X window of the main window is viewable.
  bool Mapped();
  // Lets the translator, the server and the manager come to rest (settling.h).
  lingvaro::testing::Settling Settle();
  // Where the server shows `hwnd`, and where the layer means it to show (its client area when
  // the manager frames it).
  lingvaro::testing::X11Peer::Bounds ShownBounds(win::HWND hwnd);
  lingvaro::testing::X11Peer::Bounds ExpectedBounds(win::HWND hwnd);
  // The window's _NET_WM_WINDOW_OPACITY, or nullopt when it has none.
  std::optional<unsigned long> Opacity(win::HWND hwnd);

  win::detail::X11Backend* backend_ = nullptr;
  std::unique_ptr<lingvaro::testing::X11Peer> peer_;
  std::unique_ptr<lingvaro::testing::Openbox> wm_;
  std::unique_ptr<lingvaro::testing::StructureEvents> events_;
};

}  // namespace app::testing
