// The fixture of the translator's tests on a private X server: the server for the whole suite,
// the desktop the test runs on (bare, or under a real window manager, with a tray where the test
// wants one) started before the translator opens the display, another X client acting as the
// user and as other programs, and a watch on the structure events of the translator's windows.
#pragma once

#include <initializer_list>
#include <memory>
#include <optional>

#include "tests/app/main_window/main_window_test.h"
#include "tests/support/x11/desktop_session.h"
#include "tests/support/x11/trayer.h"

namespace lingvaro::testing {
class Trayer;
}

namespace app::testing {

class X11TranslatorTest : public MainWindowTest {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;
  void TearDown() override;

  virtual lingvaro::testing::Desktop desktop() const = 0;
  // Whether a tray (trayer) runs on the desktop, started after its window manager.
  virtual bool WithTray() const { return false; }
  // Called once the desktop's window manager runs, before the translator opens the display:
  // other programs of the desktop start here.
  virtual void DesktopStarted() {}
  static const std::string& DisplayName();

  bool PumpUntil(const std::function<bool()>& done, int timeout_ms = 10000) {
    return session_->PumpUntil(done, timeout_ms);
  }
  lingvaro::testing::Settling Settle() { return session_->Settle(); }
  lingvaro::testing::X11Peer::Bounds ShownBounds(win::HWND hwnd) {
    return session_->ShownBounds(hwnd);
  }
  lingvaro::testing::X11Peer::Bounds ExpectedBounds(win::HWND hwnd) {
    return session_->ExpectedBounds(hwnd);
  }
  // The user presses the keys of one of the window manager's bindings and, once the manager has
  // taken the keyboard for it, lets them go in the order pressed: the modifiers go up while the
  // manager holds the keyboard.
  void UseBinding(std::initializer_list<lingvaro::testing::XId> keys);
  // The X window of the main window is viewable.
  bool Mapped();
  // The user clicks the translator's icon in `tray` with `button` (1 left, 3 right) once it is
  // docked there and shows (the popup notifier rises from behind the tray: the user waits).
  void ClickTrayIcon(const lingvaro::testing::Trayer& tray, unsigned button = 1);
  // The window's _NET_WM_WINDOW_OPACITY, or nullopt when it has none.
  std::optional<unsigned long> Opacity(win::HWND hwnd);

  std::unique_ptr<lingvaro::testing::DesktopSession> session_;
  std::unique_ptr<lingvaro::testing::Trayer> tray_;
  win::detail::X11Backend* backend_ = nullptr;
  lingvaro::testing::X11Peer* peer_ = nullptr;
  lingvaro::testing::StructureEvents* events_ = nullptr;
};

}  // namespace app::testing
