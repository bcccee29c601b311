// Renovix's window on a private X server, on a bare server and under a real window manager:
// it comes to rest where the layer has it, at its fixed size, painted whole as the layer drew
// it; the desktop knows it by its own class and icon; and another client's click on Exit closes
// it and starts the translator again.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/dialogs/dialogs_testing.h"
#include "platform/dialogs/message_box.h"
#include "platform/shell/shell_testing.h"
#include "platform/testing/testing.h"
#include "platform/window/geometry.h"
#include "tests/support/x11/desktop_session.h"
#include "tests/support/x11/window_pixels.h"
#include "tests/support/x11/xvfb_server.h"
#include "tests/updater/updater_test_support.h"
#include "updater/updater_form.h"
#include "updater/updater_program.h"

namespace updater {
namespace {

using lingvaro::testing::Desktop;

// Each test serves its update record at this path on the loopback server, and the updater is given
// the matching address when it is opened.
constexpr const char* kRenovixRecordPath = "/LVRenovix/Renovix2.txt";

// Each test runs once per desktop kind: SetUp starts that desktop and the layer, OpenAtRest shows
// the updater on it, and the test then compares what the layer believes with what a second X
// client sees.
class X11UpdaterWindowTest : public testing::UpdaterTestBase,
                             public ::testing::WithParamInterface<Desktop> {
 protected:
  // One X server serves the whole suite; each test builds its own session on it.
  static void SetUpTestSuite() { lingvaro::testing::SuiteXvfb::Start(); }
  static void TearDownTestSuite() { lingvaro::testing::SuiteXvfb::Stop(); }

  void SetUp() override {
    // Skipping here leaves session_ null, which is how TearDown knows that nothing was set up.
    if (!lingvaro::testing::SuiteXvfb::Running())
      GTEST_SKIP() << "no X server could be started: " << lingvaro::testing::SuiteXvfb::Error();
    session_ = std::make_unique<lingvaro::testing::DesktopSession>(GetParam());
    ASSERT_TRUE(session_->StartManager());
    UpdaterTestBase::SetUp();
    ASSERT_TRUE(session_->OpenDisplay());
    // Any message box is answered with OK at once, so a box cannot hold up a test that has no
    // user.
    win::testing::SetMessageBoxResponder(
        [](const win::testing::MessageBoxRequest&) { return std::optional<int>(win::IDOK); });
  }
  void TearDown() override {
    // Without a session the base SetUp never ran, so its TearDown is left out as well.
    if (!session_)
      return;
    // The Exit test has already unloaded the form by now; the others leave it open. The form goes
    // first, then the layer, and the desktop they were shown on last.
    if (form_ && form_->IsLoaded())
      form_->UnloadForm();
    form_.reset();
    UpdaterTestBase::TearDown();
    session_.reset();
  }

  // The window with an update on offer, shown and at rest on the desktop.
  void OpenAtRest() {
    // The record is in place before the form opens, because the form is given this address to ask
    // for updates. The download itself gets no reply: no test here presses the update button.
    server_.SetReply(kRenovixRecordPath,
                     test_support::CannedReply::Text(
                         200, "2.0.1|3|" + server_.Url("/download/Lingvaro") + "|Updates: more"));
    testing::WriteFileBytes(folder_.File("lingvaro"), "translator");
    form_ = OpenUpdater(UpdaterSetup{Folder(), u"lingvaro", Url(kRenovixRecordPath),
                                     Url("/lingvaro-pc.html"), u""});
    // Mapping is awaited first, so that the events watched from here on belong to a window that is
    // already on the desktop.
    ASSERT_TRUE(session_->PumpUntil([this] { return Mapped(); }));
    session_->events().Watch(session_->XWindowOf(form_->hWnd()));
    const lingvaro::testing::Settling settling = session_->Settle();
    EXPECT_TRUE(settling.settled) << settling.events.configures << " ConfigureNotify in "
                                  << settling.rounds << " rounds";
  }
  bool Mapped() const {
    // A zero id means that the form has no X window yet, which counts as not mapped.
    const lingvaro::testing::XId window = session_->XWindowOf(form_->hWnd());
    return window && session_->peer().IsMapped(window);
  }
  win::POINT CentreOf(win::HWND control) const {
    win::RECT r{};
    // The rectangle is in screen coordinates, as the peer's click needs. Edges at 100 and 175 give
    // 137.
    win::GetWindowRect(control, &r);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }

  std::unique_ptr<lingvaro::testing::DesktopSession> session_;
  std::shared_ptr<UpdaterForm> form_;
};

TEST_P(X11UpdaterWindowTest, TheWindowComesToRestWholeAtItsFixedSize) {
  OpenAtRest();
  const win::HWND window = form_->hWnd();
  const lingvaro::testing::X11Peer::Bounds shown = session_->ShownBounds(window);
  EXPECT_EQ(shown, session_->ExpectedBounds(window));
  win::RECT client{};
  win::GetClientRect(window, &client);
  // The client rectangle starts at 0,0, so its right and bottom are its width and height. With a
  // manager running, the bounds shown must be exactly that area.
  if (session_->managed()) {
    EXPECT_EQ(shown.width, client.right);
    EXPECT_EQ(shown.height, client.bottom);
  }
  // The size stands twice, as the smallest and as the largest allowed: equal limits are how X size
  // hints declare a window that cannot be resized.
  const lingvaro::testing::X11Peer::SizeHints fixed{shown.width, shown.height, shown.width,
                                                    shown.height};
  EXPECT_EQ(session_->peer().NormalHints(session_->XWindowOf(window)), fixed);
  // What the server shows is compared with what the layer drew, so an area that was never painted
  // or sent counts as a difference.
  const lingvaro::testing::PixelDifference difference =
      lingvaro::testing::Compare(session_->ShownPixels(window, client),
                                 lingvaro::testing::DrawnPixels(window, client), window, client);
  EXPECT_EQ(difference.count, 0) << "pixels unlike the layer's drawing, the first at "
                                 << difference.first.x << "," << difference.first.y;
}

// Task bars and window rules tell the updater from the translator: its own class, and its own
// icon (an orange arrow down in the middle of a blue disc, see-through corners).
TEST_P(X11UpdaterWindowTest, TheDesktopKnowsTheUpdaterByItsOwnClassAndIcon) {
  OpenAtRest();
  const lingvaro::testing::XId window = session_->XWindowOf(form_->hWnd());
  EXPECT_EQ(session_->peer().ClassHint(window), "renovix/Renovix");
  // The property is a row of images, each a width, a height and then width * height ARGB values.
  const std::vector<long> icon = session_->peer().Longs(window, "_NET_WM_ICON");
  std::size_t at = 0;
  // Steps from image to image until one is 48 wide. A 16 by 16 image in front is passed by adding
  // 2 + 256. If none is 48 wide, `at` reaches the end and the assertion below stops the test
  // before a pixel is read.
  while (at + 2 <= icon.size() && icon[at] != 48)
    at += 2 + static_cast<std::size_t>(icon[at] * icon[at + 1]);
  ASSERT_LE(at + 2 + 48 * 48, icon.size()) << "a 48-pixel image";
  const auto pixel = [&](int x, int y) {
    // Pixels lie row by row after the two size values, so (24, 20) is value 984. The cast keeps
    // the low 32 bits, so that a shift by 24 leaves only the alpha.
    return static_cast<std::uint32_t>(icon[at + 2 + static_cast<std::size_t>(y * 48 + x)]);
  };
  const std::uint32_t middle = pixel(24, 20);
  EXPECT_EQ(middle >> 24, 0xFFu);
  EXPECT_GT((middle >> 16) & 0xFF, 200u) << "orange: much red";
  EXPECT_LT(middle & 0xFF, 100u) << "orange: little blue";
  EXPECT_EQ(pixel(0, 0) >> 24, 0u);
  EXPECT_EQ(pixel(47, 47) >> 24, 0u);
}

TEST_P(X11UpdaterWindowTest, ExitClickedByAnotherClientClosesTheWindowAndRestartsTheTranslator) {
  OpenAtRest();
  // The id is taken while the form is loaded, because it is needed again after the form has gone.
  const lingvaro::testing::XId window = session_->XWindowOf(form_->hWnd());
  const win::POINT exit = CentreOf(form_->CmdExit().hWnd());
  session_->peer().Click(exit.x, exit.y);
  ASSERT_TRUE(session_->PumpUntil([this] { return !form_->IsLoaded(); }));
  EXPECT_FALSE(session_->peer().IsMapped(window));
  // The one process started is the translator; nothing may have been opened through the shell.
  EXPECT_EQ(win::testing::ProcessStarts().size(), 1u);
  EXPECT_TRUE(win::testing::ShellOpens().empty());
}

INSTANTIATE_TEST_SUITE_P(Desktops, X11UpdaterWindowTest,
                         ::testing::Values(Desktop::kBare, Desktop::kOpenbox),
                         lingvaro::testing::DesktopTestName());

}  // namespace
}  // namespace updater
