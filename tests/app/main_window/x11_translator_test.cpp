#include "tests/app/main_window/x11_translator_test.h"

#include "platform/window/backend.h"
#include "tests/support/x11/xvfb_server.h"

// The X headers' macros clash with the test framework's names: they come last.
#include <X11/Xatom.h>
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
  ASSERT_TRUE(lingvaro::testing::StartDesktop(desktop(), DisplayName(), wm_));
  DesktopStarted();
  if (HasFatalFailure())
    return;
  MainWindowTest::SetUp();
  auto backend = win::detail::X11Backend::Open(DisplayName().c_str());
  ASSERT_TRUE(backend);
  backend_ = backend.get();
  win::detail::InstallBackend(std::move(backend));
  peer_ = std::make_unique<lingvaro::testing::X11Peer>(DisplayName());
  ASSERT_TRUE(peer_->ok());
  events_ = std::make_unique<lingvaro::testing::StructureEvents>(DisplayName());
  ASSERT_TRUE(events_->ok());
}

void X11TranslatorTest::TearDown() {
  if (!backend_)
    return;
  MainWindowTest::TearDown();
  win::detail::InstallBackend(nullptr);
  backend_ = nullptr;
  events_.reset();
  peer_.reset();
  wm_.reset();
}

bool X11TranslatorTest::PumpUntil(const std::function<bool()>& done, int timeout_ms) {
  backend_->Flush();
  return lingvaro::testing::PumpUntil(*peer_, ConnectionNumber(backend_->display()), done,
                                      timeout_ms);
}

bool X11TranslatorTest::Mapped() {
  return peer_->IsMapped(backend_->XWindowOf(form_->hWnd()));
}

lingvaro::testing::Settling X11TranslatorTest::Settle() {
  return lingvaro::testing::Settle(*events_, wm_.get(), [this] {
    lingvaro::testing::PumpSome();
    backend_->Flush();
    lingvaro::testing::PumpSome();
    peer_->HandleEvents();
  });
}

lingvaro::testing::X11Peer::Bounds X11TranslatorTest::ShownBounds(win::HWND hwnd) {
  return peer_->RootBounds(backend_->XWindowOf(hwnd));
}

lingvaro::testing::X11Peer::Bounds X11TranslatorTest::ExpectedBounds(win::HWND hwnd) {
  return lingvaro::testing::ExpectedXBounds(hwnd, desktop());
}

std::optional<unsigned long> X11TranslatorTest::Opacity(win::HWND hwnd) {
  const std::vector<long> values =
      peer_->Longs(backend_->XWindowOf(hwnd), "_NET_WM_WINDOW_OPACITY");
  if (values.size() != 1)
    return std::nullopt;
  return static_cast<unsigned long>(values[0]) & 0xFFFFFFFFul;  // 32 bits in a long
}

}  // namespace app::testing
