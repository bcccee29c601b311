/*
 * Runs each translator test against one X server shared by the suite. SetUp builds the desktop
 * from the outside in: window manager, optional tray, the test's own programs, then the base
 * fixture and the display. The session owns the backend, peer and event watch, which the fixture
 * borrows as raw pointers, so the input helpers work only after SetUp has finished.
 */
#include "tests/app/main_window/x11_translator_test.h"

#include "tests/support/x11/trayer.h"
#include "tests/support/x11/window_pixels.h"
#include "tests/support/x11/xvfb_server.h"

// The X headers' macros clash with the test framework's names: they come last.
#include "platform/backend/x11/x11_backend.h"

namespace app::testing {

void X11TranslatorTest::SetUpTestSuite() {
  lingvaro::testing::SuiteXvfb::Start();
}

void X11TranslatorTest::TearDownTestSuite() {
  lingvaro::testing::SuiteXvfb::Stop();
}

const std::string& X11TranslatorTest::DisplayName() {
  return lingvaro::testing::SuiteXvfb::DisplayName();
}

void X11TranslatorTest::SetUp() {
  if (!lingvaro::testing::SuiteXvfb::Running())
    GTEST_SKIP() << "no X server could be started: " << lingvaro::testing::SuiteXvfb::Error();
  session_ = std::make_unique<lingvaro::testing::DesktopSession>(desktop());
  ASSERT_TRUE(session_->StartManager());
  if (WithTray()) {
    tray_ = std::make_unique<lingvaro::testing::Trayer>();
    ASSERT_TRUE(tray_->Start(DisplayName())) << tray_->error();
  }
  DesktopStarted();
  // A failed ASSERT in DesktopStarted() returns only from that function, so the failure has to be
  // checked here.
  if (HasFatalFailure())
    return;
  MainWindowTest::SetUp();
  ASSERT_TRUE(session_->OpenDisplay());
  backend_ = &session_->backend();
  peer_ = &session_->peer();
  events_ = &session_->events();
}

void X11TranslatorTest::TearDown() {
  // backend_ is set only once the display is open; null means SetUp skipped or stopped early.
  if (!backend_)
    return;
  MainWindowTest::TearDown();
  session_.reset();
  tray_.reset();
  backend_ = nullptr;
}

void X11TranslatorTest::UseBinding(std::initializer_list<lingvaro::testing::XId> keys) {
  for (lingvaro::testing::XId key : keys)
    peer_->KeyDown(key);
  // The keys must still be down while the manager handles the presses, or its binding would not
  // hold the keyboard when the releases come.
  ASSERT_TRUE(session_->ManagerRoundTrip());
  for (lingvaro::testing::XId key : keys)
    peer_->KeyUp(key);
  ASSERT_TRUE(session_->ManagerRoundTrip());
}

bool X11TranslatorTest::Mapped() {
  return peer_->IsMapped(backend_->XWindowOf(form_->hWnd()));
}

void X11TranslatorTest::ClickTrayIcon(const lingvaro::testing::Trayer& tray, unsigned button) {
  std::optional<lingvaro::testing::X11Peer::Bounds> icon;
  // Each poll reads the bounds afresh, so the click lands on the very point last found uncovered:
  // x 100 and width 24 give 112.
  ASSERT_TRUE(PumpUntil([&] {
    icon = tray.DockedIcon("lingvaro");
    return icon &&
           !lingvaro::testing::Covered({icon->x + icon->width / 2, icon->y + icon->height / 2},
                                       lingvaro::testing::WindowsAbove(nullptr));
  })) << "the icon is docked in the tray and shows";
  peer_->Click(icon->x + icon->width / 2, icon->y + icon->height / 2, button);
}

std::optional<unsigned long> X11TranslatorTest::Opacity(win::HWND hwnd) {
  const std::vector<long> values =
      peer_->Longs(backend_->XWindowOf(hwnd), "_NET_WM_WINDOW_OPACITY");
  if (values.size() != 1)
    return std::nullopt;
  // Where long has 64 bits, a sign-extended -1 becomes 0xFFFFFFFF, fully opaque.
  return static_cast<unsigned long>(values[0]) & 0xFFFFFFFFul;  // 32 bits in a long
}

}  // namespace app::testing
